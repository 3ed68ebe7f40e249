#include "game/main_game/TheGame.hpp"

namespace game {

void TheGame::Start() {}
void TheGame::Update() {}
void TheGame::EnemiesCreated() {}
void TheGame::ReadyToStart() {}
void TheGame::ShootLaser() {}
void TheGame::LoadGunSlot1() {}
void TheGame::LoadGunSlot2() {}
void TheGame::CollectMoney() {}
void TheGame::HealthIncrement() {}
engine::GameObject* TheGame::GetTargetEnemy(int useSlot) { return {}; }
void TheGame::PlayerGotHit(float power, bool noShake) {}
void TheGame::Died() {}
void TheGame::WonRound() {}
void TheGame::Rebirth() {}
void TheGame::ContinueToNextRound() {}
void TheGame::OpenMainMenu() {}
void TheGame::everythingOnPlace() {}
void TheGame::checkMouseInput() {}
void TheGame::checkTouchInput() {}
void TheGame::handleSelection(engine::GameObject* go) {}
bool TheGame::isNextToEachOther(GridItemScript* gridItemA, GridItemScript* gridItemB) const { return {}; }
engine::Routine TheGame::ShowWinPopup(int reward, int incomeBonus) { return {}; }
engine::Routine TheGame::shakeAWhile() { return {}; }
engine::Routine TheGame::waitBeforeEndScreen() { return {}; }

}  // namespace game
