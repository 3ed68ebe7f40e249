#include "game/upgrade_screen/UpgradeUnitsScript.hpp"

namespace game {

void UpgradeUnitsScript::Start() {}

void UpgradeUnitsScript::Update() {}

}  // namespace game
