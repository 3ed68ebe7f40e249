#include "game/visual_effects/CockpitLight.hpp"

namespace game {

void CockpitLight::Start() {}
void CockpitLight::Update() {}
void CockpitLight::SetIntensity(float amount) {}

}  // namespace game
