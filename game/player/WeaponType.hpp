#pragma once

namespace game {

// The five weapons a weapon slot can carry. Picks the slot's weapon template, its tile template and the
// texts of the loadout screen. A slot stores a weapon ID, not this type; PDOScript::GetWeaponTypeByID
// maps one to the other.
enum class WeaponType : int {
    MISSILE = 0,
    RAILGUN = 1,
    ORANGE_BEAM = 2,
    PLASMA_BEAM = 3,
    TURRET = 4,
};

}  // namespace game
