#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

class RenderTexture;

// A perspective camera looking along its object's forward (+z). Screen points are pixels from the
// bottom left of the screen (or of the target texture when it draws into one).
//
// A camera may carry a depth lens: what lies farther than `lens.farDepth` is drawn zoomed about the
// view's centre and moved up by `lens.shift` (in half heights of the view), what lies nearer than
// `lens.nearDepth` is drawn as the plain perspective shows it, and in between the two blend smoothly. The
// zoom is `lens.zoom` at `lens.depth` and grows from the far depth to `lens.flattenUntil` with the depth
// to the power `lens.flatten`: 0 keeps the perspective, 1 draws that field at one size whatever its depth.
// The battle frames its far fleet with it without moving the near board. Ray casts ignore the lens: they are
// for what lies nearer than its near depth.
class Camera : public Component {
public:
    struct DepthLens {
        float nearDepth = 0.0f;
        float farDepth = 0.0f;
        float zoom = 1.0f;
        float shift = 0.0f;
        float depth = 1.0f;
        float flatten = 0.0f;
        // Beyond this depth the zoom grows no more.
        float flattenUntil = 1000.0f;
        // Whether it changes anything.
        bool active() const { return zoom != 1.0f || shift != 0.0f; }
        // How much of the lens applies at a distance in front of the camera: 0 up to nearDepth, 1 from
        // farDepth on, smooth in between.
        float weightAt(float at) const;
        // A clip-space position (of a perspective projection, whose w is the depth) as the lens draws it.
        glm::vec4 Apply(const glm::vec4& clip) const;
        // The zoom it gives what lies at a depth (the zoom at its far depth for anything nearer, and at
        // flattenUntil for anything farther).
        float zoomAt(float at) const;
        // What the shaders take: near depth, 1 / (far - near), zoom and shift; far depth, flattenUntil,
        // 1 / depth and flatten.
        glm::vec4 uniform() const;
        glm::vec4 depthUniform() const;
    };

    Camera() : Component(ComponentKind::Camera) {}
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;  // false: draw over what is there (only depth is cleared)
    int depth = 0;           // cameras draw in increasing depth
    int cullingMask = -1;    // layers this camera draws
    bool drawStarfield = false;
    bool isMain = false;  // the scene's main camera: the one Camera::main() prefers
    std::shared_ptr<RenderTexture> targetTexture;
    DepthLens lens;

    // The first active camera marked isMain, else the first active camera, in scene order; nullptr when
    // none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to camera space (left-handed, +z forward) and camera space to clip space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const {
        return ScreenPointToRay(glm::vec2(screenPoint));
    }
    // Pixels from the bottom left, where the camera draws the point (its lens included); z is the distance
    // in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace engine
