#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PDOScript;
class TheGame;

// The hull's health and its bar, on the ship's descendant "PlayerHealthBar". The maximum is the profile's
// MAX_HEALTH plus ten per shield level; repairs add a share of it, enemy fire takes it away, and reaching
// zero reports the defeat to the battle controller once. Its text, when the scene gives it one, shows the
// hull as "72 / 100".
class HealthBarScript : public engine::Component {
public:
    float currentHealth = 1.0f;
    float maxHealth = 0.0f;
    engine::Ref<engine::GameObject> theScalingBar;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerDataScript;
    engine::Ref<engine::Text> healthText;

    void Start() override;
    // One repair step: a per cent of the maximum per ten repair-tile levels, capped at the maximum.
    void AddHealth();
    // Full health again after a rewarded ad.
    void Rebirth();
    // Damage; at zero or below the battle is lost (once).
    void DecreaseHealth(float power);
    float GetHealth() const { return currentHealth; }
    // What the hull's text shows: the health left (a sliver counts as 1 until it is gone) over the maximum.
    std::string HealthCaption() const;
    // Damage of everything left: the ship is destroyed.
    void RemoveAllHealth();

private:
    // The bar's horizontal scale and its text show currentHealth against maxHealth.
    void redraw();

    // The battle controller the defeat is reported to; empty without one.
    engine::Ref<TheGame> theGame_;
};

}  // namespace game
