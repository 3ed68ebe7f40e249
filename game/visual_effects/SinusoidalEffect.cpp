#include "game/visual_effects/SinusoidalEffect.hpp"

#include "game/FrameScale.hpp"

namespace game {

namespace {

constexpr float kFullTurn = 6.2831855f;

}  // namespace

void SinusoidalEffect::Update() {
    if (paused) return;
    const float step = PhaseSpeed() * FrameScale();
    if (shown_ == PhaseShown::AfterTheStep) count += step;
    // Back to 0, not to count - 2 pi: the sway restarts from its centre each turn. The wrap comes right
    // before the phase is shown, so a shown phase is never past a full turn.
    if (count > kFullTurn) count = 0.0f;
    Show(count);
    if (shown_ == PhaseShown::BeforeTheStep) count += step;
}

void SinusoidalEffect::PauseMovement() { paused = true; }

void SinusoidalEffect::ResumeMovement() { paused = false; }

}  // namespace game
