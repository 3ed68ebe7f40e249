/*
 * Hands the plasma's numbers, template and name to BeamWeapon through the constructor; it adds no
 * beam logic of its own.
 */
#include "game/player/weapons/PlasmaScript.hpp"

namespace game {

namespace {

constexpr BeamParameters kPlasma{
    .chargesPerShot = 3,
    .powerPerStep = 0.1f,
    .beamSeconds = 1.0f,
    .projectileTemplate = "PlayerShip/Weapons/Plasma",
    .loadLogLine = "Instantiate plasma",
    .weaponType = "Plasma",
};

}  // namespace

PlasmaScript::PlasmaScript() : BeamWeapon(kPlasma) {}

}  // namespace game
