#include "game/player/weapons/PlasmaScript.hpp"

namespace game {

void PlasmaScript::Start() {}
void PlasmaScript::LoadProjectile() {}
void PlasmaScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}
void PlasmaScript::DoUpdate() {}

}  // namespace game
