#include "game/visual_effects/LookAtMainCam.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace game {

void LookAtMainCam::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = transform();
    const glm::vec3 own = t->position();
    const glm::vec3 cam = camera->transform()->position();
    const glm::vec3 towards{cam.x - own.x, 0.0f, cam.z - own.z};
    // Straight under or over the camera there is no heading to turn to; keep the current one.
    if (glm::dot(towards, towards) < 1e-12f) return;
    const glm::quat target = engine::LookRotation(towards, {0.0f, 1.0f, 0.0f});
    // A long frame must not turn past the camera: the factor stops at the whole turn.
    const float factor = std::clamp(engine::Time::deltaTime() * ROTATE_SPEED, 0.0f, 1.0f);
    t->SetRotation(glm::slerp(t->rotation(), target, factor));
}

}  // namespace game
