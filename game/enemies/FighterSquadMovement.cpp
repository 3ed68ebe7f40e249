#include "game/enemies/FighterSquadMovement.hpp"

namespace game {

void FighterSquadMovement::Start() {}
void FighterSquadMovement::FixedUpdate() {}

}  // namespace game
