#include "game/enemies/weapons/EnemyBulletScript.hpp"

namespace game {

void EnemyBulletScript::Start() {}
void EnemyBulletScript::FixedUpdate() {}

}  // namespace game
