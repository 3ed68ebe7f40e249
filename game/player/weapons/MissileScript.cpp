#include "game/player/weapons/MissileScript.hpp"

namespace game {

void MissileScript::Start() {}
void MissileScript::LoadProjectile() {}
void MissileScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}
void MissileScript::DoUpdate() {}

}  // namespace game
