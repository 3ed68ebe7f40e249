/*
 * Places the object from the stored centre and the base class's phase, so offsets never build up
 * from frame to frame.
 */
#include "game/visual_effects/SinusoidalMovement.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace game {

void SinusoidalMovement::Start() { origPosition = transform()->localPosition; }

void SinusoidalMovement::Show(float phase) {
    engine::Transform* t = transform();
    t->localPosition =
        origPosition + glm::vec3(MOVEMENT_AMOUNT_X, MOVEMENT_AMOUNT_Y, MOVEMENT_AMOUNT_Z) * std::sin(phase);
    if (LOOK_AT_TARGET) t->LookAt(LOOK_AT_TARGET->transform()->position());
}

// count is kept, so the sway goes on around this centre from its present phase.
void SinusoidalMovement::UpdateOrigPosition() { origPosition = transform()->localPosition; }

}  // namespace game
