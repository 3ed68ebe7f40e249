#include "game/player/weapons/OrangeBeamScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/player/weapons/BeamShots.hpp"

namespace game {

namespace {

constexpr int kChargesPerShot = 5;
// Per fixed step while the beam lasts.
constexpr float kPowerPerStep = 0.2f;
constexpr float kBeamSeconds = 1.4f;

}  // namespace

void OrangeBeamScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    gridItemsRequiredToShoot = kChargesPerShot;
    power = kPowerPerStep;
    projectileSpeed = kBeamSeconds;
}

void OrangeBeamScript::LoadProjectile() {
    engine::Log("Instantiate orange beam");
    beam = beams::LoadParkedProjectile("PlayerShip/Weapons/OrangeBeam");
}

void OrangeBeamScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {
    if (!CountCharge(target) || !beam) return;
    beams::Fire(beamShots, *beam, startPosition, *target, projectileSpeed, ah.get());
}

void OrangeBeamScript::DoUpdate() { beams::Step(beamShots, power, ah.get()); }

}  // namespace game
