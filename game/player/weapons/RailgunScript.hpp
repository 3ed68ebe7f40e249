#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/Weapon.hpp"

namespace game {

class EnemyFighterShip;

// The railgun slot weapon: its own object is the slug, which flies to where its enemy was and strikes
// once; the railgun is then gone for the rest of the battle.
class RailgunScript : public Weapon {
public:
    bool targetSet = false;
    bool increaseSpeed = false;
    glm::vec3 targetPosition{0.0f};
    engine::Ref<EnemyFighterShip> enemy;

    void LoadProjectile() override;
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override;
    std::string GetWeaponType() const override { return "Railgun"; }
};

}  // namespace game
