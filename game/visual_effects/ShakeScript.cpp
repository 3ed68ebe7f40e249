#include "game/visual_effects/ShakeScript.hpp"

namespace game {

void ShakeScript::Start() {}
void ShakeScript::Shake(float shakeAmount) {}
void ShakeScript::StopShaking() {}

}  // namespace game
