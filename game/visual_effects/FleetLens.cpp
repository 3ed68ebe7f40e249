#include "game/visual_effects/FleetLens.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/enemies/EnemiesScript.hpp"

namespace game {

engine::Camera::DepthLens FleetLens::Fit(const std::vector<Sphere>& reach, const glm::mat4& worldToClip,
                                         glm::vec2 screen, const Room& room, const Shape& shape) {
    engine::Camera::DepthLens lens;
    if (reach.empty() || screen.x <= 0.0f || screen.y <= 0.0f) return lens;
    // Each sphere's centre on screen (-1 to 1 across), its half extent there and its depth. A sphere seen
    // from afar spans its radius at its centre's depth either way.
    struct Seen {
        glm::vec2 centre, span;
        float depth;
    };
    std::vector<Seen> seen;
    const glm::vec2 perUnit{glm::length(glm::vec3(glm::row(worldToClip, 0))),
                            glm::length(glm::vec3(glm::row(worldToClip, 1)))};
    float nearest = std::numeric_limits<float>::max(), depths = 0.0f;
    int swaying = 0;
    for (const Sphere& sphere : reach) {
        const glm::vec4 clip = worldToClip * glm::vec4(sphere.centre, 1.0f);
        if (clip.w <= sphere.radius) continue;
        seen.push_back({glm::vec2(clip) / clip.w, sphere.radius * perUnit / clip.w, clip.w});
        nearest = std::min(nearest, clip.w - sphere.radius);
        if (!sphere.sways) continue;
        depths += clip.w;
        ++swaying;
    }
    if (seen.empty() || swaying == 0) return lens;
    lens.nearDepth = shape.nearDepth;
    lens.farDepth = std::max(nearest, shape.nearDepth + 1.0f);
    lens.depth = depths / float(swaying);
    lens.flatten = shape.flatten;
    // Only the near half is flattened: a ship far away on its way in keeps the zoom of the fleet's middle.
    lens.flattenUntil = std::max(lens.depth, lens.farDepth);
    // Where the lens puts a sphere is linear in its zoom and shift once its depth's share is known.
    glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (const Seen& s : seen) {
        const float share = lens.zoomAt(s.depth) / lens.zoom;
        low = glm::min(low, (s.centre - s.span) * share);
        high = glm::max(high, (s.centre + s.span) * share);
    }
    if (high.y <= low.y) return engine::Camera::DepthLens{};

    // The room in the same terms as the reach: -1 to 1 across the screen.
    const glm::vec2 roomLow{2.0f * room.left / screen.x - 1.0f, 2.0f * room.bottom / screen.y - 1.0f};
    const glm::vec2 roomHigh{2.0f * room.right / screen.x - 1.0f, 2.0f * room.top / screen.y - 1.0f};
    if (roomHigh.y <= roomLow.y || roomHigh.x <= 0.0f || roomLow.x >= 0.0f)
        return engine::Camera::DepthLens{};
    // The lens zooms about the screen's centre, so each side limits the zoom on its own.
    float zoom = std::min(shape.maxZoom, (roomHigh.y - roomLow.y) / (high.y - low.y));
    if (high.x > 0.0f) zoom = std::min(zoom, roomHigh.x / high.x);
    if (low.x < 0.0f) zoom = std::min(zoom, roomLow.x / low.x);
    lens.zoom = zoom;
    lens.shift = 0.5f * (roomLow.y + roomHigh.y) - zoom * 0.5f * (low.y + high.y);
    return lens;
}

std::vector<FleetLens::Sphere> FleetLens::FleetReach() const {
    std::vector<Sphere> spheres;
    for (const EnemiesScript::ReachPoint& point : EnemiesScript::Reach()) {
        const float radius = point.lone ? loneRadius : fighterRadius;
        spheres.push_back({point.centre, radius, !point.onTheWayIn});
        // The bar's two ends.
        for (float side : {-1.0f, 1.0f}) {
            spheres.push_back({point.centre + radius * glm::vec3(side * barHalfWidth, barHeight, 0.0f),
                               barRadius * radius, !point.onTheWayIn});
        }
    }
    return spheres;
}

void FleetLens::Start() {
    homePosition_ = transform()->position();
    homeRotation_ = transform()->rotation();
    reach_ = FleetReach();
    frame();
}

void FleetLens::LateUpdate() { frame(); }

bool FleetLens::room(Room& out) const {
    float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
    auto edges = [](const engine::Ref<engine::GameObject>& element, float& low, float& high) {
        // A hidden HUD (under a panel) still has its place, which is what the room is made of.
        if (!element) return false;
        low = std::numeric_limits<float>::max();
        high = std::numeric_limits<float>::lowest();
        for (auto* rect : element->GetComponentsInChildren<engine::RectTransform>(true)) {
            for (const glm::vec3& corner : rect->worldCorners()) {
                low = std::min(low, corner.y);
                high = std::max(high, corner.y);
            }
        }
        return low <= high;
    };
    for (const auto& element : RoomTop) {
        float low = 0.0f, high = 0.0f;
        if (!edges(element, low, high)) return false;
        top = std::min(top, low);
    }
    for (const auto& element : RoomBottom) {
        float low = 0.0f, high = 0.0f;
        if (!edges(element, low, high)) return false;
        bottom = std::max(bottom, high);
    }
    if (RoomTop.empty() || RoomBottom.empty()) return false;
    out.bottom = bottom;
    out.top = top;
    return true;
}

void FleetLens::frame() {
    auto* camera = GetComponent<engine::Camera>();
    Room space;
    if (!camera || !room(space)) return;
    const glm::vec2 screen{float(camera->pixelWidth()), float(camera->pixelHeight())};
    const float keep = margin * screen.x;
    space.left = keep;
    space.right = screen.x - keep;
    space.bottom += keep;
    space.top -= keep;
    const glm::vec4 view{screen, camera->fieldOfView, camera->aspect()};
    const glm::vec4 roomNow{space.left, space.right, space.bottom, space.top};
    if (view == framedFor_ && roomNow == framedRoom_) return;
    framedFor_ = view;
    framedRoom_ = roomNow;
    const glm::mat4 home = glm::translate(glm::mat4(1.0f), homePosition_) * glm::mat4_cast(homeRotation_);
    camera->lens = Fit(reach_, camera->projectionMatrix() * glm::inverse(home), screen, space, shape);
}

}  // namespace game
