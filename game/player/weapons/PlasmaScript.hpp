#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/player/weapons/PlasmaShot.hpp"
#include "game/player/weapons/Weapon.hpp"

namespace game {

class AudioHandlerScript;
class EnemyFighterShip;

// The plasma slot weapon: every third charge holds a plasma beam on the enemy for 1 s.
class PlasmaScript : public Weapon {
public:
    engine::Ref<EnemyFighterShip> enemy;
    engine::Ref<AudioHandlerScript> ah;
    std::vector<PlasmaShot> plasmaShots;
    engine::Ref<engine::GameObject> plasma;

    void Start() override;
    void LoadProjectile() override;
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override;
    std::string GetWeaponType() const override { return "Plasma"; }
};

}  // namespace game
