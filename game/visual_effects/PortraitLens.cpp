/*
 * Recomputes the sibling camera's angle from the component's own stored one, at start and late in
 * each frame, so the widening never compounds.
 */
#include "game/visual_effects/PortraitLens.hpp"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"

namespace game {

float PortraitLens::FieldOfViewAt(float fieldOfView, float aspect) {
    constexpr float kPortrait =
        float(engine::Engine::kAreaAspectWidth) / float(engine::Engine::kAreaAspectHeight);
    if (aspect <= 0.0f || aspect >= kPortrait) return fieldOfView;
    // The tangent is scaled, not the angle: 60 degrees at aspect 0.5 gives 0.577 x 1.125 = 0.650,
    // so about 66 degrees.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * kPortrait / aspect;
    return glm::degrees(2.0f * std::atan(halfHeight));
}

void PortraitLens::Start() { apply(); }

void PortraitLens::LateUpdate() { apply(); }

void PortraitLens::apply() {
    if (auto* camera = GetComponent<engine::Camera>())
        camera->fieldOfView = FieldOfViewAt(fieldOfView, camera->aspect());
}

}  // namespace game
