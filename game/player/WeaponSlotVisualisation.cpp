#include "game/player/WeaponSlotVisualisation.hpp"

namespace game {

void WeaponSlotVisualisation::Start() {}
void WeaponSlotVisualisation::AddEnergy(float amount) {}
void WeaponSlotVisualisation::RemoveAllEnergy() {}
void WeaponSlotVisualisation::redraw() {}

}  // namespace game
