#include "game/enemies/EnemyFighterShip.hpp"

namespace game {

void EnemyFighterShip::Start() {}
void EnemyFighterShip::Update() {}
void EnemyFighterShip::GotHit(float hitPower) {}
void EnemyFighterShip::SplitMesh() {}
void EnemyFighterShip::EndSequenceDone() {}
void EnemyFighterShip::SetDummy() {}
void EnemyFighterShip::ResumeFight() {}
engine::Routine EnemyFighterShip::WaitAndStartShooting() { return {}; }
engine::Routine EnemyFighterShip::Shoot() { return {}; }
engine::Routine EnemyFighterShip::WaitAndDestroy() { return {}; }

}  // namespace game
