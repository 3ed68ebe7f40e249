#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Shakes the player's ship ("PlayerShip") from the battle camera's object.
class ShakeScript : public engine::Component {
public:
    bool stopped = false;
    float amount = 0.0f;
    glm::vec3 origPos{0.0f};
    engine::Ref<engine::GameObject> shakeTarget;

    void Start() override;
    // Starts or strengthens a shake.
    void Shake(float shakeAmount);
    void StopShaking();
};

}  // namespace game
