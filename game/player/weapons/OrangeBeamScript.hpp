#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"
#include "game/player/weapons/Weapon.hpp"

namespace engine {
class LineRenderer;
}

namespace game {

class AudioHandlerScript;
class EnemyFighterShip;

// One orange beam: from the slot to its enemy, hurting it every fixed step until RemoveAt.
struct OrangeBeamShot {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::LineRenderer> Line;
    glm::vec3 Begin{0.0f};
    glm::vec3 End{0.0f};
    float RemoveAt = 0.0f;
    engine::Ref<engine::GameObject> Target;
};

// The orange beam slot weapon: every fifth charge holds a beam on the enemy for 1.4 s.
class OrangeBeamScript : public Weapon {
public:
    engine::Ref<EnemyFighterShip> enemy;
    engine::Ref<AudioHandlerScript> ah;
    std::vector<OrangeBeamShot> beamShots;
    engine::Ref<engine::GameObject> beam;

    void Start() override;
    void LoadProjectile() override;
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    void DoUpdate() override;
    std::string GetWeaponType() const override { return "OrangeBeam"; }
};

}  // namespace game
