#include "game/player/weapons/PlasmaScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/player/weapons/BeamShots.hpp"

namespace game {

namespace {

constexpr int kChargesPerShot = 3;
// Per fixed step while the beam lasts.
constexpr float kPowerPerStep = 0.1f;
constexpr float kBeamSeconds = 1.0f;

}  // namespace

void PlasmaScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    gridItemsRequiredToShoot = kChargesPerShot;
    power = kPowerPerStep;
    projectileSpeed = kBeamSeconds;
}

void PlasmaScript::LoadProjectile() {
    engine::Log("Instantiate plasma");
    plasma = beams::LoadParkedProjectile("PlayerShip/Weapons/Plasma");
}

void PlasmaScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {
    if (!CountCharge(target) || !plasma) return;
    beams::Fire(plasmaShots, *plasma, startPosition, *target, projectileSpeed, ah.get());
}

void PlasmaScript::DoUpdate() { beams::Step(plasmaShots, power, ah.get()); }

}  // namespace game
