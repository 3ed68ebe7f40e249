#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include "game/player/weapons/Weapon.hpp"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

namespace game {

class AudioHandlerScript;
class EnemyFighterShip;

// One tracer of the turret in flight.
struct TurretShot {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::LineRenderer> Line;
    glm::vec3 Begin{0.0f};
    glm::vec3 End{0.0f};
    glm::vec3 Target{0.0f};
};

// The turret slot weapon: every third charge fires a burst of three tracers, 0.25 s apart.
class TurretScript : public Weapon {
public:
    engine::Ref<EnemyFighterShip> enemy;
    engine::Ref<AudioHandlerScript> ah;
    glm::vec3 origPos{0.0f};
    std::vector<TurretShot> turretShots;
    engine::Ref<engine::GameObject> shot;
    std::shared_ptr<engine::Material> mat;

    void Start() override;
    void LoadProjectile() override {}
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override;
    std::string GetWeaponType() const override { return "Turret"; }

    engine::Routine addShots();
    // Makes one tracer towards the enemy of the latest firing.
    void addShot();
};

}  // namespace game
