#include "game/player/weapons/Weapon.hpp"

namespace game {

bool Weapon::CountCharge(engine::GameObject* target) { return {}; }

}  // namespace game
