#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

class AudioHandlerScript;
class EnemiesScript;
class PDOScript;
class TheGame;

// Every enemy ship, fighter and boss alike. The fleet spawns it and copies the level record's values in;
// from then on it flies in facing the camera, sways, fires bolts (and sometimes plasma) on a random
// timer, takes hits scaled by the laser upgrade, shows its health on a small bar, and when its health is
// gone hands its destruction to the fleet and breaks its hull into fragments.
class EnemyFighterShip : public engine::Component {
public:
    float MaxHealth = 1.0f;
    float ShootingFrequencyMin = 1.5f;
    float ShootingFrequencyMax = 1.5f;
    float ShootStartDelay = 1.0f;
    float Power = 0.05f;
    bool FightIsOver = false;
    bool IsBoss = false;
    // The laser muzzles: templates and start points of the bolts, fired in turn.
    std::vector<engine::Ref<engine::GameObject>> lasers;
    glm::vec3 TargetPosition{0.0f};
    float Health = 1.0f;
    glm::vec3 origScale{1.0f};
    engine::Ref<TheGame> theGameScript;
    engine::Ref<engine::GameObject> meshGO;
    engine::Ref<engine::GameObject> healthBarGO;
    engine::Ref<engine::GameObject> plasmaGO;
    engine::Ref<engine::GameObject> cam;
    engine::Ref<AudioHandlerScript> ah;
    engine::Ref<PDOScript> playerDataScript;
    bool startingUp = true;
    bool isDead = false;
    engine::Ref<engine::GameObject> theScalingBar;
    int laserIndex = 0;

    void Start() override;
    // Fly-in step, then the death check.
    void Update() override;

    // A player's shot reached this ship.
    virtual void GotHit(float hitPower);
    // Breaks the hull into fragments and removes the ship 4 s later.
    void SplitMesh();
    // Same as SplitMesh, for bindings made on templates and animations.
    void EndSequenceDone();
    // A display-only model: no health bar, never fires again, never dies.
    void SetDummy();
    // Clears FightIsOver and starts a new firing loop.
    void ResumeFight();

    // Waits ShootStartDelay, then starts the firing loop.
    engine::Routine WaitAndStartShooting();
    // One shot after a random wait, then the next run; ends while the fight is over or the ship is dead.
    engine::Routine Shoot();
    // Removes the ship 4 s after its hull split.
    engine::Routine WaitAndDestroy();

private:
    // The fly-in towards TargetPosition and the switch to the sway on arrival.
    void flyIn();
    void arrive();
    void fireBolt();
    // The hull splits once, whoever asks again.
    bool hullSplit_ = false;
    // The fleet the ship reports its destruction to; empty without one.
    engine::Ref<EnemiesScript> fleet_;
};

}  // namespace game
