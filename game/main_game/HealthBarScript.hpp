#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class PDOScript;
class TheGame;

// The hull's health and its bar, on the ship's descendant "PlayerHealthBar". The maximum is the profile's
// MAX_HEALTH plus ten per shield level; repairs add a share of it, enemy fire takes it away, and reaching
// zero reports the defeat to the battle controller once.
class HealthBarScript : public engine::Component {
public:
    float currentHealth = 1.0f;
    float maxHealth = 0.0f;
    engine::Ref<engine::GameObject> theScalingBar;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerDataScript;

    void Start() override;
    // One repair step: a per cent of the maximum per ten repair-tile levels, capped at the maximum.
    void AddHealth();
    // Full health again after a rewarded ad.
    void Rebirth();
    // Damage; at zero or below the battle is lost (once).
    void DecreaseHealth(float power);
    float GetHealth() const { return currentHealth; }
    // Damage of everything left: the ship is destroyed.
    void RemoveAllHealth();

private:
    // The bar's horizontal scale shows currentHealth against maxHealth.
    void redraw();

    // The battle controller the defeat is reported to; empty without one.
    engine::Ref<TheGame> theGame_;
};

}  // namespace game
