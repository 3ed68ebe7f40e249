#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class UpgradeScreen;

// The weapon buttons of one weapon slot on the upgrade screen: per weapon ID a select button (named by
// the ID, carrying a WeaponSelectButton) for an open weapon and an unlock button for a locked one. A
// select button calls Select; the screen sets the glow and the open weapons through SetSelected and
// EnableButtons.
class WeaponSlotSelectButtons : public engine::Component {
public:
    engine::Ref<UpgradeScreen> UpgradeScript;
    // 1 or 2.
    int SlotID = 1;
    // Both indexed by weapon ID.
    std::vector<engine::Ref<engine::GameObject>> UnlockButtons;
    std::vector<engine::Ref<engine::GameObject>> SelectButtons;

    // A select button was pressed: puts that weapon into the slot.
    void Select(int weaponID);
    // Lights the glow of the button named by that weapon ID and puts out the others.
    void SetSelected(int WeaponID);
    // Shows the select buttons of the open weapons and the unlock buttons of the others.
    void EnableButtons(int unlockedWeapons);
};

}  // namespace game
