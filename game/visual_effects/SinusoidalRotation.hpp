#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

// A sinusoidal sway of the local angles about a base.
class SinusoidalRotation : public engine::Component {
public:
    float ROTATION_AMOUNT_X = 1.0f;
    float ROTATION_AMOUNT_Y = 1.0f;
    float ROTATION_AMOUNT_Z = 0.0f;
    float ROTATION_SPEED = 0.001f;
    bool StartPaused = false;
    glm::vec3 origRotation{0.0f};
    glm::vec3 modRotation{0.0f};
    bool paused = false;
    float count = 0.0f;

    void Start() override;
    void Update() override;
    void PauseMovement() { paused = true; }
    void ResumeMovement() { paused = false; }
    void UpdateOrigRotation();
};

}  // namespace game
