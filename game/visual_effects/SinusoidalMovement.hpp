#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A sinusoidal sway of the local position about a centre.
class SinusoidalMovement : public engine::Component {
public:
    float MOVEMENT_AMOUNT_X = 1.0f;
    float MOVEMENT_AMOUNT_Y = 1.0f;
    float MOVEMENT_AMOUNT_Z = 0.0f;
    float MOVEMENT_SPEED = 0.001f;
    engine::Ref<engine::GameObject> LOOK_AT_TARGET;
    glm::vec3 origPosition{0.0f};
    bool paused = false;
    float count = 0.0f;

    void Start() override;
    void Update() override;
    void PauseMovement() { paused = true; }
    void ResumeMovement() { paused = false; }
    void UpdateOrigPosition();
};

}  // namespace game
