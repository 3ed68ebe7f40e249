#include "game/visual_effects/CubicMovementScript.hpp"

#include "engine/core/Transform.hpp"

namespace game {

void CubicMovementScript::FixedUpdate() {
    engine::Transform* t = transform();
    const glm::vec3 at = t->localPosition;
    // The move is chosen before the bound test, so the step that notices a bound still goes the old way.
    switch (direction) {
        case 0:
            movement = {SPEED, 0.0f, 0.0f};
            if (at.x >= MAX_X) direction = 1;
            break;
        case 1:
            movement = {0.0f, -SPEED, 0.0f};
            if (at.y <= MIN_Y) direction = 2;
            break;
        case 2:
            movement = {-SPEED, 0.0f, 0.0f};
            if (at.x <= MIN_X) direction = 3;
            break;
        case 3:
            movement = {0.0f, SPEED, 0.0f};
            if (at.y >= MAX_Y) direction = 0;
            break;
        default:
            break;
    }
    t->localPosition = at + movement;
}

}  // namespace game
