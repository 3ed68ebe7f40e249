/*
 * Shows the model at the given index; an unmatched ID hides them all.
 */
#include "game/upgrade_screen/UpgradeWeaponsSlot.hpp"

namespace game {

void UpgradeWeaponsSlot::SetWeapon(int weaponId) {
    for (size_t i = 0; i < Weapons.size(); ++i) {
        if (Weapons[i]) Weapons[i]->SetActive(int(i) == weaponId);
    }
}

}  // namespace game
