#pragma once

#include <vector>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/BeamWeapon.hpp"
#include "game/player/weapons/PlasmaShot.hpp"

namespace game {

// One orange beam: from the slot to its enemy, hurting it every fixed step until RemoveAt. The record has
// the plasma's six fields, so it is the plasma's record under the orange beam's name.
using OrangeBeamShot = PlasmaShot;

// The orange beam slot weapon: every fifth charge holds a beam on the enemy for 1.4 s.
class OrangeBeamScript : public BeamWeapon {
public:
    std::vector<OrangeBeamShot> beamShots;
    engine::Ref<engine::GameObject> beam;

    OrangeBeamScript();

protected:
    std::vector<PlasmaShot>& shots() override { return beamShots; }
    engine::Ref<engine::GameObject>& projectile() override { return beam; }
};

}  // namespace game
