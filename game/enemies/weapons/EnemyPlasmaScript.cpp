#include "game/enemies/weapons/EnemyPlasmaScript.hpp"

namespace game {

void EnemyPlasmaScript::Start() {}
void EnemyPlasmaScript::Update() {}
void EnemyPlasmaScript::ShootFromTo(const glm::vec3& startPosition, const glm::vec3& targetPosition) {}

}  // namespace game
