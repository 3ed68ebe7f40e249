#pragma once

namespace game {

// The upgrade lines sold in the upgrade shop.
enum class UpgradeType : int {
    LASER = 0,
    SHIELD = 1,
    HEALTH = 2,
    INCOME = 3,
    REPAIR_TILE = 4,
    SPECIAL_TILE = 5,
};

}  // namespace game
