/*
 * Passes a picked weapon to the screen, then moves the glow to its button; also swaps unlock
 * buttons for select buttons.
 */
#include "game/upgrade_screen/WeaponSlotSelectButtons.hpp"

#include <string>

#include "game/upgrade_screen/UpgradeScreen.hpp"
#include "game/upgrade_screen/WeaponSelectButton.hpp"

namespace game {

void WeaponSlotSelectButtons::Select(int weaponID) {
    if (UpgradeScript) UpgradeScript->SetWeaponInSlot(SlotID, weaponID);
    SetSelected(weaponID);
}

void WeaponSlotSelectButtons::SetSelected(int WeaponID) {
    // Buttons match by object name, not list position: ID 2 lights the one named "2".
    const std::string wanted = std::to_string(WeaponID);
    for (const auto& button : SelectButtons) {
        if (!button) continue;
        if (auto* select = button->GetComponent<WeaponSelectButton>()) {
            select->SetSelectedState(button->name == wanted);
        }
    }
}

void WeaponSlotSelectButtons::EnableButtons(int unlockedWeapons) {
    for (size_t i = 0; i < UnlockButtons.size(); ++i) {
        // With 2 unlocked, indexes 0 and 1 show select buttons and later ones their unlock
        // buttons.
        const bool open = int(i) < unlockedWeapons;
        if (UnlockButtons[i]) UnlockButtons[i]->SetActive(!open);
        if (i < SelectButtons.size() && SelectButtons[i]) SelectButtons[i]->SetActive(open);
    }
}

}  // namespace game
