#include "game/visual_effects/SinusoidalMovement.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace game {

namespace {

constexpr float kFullTurn = 6.2831855f;

}  // namespace

void SinusoidalMovement::Start() { origPosition = transform()->localPosition; }

void SinusoidalMovement::Update() {
    if (paused) return;
    count += MOVEMENT_SPEED;
    // Back to 0, not to count - 2 pi: the sway restarts from its centre each turn.
    if (count > kFullTurn) count = 0.0f;
    const float s = std::sin(count);
    engine::Transform* t = transform();
    t->localPosition = origPosition + glm::vec3(MOVEMENT_AMOUNT_X, MOVEMENT_AMOUNT_Y, MOVEMENT_AMOUNT_Z) * s;
    if (LOOK_AT_TARGET) t->LookAt(LOOK_AT_TARGET->transform()->position());
}

void SinusoidalMovement::PauseMovement() { paused = true; }

void SinusoidalMovement::ResumeMovement() { paused = false; }

void SinusoidalMovement::UpdateOrigPosition() { origPosition = transform()->localPosition; }

}  // namespace game
