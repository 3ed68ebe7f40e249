#include "game/player/weapons/LaserScript.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/weapons/BoltShots.hpp"
#include "game/visual_effects/CockpitLight.hpp"

namespace game {

namespace {

constexpr float kLaserPower = 1.5f;
// The longest a bolt is drawn.
constexpr float kBoltLength = 10.0f;

}  // namespace

void LaserScript::Start() {
    PDO = PDOScript::FindOrCreatePDO("LaserScript");
    playerDataScript = PDO->GetComponent<PDOScript>();
    laserLine = GetComponent<engine::LineRenderer>();
    if (laserLine) laserLine->SetEnabled(false);
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->sharedMaterial();
    laserOrigPos = transform()->position();
    if (engine::GameObject* light = engine::GameObject::Find(names::kCockpitLight)) {
        cockpitLight = light->GetComponent<CockpitLight>();
    }
    power = kLaserPower;
}

void LaserScript::ShootFromTo(const glm::vec3& /*startPosition*/, engine::GameObject* target) {
    // Bolts always leave from the laser itself, wherever the queue says they start.
    if (!CountCharge(target)) return;
    enemy = target->GetComponent<EnemyFighterShip>();

    laserShots.push_back(bolts::Launch<LaserShot>("LaserShot", laserOrigPos, target->transform()->position(),
                                                  kBoltLength, mat, laserLine.get()));
}

void LaserScript::Update() {
    // Hits go to the enemy aimed at last; once that ship is gone its bolts end without a hit.
    for (int hits = bolts::Advance(laserShots, projectileSpeed); hits > 0; --hits) {
        if (enemy) enemy->GotHit(power);
    }
}

}  // namespace game
