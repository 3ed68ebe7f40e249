#include "game/player/weapons/LaserScript.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/CockpitLight.hpp"

namespace game {

namespace {

constexpr float kLaserPower = 1.5f;
// The longest a bolt is drawn.
constexpr float kBoltLength = 10.0f;
// The hit counts once the bolt's tail is this close to where the enemy was.
constexpr float kHitDistance = 1.0f;

}  // namespace

void LaserScript::Start() {
    PDO = PDOScript::FindOrCreatePDO("LaserScript");
    playerDataScript = PDO->GetComponent<PDOScript>();
    laserLine = GetComponent<engine::LineRenderer>();
    if (laserLine) laserLine->SetEnabled(false);
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->sharedMaterial();
    laserOrigPos = transform()->position();
    if (engine::GameObject* light = engine::GameObject::Find("CockpitLight")) {
        cockpitLight = light->GetComponent<CockpitLight>();
    }
    power = kLaserPower;
}

void LaserScript::ShootFromTo(const glm::vec3& /*startPosition*/, engine::GameObject* target) {
    // Bolts always leave from the laser itself, wherever the queue says they start.
    if (!CountCharge(target)) return;
    enemy = target->GetComponent<EnemyFighterShip>();

    LaserShot shot;
    shot.Begin = laserOrigPos;
    shot.Target = target->transform()->position();
    shot.End = engine::MoveTowards(shot.Begin, shot.Target, kBoltLength);

    engine::GameObject* bolt = engine::GameObject::Create("LaserShot");
    auto* line = bolt->AddComponent<engine::LineRenderer>();
    line->material = mat;
    if (laserLine) {
        // The laser's own (switched-off) line is the scene's say on how its bolts look.
        line->startWidth = laserLine->startWidth;
        line->endWidth = laserLine->endWidth;
        line->startColor = laserLine->startColor;
        line->endColor = laserLine->endColor;
    }
    line->SetPositions({shot.Begin, shot.End});
    line->SetEnabled(true);
    shot.GO = bolt;
    shot.Line = line;
    laserShots.push_back(shot);
}

void LaserScript::Update() {
    // Every bolt advances once a frame, also when an earlier one arrives in the same frame.
    for (size_t i = 0; i < laserShots.size();) {
        LaserShot& shot = laserShots[i];
        shot.Begin = engine::MoveTowards(shot.Begin, shot.Target, projectileSpeed);
        shot.End = engine::MoveTowards(shot.End, shot.Target, projectileSpeed);
        if (shot.Line) shot.Line->SetPositions({shot.Begin, shot.End});
        if (glm::distance(shot.Begin, shot.Target) >= kHitDistance) {
            ++i;
            continue;
        }
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        laserShots.erase(laserShots.begin() + std::ptrdiff_t(i));
        // Hits go to the enemy aimed at last; once that ship is gone the bolt ends without a hit.
        if (enemy) enemy->GotHit(power);
    }
}

}  // namespace game
