#include "game/player/weapons/MissileScript.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"

namespace game {

namespace {

constexpr const char* kTemplatePath = "PlayerShip/Weapons/Missile";
constexpr int kChargesPerShot = 5;
constexpr float kMissilePower = 4.0f;
// A missile leaves almost at rest and gains this much speed every fixed step.
constexpr float kStartSpeed = 0.001f;
constexpr float kAcceleration = 0.04f;
constexpr float kHitDistance = 0.1f;
// Where the projectile copy waits, out of sight.
constexpr glm::vec3 kParkedPosition{-100.0f, 0.0f, 0.0f};

}  // namespace

void MissileScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    gridItemsRequiredToShoot = kChargesPerShot;
    power = kMissilePower;
    projectileSpeed = kStartSpeed;
}

void MissileScript::LoadProjectile() {
    engine::Log("Instantiate missile");
    const engine::Template* original = engine::Resources::Load(kTemplatePath);
    if (!original) return;
    // The copy carries a missile weapon of its own that no slot drives, so it and its launched copies
    // stay idle.
    missile = engine::Instantiate(*original);
    missile->transform()->localPosition = kParkedPosition;
}

void MissileScript::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {
    if (!CountCharge(target) || !missile) return;
    engine::GameObject* launched = engine::Instantiate(*missile);
    launched->transform()->SetPosition(startPosition);
    engine::Log("Missile start position is ({:.2f}, {:.2f}, {:.2f})", startPosition.x, startPosition.y,
                startPosition.z);
    launchedMissiles.push_back({.missile = launched, .target = target, .currentSpeed = projectileSpeed});
    if (ah) ah->playMissile();
}

void MissileScript::DoUpdate() {
    for (LaunchedMissile& flying : launchedMissiles) {
        engine::GameObject* body = flying.missile.get();
        engine::GameObject* target = flying.target.get();
        if (!body || !target) {
            // Its enemy's object is gone (a boss removed while the missile was under way): nothing is
            // left to home on, so the missile ends.
            if (body) engine::Object::Destroy(body);
            markForRemoval.push_back(flying);
            continue;
        }
        flying.currentSpeed += kAcceleration;
        engine::Transform* t = body->transform();
        const glm::vec3 aim = target->transform()->position();
        t->SetPosition(engine::MoveTowards(t->position(), aim, flying.currentSpeed));
        t->LookAt(aim);
        if (glm::distance(t->position(), aim) >= kHitDistance) continue;
        engine::Log("Hit with power {}", power);
        if (auto* ship = target->GetComponent<EnemyFighterShip>()) ship->GotHit(power);
        engine::Object::Destroy(body);
        markForRemoval.push_back(flying);
    }
    // Removed after the pass, so every missile moves exactly once per step.
    for (const LaunchedMissile& done : markForRemoval) {
        std::erase_if(launchedMissiles, [&](const LaunchedMissile& m) { return m.missile == done.missile; });
    }
    markForRemoval.clear();
}

}  // namespace game
