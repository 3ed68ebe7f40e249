/*
 * Stores the points of a line and turns them into a ribbon facing a given eye position.
 * Out-of-range indices are ignored on writing and read as the origin. BuildRibbon works on a copy
 * of the points, so the stored ones stay in their own space.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(size_t(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : glm::vec3(0.0f);
}

std::vector<LineRenderer::RibbonVertex> LineRenderer::BuildRibbon(const glm::vec3& eye) const {
    std::vector<RibbonVertex> ribbon;
    const size_t n = positions_.size();
    if (n < 2) return ribbon;
    std::vector<glm::vec3> points(positions_);
    if (!useWorldSpace) {
        // The eye is in world space, so local points must be converted before the two are
        // combined.
        for (auto& p : points) p = transform()->TransformPoint(p);
    }
    ribbon.reserve(n * 2);
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        // The tangent at a corner averages both segments so the ribbon bends without gaps.
        glm::vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 toEye = eye - points[i];
        glm::vec3 side = glm::cross(tangent, toEye);
        // The length is also zero when the tangent is, as where the line doubles back to the same
        // point.
        float length = glm::length(side);
        // Seen end-on the side is undefined; keep the previous one rather than collapse the ribbon.
        side = length > 1e-8f ? side / length : lastSide;
        lastSide = side;
        // At least two points are guaranteed here, so n - 1 is never zero.
        float t = float(i) / float(n - 1);
        float half = 0.5f * glm::mix(startWidth, endWidth, t);
        glm::vec4 color = glm::mix(startColor, endColor, t);
        ribbon.push_back({points[i] - side * half, {t, 0.0f}, color});
        ribbon.push_back({points[i] + side * half, {t, 1.0f}, color});
    }
    return ribbon;
}

}  // namespace engine
