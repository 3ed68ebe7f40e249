#include "game/visual_effects/SinusoidalRotation.hpp"

namespace game {

void SinusoidalRotation::Start() {}
void SinusoidalRotation::Update() {}
void SinusoidalRotation::UpdateOrigRotation() {}

}  // namespace game
