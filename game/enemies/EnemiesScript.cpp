#include "game/enemies/EnemiesScript.hpp"

namespace game {

void EnemiesScript::CreateEnemies(int currentLevel) {}
void EnemiesScript::StopFighting() {}
void EnemiesScript::ResumeFighting() {}
void EnemiesScript::RemoveFighter(engine::GameObject* GO) {}
void EnemiesScript::RemoveBoss(engine::GameObject* GO) {}
engine::Transform* EnemiesScript::GetEnemyTransform() const { return {}; }
engine::Transform* EnemiesScript::GetLastBlownEnemyTransform() const { return {}; }
engine::GameObject* EnemiesScript::getRandomFighterGO() const { return {}; }
engine::GameObject* EnemiesScript::getMostPowerfulFighterGO() const { return {}; }
engine::GameObject* EnemiesScript::getWeakestFighterGO() const { return {}; }
engine::Routine EnemiesScript::BringUpEnemies() { return {}; }
engine::Routine EnemiesScript::instantiateMultipleExplosions(engine::Ref<engine::GameObject> go) { return {}; }
engine::Routine EnemiesScript::Blink(engine::Ref<engine::GameObject> GO) { return {}; }
engine::Routine EnemiesScript::StopEmitter(engine::Ref<engine::GameObject> GO) { return {}; }
engine::Routine EnemiesScript::DestroyEmitter(engine::Ref<engine::GameObject> GO) { return {}; }

}  // namespace game
