#include "game/player/weapons/RailgunScript.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

constexpr float kSlugSpeed = 7.5f;
// Every five laser-upgrade levels add one step of this much power.
constexpr float kPowerStep = 0.5f;
constexpr int kUpgradeLevelsPerStep = 5;
constexpr float kAcceleration = 0.03f;
constexpr float kHitDistance = 0.1f;

}  // namespace

void RailgunScript::LoadProjectile() {
    engine::GameObject* pdo = engine::GameObject::Find(names::kPDO);
    const PDOScript* profile = pdo ? pdo->GetComponent<PDOScript>() : nullptr;
    const int level = profile ? profile->WEAPON_UPGRADE_LEVEL : 0;
    projectileSpeed = kSlugSpeed;
    power = float(level / kUpgradeLevelsPerStep + 1) * kPowerStep;
}

void RailgunScript::ShootFromTo(const glm::vec3& /*startPosition*/, engine::GameObject* target) {
    // The slug is the railgun's own object; a charge while it flies re-aims it.
    if (!CountCharge(target)) return;
    targetPosition = target->transform()->position();
    enemy = target->GetComponent<EnemyFighterShip>();
    targetSet = true;
}

void RailgunScript::DoUpdate() {
    if (!targetSet) return;
    if (!enemy) {
        // Its enemy is gone before the strike: the slug has nobody to hit and ends here.
        targetSet = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (increaseSpeed) projectileSpeed += kAcceleration;
    engine::Transform* t = transform();
    t->SetPosition(engine::MoveTowards(t->position(), targetPosition, projectileSpeed));
    t->LookAt(targetPosition);
    if (glm::distance(t->position(), targetPosition) >= kHitDistance) return;
    targetSet = false;
    enemy->GotHit(power);
    // One strike per battle: the slot holds a destroyed weapon from now on.
    engine::Object::Destroy(gameObject());
}

}  // namespace game
