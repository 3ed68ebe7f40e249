#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include "game/visual_effects/SinusoidalEffect.hpp"

namespace game {

// A sway of the object's local position along a line through origPosition: every frame the phase
// `count` advances by MOVEMENT_SPEED radians (per frame at 60 Hz, scaled to the frame's length) and the
// object sits at origPosition + sin(count) x the three amounts. The phase wraps to 0 after a full turn.
// The enemy fleet and the enemy ships set the amounts and speed and pause, re-centre and resume it; level
// selection sets them on its enemy miniatures; the upgrade shop pauses the ship's sway.
class SinusoidalMovement : public SinusoidalEffect {
public:
    float MOVEMENT_AMOUNT_X = 1.0f;
    float MOVEMENT_AMOUNT_Y = 1.0f;
    float MOVEMENT_AMOUNT_Z = 0.0f;
    // Radians per frame at 60 Hz.
    float MOVEMENT_SPEED = 0.001f;
    // When set, the object keeps facing it while it sways.
    engine::Ref<engine::GameObject> LOOK_AT_TARGET;
    // The centre of the sway.
    glm::vec3 origPosition{0.0f};

    SinusoidalMovement() : SinusoidalEffect(PhaseShown::AfterTheStep) {}

    // Takes the current local position as the centre.
    void Start() override;
    // Takes the current local position as the new centre.
    void UpdateOrigPosition();

protected:
    float PhaseSpeed() const override { return MOVEMENT_SPEED; }
    void Show(float phase) override;
};

}  // namespace game
