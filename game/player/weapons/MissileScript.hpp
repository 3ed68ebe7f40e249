#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/Weapon.hpp"

namespace game {

class AudioHandlerScript;

// One missile in flight, homing on its enemy's object.
struct LaunchedMissile {
    engine::Ref<engine::GameObject> missile;
    engine::Ref<engine::GameObject> target;
    float currentSpeed = 0.0f;  // units per fixed step
};

// The missile slot weapon: every fifth charge launches a missile that starts almost at rest, accelerates
// and homes on its enemy.
class MissileScript : public Weapon {
public:
    engine::Ref<engine::GameObject> missile;
    std::vector<LaunchedMissile> launchedMissiles;
    std::vector<LaunchedMissile> markForRemoval;
    engine::Ref<AudioHandlerScript> ah;

    void Start() override;
    void LoadProjectile() override;
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override;
    std::string GetWeaponType() const override { return "Missile"; }
};

}  // namespace game
