#pragma once

#include <vector>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/BeamWeapon.hpp"
#include "game/player/weapons/PlasmaShot.hpp"

namespace game {

// The plasma slot weapon: every third charge holds a plasma beam on the enemy for 1 s.
class PlasmaScript : public BeamWeapon {
public:
    std::vector<PlasmaShot> plasmaShots;
    engine::Ref<engine::GameObject> plasma;

    PlasmaScript();

protected:
    std::vector<PlasmaShot>& shots() override { return plasmaShots; }
    engine::Ref<engine::GameObject>& projectile() override { return plasma; }
};

}  // namespace game
