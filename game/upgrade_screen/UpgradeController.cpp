/*
 * Runs one row of the upgrade shop: it paints the level indicators, shows the price and turns a
 * buy press into a purchase. TryBuy picks the screen's call by upgradeType and reacts only to the
 * bool that comes back; it changes neither level nor price itself. Those arrive through
 * SetUpgradeLevel and SetNextUpgradeCost. Enabling the row resets it to level 0, so the real level
 * has to be set after that.
 */
#include "game/upgrade_screen/UpgradeController.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"
#include "game/upgrade_screen/UpgradeUnitsScript.hpp"

namespace game {

namespace {

constexpr glm::vec4 kLit{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kDark{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void UpgradeController::OnEnable() {
    findIndicators();
    SetUpgradeLevel(0);
}

void UpgradeController::findIndicators() {
    for (int i = 0; i < kIndicators; ++i) {
        engine::Transform* child = transform()->Find(std::to_string(i));
        // A missing child leaves a null entry, which SetUpgradeLevel skips when painting.
        indicators[size_t(i)] = child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
    }
}

void UpgradeController::SetUpgradeLevel(int level) {
    // A row in a view that has never been shown has not looked for its indicators yet.
    if (!indicators[0]) findIndicators();
    // Kept as given, without clamping: a level of 12 is stored as 12 and simply lights all nine.
    level_ = level;
    for (int i = 0; i < kIndicators; ++i) {
        // At level 3, indicators 0, 1 and 2 turn green and 3 to 8 black.
        if (indicators[size_t(i)]) indicators[size_t(i)]->color = i < level ? kLit : kDark;
    }
}

void UpgradeController::TryBuy() {
    bool bought = false;
    if (upgradeScript) {
        switch (upgradeType) {
            case UpgradeType::LASER:
                bought = upgradeScript->IncreaseLaser();
                break;
            case UpgradeType::SHIELD:
                bought = upgradeScript->IncreaseShield();
                break;
            case UpgradeType::INCOME:
                bought = upgradeScript->IncreaseIncome();
                break;
            case UpgradeType::REPAIR_TILE:
                bought = upgradeScript->IncreaseRepairTile();
                break;
            case UpgradeType::SPECIAL_TILE:
                bought = upgradeScript->IncreaseSpecialTile();
                break;
            // No purchase call exists for this type, so bought stays false and the press is
            // answered as a refusal.
            case UpgradeType::HEALTH:
                break;
        }
    }
    if (bought) {
        engine::Log("Succesfully bought");
        if (upgradeScript && upgradeScript->ah) upgradeScript->ah->playPurchase();
    } else {
        engine::Log("Not enough money, SHOULD SHOW INFO ABOUT IT!");
        if (upgradeScript && upgradeScript->ah) upgradeScript->ah->playNoMoney();
    }
    // Told of both outcomes, after the sound; without this component on the screen's object the
    // press ends here.
    if (auto* units = upgradeScript ? upgradeScript->GetComponent<UpgradeUnitsScript>() : nullptr)
        units->Answer(*this, bought);
}

void UpgradeController::SetNextUpgradeCost(int cost) {
    cost_ = cost;
    if (costText) costText->text = "$" + std::to_string(cost);
}

void UpgradeController::SetAffordable(bool affordable) {
    if (costText) costText->color = affordable ? costColor : costColorUnaffordable;
    if (buyButtonImage) buyButtonImage->color = affordable ? buyColor : buyColorUnaffordable;
}

}  // namespace game
