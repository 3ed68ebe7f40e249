#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// The weapon models over one of the ship's weapon slots on the upgrade screen, one per weapon ID; only
// the slot's weapon shows. The screen calls SetWeapon when it opens and when the player picks a weapon.
class UpgradeWeaponsSlot : public engine::Component {
public:
    // The models, indexed by weapon ID.
    std::vector<engine::Ref<engine::GameObject>> Weapons;

    // Shows the model of that weapon ID and hides the others.
    void SetWeapon(int weaponId);
};

}  // namespace game
