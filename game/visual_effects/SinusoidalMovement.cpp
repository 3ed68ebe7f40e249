#include "game/visual_effects/SinusoidalMovement.hpp"

namespace game {

void SinusoidalMovement::Start() {}
void SinusoidalMovement::Update() {}
void SinusoidalMovement::UpdateOrigPosition() {}

}  // namespace game
