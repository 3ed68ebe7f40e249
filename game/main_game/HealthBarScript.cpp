#include "game/main_game/HealthBarScript.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.hpp"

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

void HealthBarScript::redraw() {
    if (!theScalingBar || maxHealth <= 0.0f) return;
    theScalingBar->transform()->localScale = {currentHealth / maxHealth, 1.0f, 1.0f};
}

}  // namespace game
