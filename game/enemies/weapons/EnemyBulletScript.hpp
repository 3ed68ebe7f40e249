#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class TheGame;

// One enemy bolt: flies to a point just below the camera and lands one hit on the player's ship
// through the battle controller.
class EnemyBulletScript : public engine::Component {
public:
    float POWER = 0.1f;
    float MIN_FREQUENCY = 1.0f;
    float MAX_FREQUENCY = 2.0f;
    // Units per fixed step.
    float SPEED = 5.0f;
    engine::Ref<engine::GameObject> target;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 origPos{0.0f};
    engine::Ref<TheGame> theGameScript;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
