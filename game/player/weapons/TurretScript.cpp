#include "game/player/weapons/TurretScript.hpp"

namespace game {

void TurretScript::Start() {}
void TurretScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}
void TurretScript::DoUpdate() {}
engine::Routine TurretScript::addShots() { return {}; }
void TurretScript::addShot() {}

}  // namespace game
