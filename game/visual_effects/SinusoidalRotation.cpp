#include "game/visual_effects/SinusoidalRotation.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace game {

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

void SinusoidalRotation::Start() {
    if (StartPaused) paused = true;
}

void SinusoidalRotation::Update() {
    if (paused) return;
    // Wrap first and advance last: the phase of this frame is the one left by the previous frame.
    if (count > kFullTurn) count = 0.0f;
    const float p = count;
    modRotation = {std::sin(p) * ROTATION_AMOUNT_X, std::cos(p + kQuarterTurn) * ROTATION_AMOUNT_Y,
                   std::tan(p) * ROTATION_AMOUNT_Z};
    transform()->SetLocalEulerAngles(origRotation + modRotation);
    count += ROTATION_SPEED;
}

void SinusoidalRotation::PauseMovement() { paused = true; }

void SinusoidalRotation::ResumeMovement() { paused = false; }

void SinusoidalRotation::UpdateOrigRotation() { origRotation = transform()->localEulerAngles(); }

}  // namespace game
