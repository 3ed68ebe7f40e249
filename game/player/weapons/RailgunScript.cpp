#include "game/player/weapons/RailgunScript.hpp"

namespace game {

void RailgunScript::LoadProjectile() {}
void RailgunScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}
void RailgunScript::DoUpdate() {}

}  // namespace game
