#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/player/WeaponType.hpp"

namespace engine {
class GameObject;
}

namespace game {

class Weapon;

// One of the ship's two weapon slots: spawns its weapon from the weapon's template when the battle
// starts, passes every charge to it with the slot's launch position, and drives it every fixed step.
class WeaponSlot : public engine::Component {
public:
    WeaponType weaponType = WeaponType::MISSILE;
    // Where this slot's shots start, in world space.
    glm::vec3 ProjectileLaunchPosition{0.0f};
    int slotID = 0;
    float MaxEnergy = 1.0f;
    engine::Ref<engine::GameObject> weapon;
    engine::Ref<Weapon> weaponInSlot;

    // Spawns the weapon of that type into the slot.
    void SetWeapon(WeaponType weaponType);
    // One charge aimed at the target (which may be none).
    void ShootTo(engine::GameObject* target);
    // Advances the weapon's shots in flight.
    void FixedUpdate() override;
};

}  // namespace game
