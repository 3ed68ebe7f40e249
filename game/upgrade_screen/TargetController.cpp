#include "game/upgrade_screen/TargetController.hpp"

#include <glm/glm.hpp>

#include "engine/ui/Image.hpp"

#include "game/upgrade_screen/UpgradeScreen.hpp"

namespace game {

namespace {

constexpr glm::vec4 kLedOn{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kLedOff{0.0f, 0.0f, 0.0f, 1.0f};

void Light(const engine::Ref<engine::Image>& led, const glm::vec4& color) {
    if (led) led->color = color;
}

}  // namespace

void TargetController::onButtonSelectTarget(int targetId) {
    if (upgradeScript) upgradeScript->SetWeaponTarget(controlSlotId, targetId);
    SetSelectedTarget(targetId);
}

void TargetController::SetSelectedTarget(int targetId) {
    Light(randomLed, kLedOff);
    Light(weakestLed, kLedOff);
    Light(strongestLed, kLedOff);
    // The LED lit is the rule the battle aims by (TheGame::GetTargetEnemy): choice 1 is the most powerful
    // enemy, choice 2 the weakest.
    switch (targetId) {
        case kRandom:
            Light(randomLed, kLedOn);
            break;
        case kStrongest:
            Light(strongestLed, kLedOn);
            break;
        case kWeakest:
            Light(weakestLed, kLedOn);
            break;
        default:
            break;
    }
}

}  // namespace game
