#include "game/player/weapons/LaserScript.hpp"

namespace game {

void LaserScript::Start() {}
void LaserScript::Update() {}
void LaserScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {}

}  // namespace game
