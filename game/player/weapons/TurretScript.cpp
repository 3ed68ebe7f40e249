#include "game/player/weapons/TurretScript.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/player/weapons/BoltShots.hpp"

namespace game {

namespace {

constexpr int kChargesPerShot = 3;
constexpr float kTracerPower = 3.5f;
constexpr float kTracerSpeed = 7.0f;
constexpr float kTracerLength = 5.0f;
constexpr float kBurstInterval = 0.25f;

}  // namespace

void TurretScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->sharedMaterial();
    origPos = transform()->position();
    gridItemsRequiredToShoot = kChargesPerShot;
    power = kTracerPower;
    projectileSpeed = kTracerSpeed;
}

void TurretScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {
    if (!CountCharge(target)) return;
    origPos = startPosition;
    // A newer firing takes over the tracers of a burst still under way, and every hit.
    enemy = target->GetComponent<EnemyFighterShip>();
    StartRoutine(addShots());
}

engine::Routine TurretScript::addShots() {
    addShot();
    co_await engine::WaitSeconds{kBurstInterval};
    addShot();
    co_await engine::WaitSeconds{kBurstInterval};
    addShot();
}

void TurretScript::addShot() {
    // With the enemy's ship gone there is nothing to aim at; the rest of the burst stays silent.
    if (!enemy) return;
    turretShots.push_back(
        bolts::Launch<TurretShot>("TurretShot", origPos, enemy->transform()->position(), kTracerLength, mat));
    if (ah) ah->playTurret();
}

void TurretScript::DoUpdate() {
    for (int hits = bolts::Advance(turretShots, projectileSpeed); hits > 0; --hits) {
        if (enemy) enemy->GotHit(power);
    }
}

}  // namespace game
