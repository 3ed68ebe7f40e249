#include "game/main_game/HealthBarScript.hpp"

namespace game {

void HealthBarScript::Start() {}
void HealthBarScript::AddHealth() {}
void HealthBarScript::Rebirth() {}
void HealthBarScript::DecreaseHealth(float power) {}
void HealthBarScript::RemoveAllHealth() {}

}  // namespace game
