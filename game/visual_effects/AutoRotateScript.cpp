#include "game/visual_effects/AutoRotateScript.hpp"

#include "engine/core/Transform.hpp"

namespace game {

void AutoRotateScript::Update() {
    engine::Transform* t = transform();
    glm::vec3 at = t->position();
    t->RotateAround(at, {0.0f, 1.0f, 0.0f}, ROTATION_SPEED.y);
    t->RotateAround(at, {0.0f, 0.0f, -1.0f}, ROTATION_SPEED.z);
    t->RotateAround(at, {1.0f, 0.0f, 0.0f}, ROTATION_SPEED.x);
}

}  // namespace game
