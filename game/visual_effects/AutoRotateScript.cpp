/*
 * Applies the frame's turn as three rotations one after another about the position read at the
 * start, so the object spins in place; their order affects the result.
 */
#include "game/visual_effects/AutoRotateScript.hpp"

#include "engine/core/Transform.hpp"

#include "game/FrameScale.hpp"

namespace game {

void AutoRotateScript::Update() {
    engine::Transform* t = transform();
    glm::vec3 at = t->position();
    const glm::vec3 degrees = ROTATION_SPEED * FrameScale();
    t->RotateAround(at, {0.0f, 1.0f, 0.0f}, degrees.y);
    t->RotateAround(at, {0.0f, 0.0f, -1.0f}, degrees.z);
    t->RotateAround(at, {1.0f, 0.0f, 0.0f}, degrees.x);
}

}  // namespace game
