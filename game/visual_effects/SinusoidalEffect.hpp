#pragma once

#include "engine/core/Component.hpp"

namespace game {

// What the two sways (SinusoidalMovement, SinusoidalRotation) share: a phase `count` in radians that
// advances every frame by the sway's speed, scaled to the frame's length (the speeds are radians per frame
// at 60 Hz), wraps to 0 once past a full turn, and is shown by the sway; and the pause. The two differ in
// what they show and in whether a frame shows the phase after advancing it or before.
class SinusoidalEffect : public engine::Component {
public:
    bool paused = false;
    // Phase in radians.
    float count = 0.0f;

    // One step of the sway, unless paused.
    void Update() override;

    // Stops and restarts the sway where it stands.
    void PauseMovement();
    void ResumeMovement();

protected:
    enum class PhaseShown { AfterTheStep, BeforeTheStep };

    explicit SinusoidalEffect(PhaseShown shown) : shown_(shown) {}
    SinusoidalEffect(const SinusoidalEffect&) = default;

    // Radians per frame at 60 Hz.
    virtual float PhaseSpeed() const = 0;
    // Puts the object where the sway stands at this phase.
    virtual void Show(float phase) = 0;

private:
    PhaseShown shown_;
};

}  // namespace game
