#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class Material;

// A polyline drawn as a flat ribbon that always faces the camera (beams, trails, aiming lines). Points are
// in world space unless `useWorldSpace` is off, then they are in the object's local space. The width and
// colour run from the start values at the first point to the end values at the last.
class LineRenderer : public Component {
public:
    LineRenderer() : Component(ComponentKind::LineRenderer) {}
    LineRenderer(const LineRenderer&) = default;

    // One corner of the ribbon: two per point, on either side of the line.
    struct RibbonVertex {
        glm::vec3 position;
        glm::vec2 uv;  // u runs 0..1 along the line, v is 0 on one edge and 1 on the other
        glm::vec4 color;
    };

    std::shared_ptr<Material> material;  // none draws an additive white line
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;

    int positionCount() const { return int(positions_.size()); }
    // Grows (with points at the origin) or shrinks the line.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    // Same width all along.
    void SetWidth(float width) { startWidth = endWidth = width; }

    // The ribbon for a viewer at `eye` (world space), two vertices per point; empty under two points.
    // Consecutive pairs form the quads of the ribbon.
    std::vector<RibbonVertex> BuildRibbon(const glm::vec3& eye) const;

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
