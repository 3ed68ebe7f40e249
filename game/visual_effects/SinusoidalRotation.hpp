#pragma once

#include <glm/glm.hpp>

#include "game/visual_effects/SinusoidalEffect.hpp"

namespace game {

// A sway of the object's local angles around origRotation: every frame the angles are set to
// origRotation + (sin p x ROTATION_AMOUNT_X, cos(p + pi/2) x ROTATION_AMOUNT_Y, tan p x ROTATION_AMOUNT_Z)
// for the phase p = count, which then advances by ROTATION_SPEED radians (per frame at 60 Hz, scaled to
// the frame's length). The y sway thus runs against the x sway. origRotation stays (0, 0, 0) until
// UpdateOrigRotation is called. The enemy fleet adds it to its ships and sets the amounts and speed (with
// the z amount 0: its tangent runs off at each quarter turn); the fleet and the ships pause, re-base and
// resume it.
class SinusoidalRotation : public SinusoidalEffect {
public:
    // Degrees.
    float ROTATION_AMOUNT_X = 1.0f;
    float ROTATION_AMOUNT_Y = 1.0f;
    float ROTATION_AMOUNT_Z = 0.0f;
    // Radians per frame at 60 Hz.
    float ROTATION_SPEED = 0.001f;
    // Begin paused.
    bool StartPaused = false;
    // The local angles the sway is centred on.
    glm::vec3 origRotation{0.0f};
    // The offset from origRotation written last.
    glm::vec3 modRotation{0.0f};

    SinusoidalRotation() : SinusoidalEffect(PhaseShown::BeforeTheStep) {}

    // Pauses when StartPaused is set.
    void Start() override;
    // Takes the current local angles as the centre of the sway.
    void UpdateOrigRotation();

protected:
    float PhaseSpeed() const override { return ROTATION_SPEED; }
    void Show(float phase) override;
};

}  // namespace game
