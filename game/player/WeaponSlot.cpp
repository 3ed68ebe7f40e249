#include "game/player/WeaponSlot.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"

#include "game/player/weapons/Weapon.hpp"

namespace game {

namespace {

struct SlotWeapon {
    WeaponType type;
    const char* templatePath;
    const char* copyName;
};

constexpr SlotWeapon kSlotWeapons[] = {
    {WeaponType::MISSILE, "PlayerShip/Weapons/Missile", "Missile"},
    {WeaponType::RAILGUN, "PlayerShip/Weapons/Railgun", "Railgun"},
    {WeaponType::ORANGE_BEAM, "PlayerShip/Weapons/OrangeBeam", "OrangeBeam"},
    {WeaponType::PLASMA_BEAM, "PlayerShip/Weapons/Plasma", "PlasmaGun"},
    {WeaponType::TURRET, "PlayerShip/Weapons/Turret", "Turret"},
};

}  // namespace

void WeaponSlot::SetWeapon(WeaponType type) {
    const SlotWeapon* entry = nullptr;
    for (const SlotWeapon& candidate : kSlotWeapons) {
        if (candidate.type == type) entry = &candidate;
    }
    if (!entry) return;
    const engine::Template* original = engine::Resources::Load(entry->templatePath);
    if (!original) return;  // the resources have logged the missing path
    // A slot holds one weapon: a second filling replaces the first instead of leaving it behind.
    if (weapon) engine::Object::Destroy(weapon.get());
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->name = entry->copyName;
    weapon = copy;
    weaponInSlot = copy->GetComponent<Weapon>();
    if (weaponInSlot) weaponInSlot->LoadProjectile();
}

void WeaponSlot::ShootTo(engine::GameObject* target) {
    if (weaponInSlot) weaponInSlot->ShootFromTo(ProjectileLaunchPosition, target);
}

void WeaponSlot::FixedUpdate() {
    // A weapon that has destroyed itself (the railgun after its hit) reads empty and is never driven again.
    if (weaponInSlot) weaponInSlot->DoUpdate();
}

}  // namespace game
