#include "game/player/PlayerScript.hpp"

namespace game {

void PlayerScript::Start() {}
void PlayerScript::PrepareWeaponSlots(WeaponType slot_1_weapon, WeaponType slot_2_weapon) {}
void PlayerScript::SetWeaponTargets(int slot_1_target, int slot_2_target) {}
void PlayerScript::EnemiesReady() {}
void PlayerScript::ShootLaser(engine::GameObject* target) {}
void PlayerScript::ShootWeaponInSlot(int slotId) {}
void PlayerScript::GotHit(float power) {}
void PlayerScript::Rebirth() {}
void PlayerScript::AddHealth() {}
float PlayerScript::GetHealth() const { return {}; }
engine::Routine PlayerScript::timedLaser() { return {}; }

}  // namespace game
