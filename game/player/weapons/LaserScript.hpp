#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/Weapon.hpp"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

namespace game {

class CockpitLight;
class EnemyFighterShip;
class PDOScript;

// One bolt of a standard laser in flight.
struct LaserShot {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::LineRenderer> Line;
    glm::vec3 Begin{0.0f};   // tail
    glm::vec3 End{0.0f};     // head
    glm::vec3 Target{0.0f};  // the enemy's position when fired; the bolt does not follow it
};

// A standard laser of the ship, on "LaserA" or "LaserB": one bolt per laser tile, fired from the ship's
// laser queue, moved every frame from its own Update.
class LaserScript : public Weapon {
public:
    engine::Ref<CockpitLight> cockpitLight;
    // The enemy aimed at last; every bolt's hit goes to it.
    engine::Ref<EnemyFighterShip> enemy;
    engine::Ref<engine::LineRenderer> laserLine;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerDataScript;
    glm::vec3 laserOrigPos{0.0f};
    std::shared_ptr<engine::Material> mat;
    std::vector<LaserShot> laserShots;

    void Start() override;
    // Moves every bolt in flight.
    void Update() override;

    void LoadProjectile() override {}
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override {}
    std::string GetWeaponType() const override { return "Standard Laser"; }
};

}  // namespace game
