#include "game/main_game/HealthBarScript.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

constexpr float kHealthPerShieldLevel = 10.0f;
// A "PDO" object without a profile on it (never made by the game itself) leaves a new player's hull.
constexpr float kNewProfileMaxHealth = 100.0f;
// Every ten repair-tile levels add one more per cent of the maximum to a repair.
constexpr int kRepairLevelsPerStep = 10;
constexpr float kCaptionSlack = 1e-3f;

engine::GameObject* FindDescendant(const engine::Transform* parent, std::string_view name) {
    for (engine::Transform* child : parent->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void HealthBarScript::Start() {
    // Found or made here rather than merely looked up: whichever of the ship's parts runs first would
    // otherwise decide whether the shield upgrade counts.
    PDO = PDOScript::FindOrCreatePDO("HealthBarScript");
    playerDataScript = PDO->GetComponent<PDOScript>();
    theScalingBar = FindDescendant(transform(), names::kScalingBar);
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera)) {
        theGame_ = camera->GetComponent<TheGame>();
    }
    maxHealth = playerDataScript ? playerDataScript->MAX_HEALTH +
                                       kHealthPerShieldLevel * float(playerDataScript->SHIELD_UPGRADE_LEVEL)
                                 : kNewProfileMaxHealth;
    // The bar keeps the scale the scene gave it until the first change.
    currentHealth = maxHealth;
    if (healthText) healthText->text = HealthCaption();
}

void HealthBarScript::AddHealth() {
    const int repairLevel = playerDataScript ? playerDataScript->REPAIR_TILE_UPGRADE_LEVEL : 0;
    currentHealth += maxHealth * float(repairLevel / kRepairLevelsPerStep + 1) / 100.0f;
    currentHealth = std::min(currentHealth, maxHealth);
    redraw();
}

void HealthBarScript::Rebirth() {
    currentHealth = maxHealth;
    redraw();
}

void HealthBarScript::DecreaseHealth(float power) {
    // A beaten hull takes no more damage, so the defeat is reported once.
    if (currentHealth <= 0.0f) return;
    currentHealth -= power;
    redraw();
    if (currentHealth > 0.0f) return;
    if (theGame_) theGame_->Died();
}

void HealthBarScript::RemoveAllHealth() { DecreaseHealth(currentHealth); }

std::string HealthBarScript::HealthCaption() const {
    // Rounded up, so a hull with a sliver left never reads 0; the small allowance keeps a sum of fractional
    // repairs that lands a hair above a whole number on that number.
    const long left = std::max(0L, std::lround(std::ceil(currentHealth - kCaptionSlack)));
    return std::to_string(left) + " / " + std::to_string(std::lround(maxHealth));
}

void HealthBarScript::redraw() {
    if (healthText) healthText->text = HealthCaption();
    if (!theScalingBar || maxHealth <= 0.0f) return;
    theScalingBar->transform()->localScale = {currentHealth / maxHealth, 1.0f, 1.0f};
}

}  // namespace game
