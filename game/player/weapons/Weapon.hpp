#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Every weapon of the player's ship: the two standard lasers and the five slot weapons. The ship and the
// slots drive a weapon through four operations; every weapon counts charges by one rule (CountCharge) and
// fires once it has collected gridItemsRequiredToShoot of them and a target exists.
class Weapon : public engine::Component {
public:
    float power = 0.1f;
    // A distance per frame or fixed step, or a beam's duration in seconds, by weapon.
    float projectileSpeed = 12.0f;
    int gridItemsRequiredToShoot = 1;
    int collectedGridItems = 0;

    // Prepares what the weapon spawns per shot; called once by the slot right after spawning it.
    virtual void LoadProjectile() = 0;
    // One charge from the board, from a world position at an enemy (or none).
    virtual void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) = 0;
    // Advances the shots in flight; called by the slot every fixed step.
    virtual void DoUpdate() = 0;
    // The weapon's display name.
    virtual std::string GetWeaponType() const = 0;

protected:
    Weapon() = default;
    Weapon(const Weapon&) = default;
    // The charge rule: counts the charge and answers whether to fire now (the count then starts again).
    bool CountCharge(engine::GameObject* target);
};

}  // namespace game
