#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

// Runs its object around a rectangle of local coordinates, right, down, left, up, by SPEED every fixed
// step. A turn is taken on the step after a bound was reached, and that step still moves the old way, so
// the path overshoots each corner by at least one and less than two steps. The bounds are set on the
// scene; a tile marked for special removal speeds up the trail that carries one (SPEED).
class CubicMovementScript : public engine::Component {
public:
    // 0 right, 1 down, 2 left, 3 up; any other value keeps the last move.
    int direction = 0;
    // The rectangle, in local coordinates.
    float MIN_X = 0.0f;
    float MAX_X = 0.0f;
    float MIN_Y = 0.0f;
    float MAX_Y = 0.0f;
    // This step's move.
    glm::vec3 movement{0.0f};
    // Units per fixed step.
    float SPEED = 0.1f;

    // One step along the rectangle.
    void FixedUpdate() override;
};

}  // namespace game
