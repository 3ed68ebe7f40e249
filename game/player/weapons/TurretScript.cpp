#include "game/player/weapons/TurretScript.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"

namespace game {

namespace {

constexpr int kChargesPerShot = 3;
constexpr float kTracerPower = 3.5f;
constexpr float kTracerSpeed = 7.0f;
constexpr float kTracerLength = 5.0f;
constexpr float kBurstInterval = 0.25f;
// The hit counts once the tracer's tail is this close to where it was aimed.
constexpr float kHitDistance = 1.0f;

}  // namespace

void TurretScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find("AudioHandler")) {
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
    TurretShot shot;
    shot.Begin = origPos;
    shot.Target = enemy->transform()->position();
    shot.End = engine::MoveTowards(shot.Begin, shot.Target, kTracerLength);
    engine::GameObject* tracer = engine::GameObject::Create("TurretShot");
    auto* line = tracer->AddComponent<engine::LineRenderer>();
    line->material = mat;
    line->SetPositions({shot.Begin, shot.End});
    line->SetEnabled(true);
    shot.GO = tracer;
    shot.Line = line;
    if (ah) ah->playTurret();
    turretShots.push_back(shot);
}

void TurretScript::DoUpdate() {
    // Every tracer advances once a step, also when an earlier one arrives in the same step.
    for (size_t i = 0; i < turretShots.size();) {
        TurretShot& shot = turretShots[i];
        shot.Begin = engine::MoveTowards(shot.Begin, shot.Target, projectileSpeed);
        shot.End = engine::MoveTowards(shot.End, shot.Target, projectileSpeed);
        if (shot.Line) shot.Line->SetPositions({shot.Begin, shot.End});
        if (glm::distance(shot.Begin, shot.Target) >= kHitDistance) {
            ++i;
            continue;
        }
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        turretShots.erase(turretShots.begin() + std::ptrdiff_t(i));
        if (enemy) enemy->GotHit(power);
    }
}

}  // namespace game
