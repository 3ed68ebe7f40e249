/*
 * Tunes the shared beam weapon for the orange beam: a shot per five charges, 0.2 power per step
 * for 1.4 seconds.
 */
#include "game/player/weapons/OrangeBeamScript.hpp"

namespace game {

namespace {

constexpr BeamParameters kOrangeBeam{
    .chargesPerShot = 5,
    .powerPerStep = 0.2f,
    .beamSeconds = 1.4f,
    .projectileTemplate = "PlayerShip/Weapons/OrangeBeam",
    .loadLogLine = "Instantiate orange beam",
    .weaponType = "OrangeBeam",
};

}  // namespace

OrangeBeamScript::OrangeBeamScript() : BeamWeapon(kOrangeBeam) {}

}  // namespace game
