#include "game/player/weapons/OrangeBeamScript.hpp"

namespace game {

void OrangeBeamScript::Start() {}
void OrangeBeamScript::LoadProjectile() {}
void OrangeBeamScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}
void OrangeBeamScript::DoUpdate() {}

}  // namespace game
