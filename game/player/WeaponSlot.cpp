#include "game/player/WeaponSlot.hpp"

namespace game {

void WeaponSlot::SetWeapon(WeaponType weaponType) {}
void WeaponSlot::ShootTo(engine::GameObject* target) {}
void WeaponSlot::FixedUpdate() {}

}  // namespace game
