/*
 * Switches the glow object on or off, if one is set.
 */
#include "game/upgrade_screen/WeaponSelectButton.hpp"

namespace game {

void WeaponSelectButton::SetSelectedState(bool state) {
    if (SelectedGlow) SelectedGlow->SetActive(state);
}

}  // namespace game
