/*
 * Turns the base class's phase into local angles, written whole from the stored centre so that
 * offsets never build up.
 */
#include "game/visual_effects/SinusoidalRotation.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace game {

namespace {

constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

void SinusoidalRotation::Start() {
    if (StartPaused) paused = true;
}

void SinusoidalRotation::Show(float phase) {
    // cos(p + pi/2) equals -sin p: at p = pi/2, x is at +ROTATION_AMOUNT_X and y at
    // -ROTATION_AMOUNT_Y.
    modRotation = {std::sin(phase) * ROTATION_AMOUNT_X, std::cos(phase + kQuarterTurn) * ROTATION_AMOUNT_Y,
                   std::tan(phase) * ROTATION_AMOUNT_Z};
    transform()->SetLocalEulerAngles(origRotation + modRotation);
}

void SinusoidalRotation::UpdateOrigRotation() { origRotation = transform()->localEulerAngles(); }

}  // namespace game
