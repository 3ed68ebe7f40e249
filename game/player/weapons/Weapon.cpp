#include "game/player/weapons/Weapon.hpp"

namespace game {

bool Weapon::CountCharge(engine::GameObject* target) {
    // A charge without a target still counts, so the weapon fires on the next charge that has one.
    ++collectedGridItems;
    if (!target || collectedGridItems < gridItemsRequiredToShoot) return false;
    collectedGridItems = 0;
    return true;
}

}  // namespace game
