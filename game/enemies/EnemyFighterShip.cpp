#include "game/enemies/EnemyFighterShip.hpp"

#include "engine/core/GameObject.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

void EnemyFighterShip::Start() {}
void EnemyFighterShip::Update() {}
void EnemyFighterShip::GotHit(float hitPower) {
    // The laser upgrade multiplies every hit, read from the profile at the moment of the hit.
    const int level = playerDataScript ? playerDataScript->WEAPON_UPGRADE_LEVEL : 0;
    Health -= float(level / 4 + 1) * hitPower;
    if (theScalingBar) theScalingBar->transform()->localScale = {Health / MaxHealth, 1.0f, 1.0f};
}
void EnemyFighterShip::SplitMesh() {}
void EnemyFighterShip::EndSequenceDone() {}
void EnemyFighterShip::SetDummy() {}
void EnemyFighterShip::ResumeFight() {}
engine::Routine EnemyFighterShip::WaitAndStartShooting() { return {}; }
engine::Routine EnemyFighterShip::Shoot() { return {}; }
engine::Routine EnemyFighterShip::WaitAndDestroy() { return {}; }

}  // namespace game
