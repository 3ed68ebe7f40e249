/*
 * Runs one enemy ship from its fly-in to the removal of its wreck. Start finds the parts and
 * partners and begins the firing chain, in which each Shoot run starts the next. Update moves the
 * ship until it arrives and watches Health, which GotHit lowers. At zero, isDead is set once and
 * the fleet is told; a fighter then splits its hull itself, while a boss leaves that to the
 * fleet's last explosion step. FightIsOver and isDead are shared by both paths: either one ends
 * the firing chain and blocks the death check.
 */
#include "game/enemies/EnemyFighterShip.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/weapons/EnemyBulletScript.hpp"
#include "game/enemies/weapons/EnemyPlasmaScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// The fly-in closes this fraction of the remaining way per second of frame time.
constexpr float kFlyInRate = 4.0f;
// The fly-in covers a fraction of the remaining way and so may never land exactly; this distance
// counts as arrived.
constexpr float kArrivalDistance = 0.05f;
// Below this squared distance the ship already stands on its arrival point.
constexpr float kAtTargetSquared = 1e-10f;

// Plasma instead of a bolt when a draw in [0, 100) is above this: 24 chances in 100.
constexpr int kPlasmaChanceAbove = 75;
constexpr float kPlasmaPowerFactor = 0.05f;
// The beam ends a little below and in front of the camera, on the player's ship.
constexpr glm::vec3 kPlasmaAimOffset{0.0f, -10.0f, 25.0f};
constexpr float kBoltSpeed = 8.0f;

// Every 64th triangle of the hull becomes a fragment (three indices per triangle).
constexpr size_t kFragmentIndexStride = 64 * 3;
// Hull models are built small; the fragments are blown up by adding this to the ship's scale.
constexpr float kFragmentScaleAddition = 5000.0f;
constexpr float kFragmentForceMin = 100.0f;
constexpr float kFragmentForceMax = 150.0f;
constexpr int kFragmentRadiusMin = 50;
constexpr int kFragmentRadiusMax = 100;
constexpr float kFragmentLifeSeconds = 20.0f;
constexpr float kRemoveShipSeconds = 4.0f;

// Renderers may have fewer materials than submeshes; the last one then serves the rest. With two
// materials, submesh 3 uses material 1.
std::shared_ptr<engine::Material> MaterialOfSubMesh(const engine::MeshRenderer& renderer, int index) {
    if (renderer.materials.empty()) return nullptr;
    return renderer.materials[std::min(size_t(index), renderer.materials.size() - 1)];
}

// A double-sided triangle cut out of a hull mesh.
std::shared_ptr<engine::Mesh> Fragment(const engine::Mesh& hull, uint32_t a, uint32_t b, uint32_t c) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = hull.name + " fragment";
    for (uint32_t index : {a, b, c}) {
        mesh->vertices.push_back(hull.vertices[index]);
        if (index < hull.normals.size()) mesh->normals.push_back(hull.normals[index]);
        if (index < hull.uv.size()) mesh->uv.push_back(hull.uv[index]);
        if (index < hull.colors.size()) mesh->colors.push_back(hull.colors[index]);
    }
    // An attribute is kept only if all three corners have it, so its array never differs in length
    // from the vertices.
    if (mesh->normals.size() != 3) mesh->normals.clear();
    if (mesh->uv.size() != 3) mesh->uv.clear();
    if (mesh->colors.size() != 3) mesh->colors.clear();
    // The second triangle lists the same corners in reverse order, so it faces the other way and
    // the piece stays visible from behind while it tumbles.
    mesh->subMeshes = {{0, 1, 2, 2, 1, 0}};
    return mesh;
}

}  // namespace

void EnemyFighterShip::Start() {
    // Parts are recognised by object name alone; if two objects share a name, the one visited last
    // is kept.
    for (engine::Transform* t : gameObject()->GetComponentsInChildren<engine::Transform>()) {
        GameObject* go = t->gameObject();
        if (go->name == names::kScalingBar) theScalingBar = go;
        if (go->name == "HealthBar") healthBarGO = go;
        if (go->name == "Mesh") meshGO = go;
        if (go->name == "Plasma") plasmaGO = go;
    }
    origScale = transform()->localScale;
    if (GameObject* pdo = GameObject::Find(names::kPDO)) playerDataScript = pdo->GetComponent<PDOScript>();
    if (GameObject* audio = GameObject::Find(names::kAudioHandler))
        ah = audio->GetComponent<AudioHandlerScript>();
    cam = GameObject::Find(names::kMainCamera);
    if (cam) theGameScript = cam->GetComponent<TheGame>();
    if (GameObject* fleetObject = GameObject::Find(names::kEnemies))
        fleet_ = fleetObject->GetComponent<EnemiesScript>();
    // Done here and not at construction, because the fleet sets MaxHealth after the ship has been
    // created.
    Health = MaxHealth;
    for (const Ref<GameObject>& muzzle : lasers) {
        // Muzzles serve only as templates for bolts, so they stay switched off, and fireBolt
        // switches on each copy.
        if (muzzle) muzzle->SetActive(false);
    }
    StartRoutine(WaitAndStartShooting());
}

// The fly-in comes before the guard, so a ship keeps moving to its place even while the fight is
// stopped.
void EnemyFighterShip::Update() {
    if (startingUp) flyIn();

    // A ship whose health runs out while FightIsOver is set is not counted or destroyed until the
    // flag is cleared.
    if (FightIsOver || isDead || Health > 0.0f) return;
    // Set before anything else so that later frames stop at the guard above and the kill is
    // counted once.
    isDead = true;
    if (playerDataScript) playerDataScript->CountNeutralizedEnemy();
    EnemiesScript* fleet = fleet_.get();
    if (IsBoss) {
        // The fleet's explosion sequence splits the hull at its last step; without a fleet it splits now.
        if (fleet) fleet->RemoveBoss(gameObject());
        if (healthBarGO) engine::Object::Destroy(healthBarGO.get());
        if (!fleet) SplitMesh();
    } else {
        if (fleet) fleet->RemoveFighter(gameObject());
        if (healthBarGO) engine::Object::Destroy(healthBarGO.get());
        SplitMesh();
    }
}

// Moves by a share of the remaining way, fast at first and then ever slower. At 60 frames per
// second a step is 4/60, about 0.067, so 100 units shrink to about 93.3 in one frame, and a lone
// enemy, some 528 units out, arrives in about 2.2 s.
void EnemyFighterShip::flyIn() {
    engine::Transform* t = transform();
    const glm::vec3 remaining = TargetPosition - t->position();
    if (glm::dot(remaining, remaining) >= kAtTargetSquared) {
        // The clamp matters for frames longer than 0.25 s, where the share would pass 1 and throw
        // the ship beyond its target.
        const float step = std::clamp(engine::Time::deltaTime() * kFlyInRate, 0.0f, 1.0f);
        t->SetPosition(glm::mix(t->position(), TargetPosition, step));
        if (cam) t->LookAt(cam->transform()->position());
    }
    if (glm::distance(t->position(), TargetPosition) < kArrivalDistance) arrive();
}

void EnemyFighterShip::arrive() {
    // The sway centres on where the ship stopped, not on the exact arrival point.
    TargetPosition = transform()->position();
    startingUp = false;
    if (auto* movement = GetComponent<SinusoidalMovement>()) {
        // The origin has to be taken before the sway resumes, or the ship would swing around a
        // point noted before the fly-in.
        movement->UpdateOrigPosition();
        movement->ResumeMovement();
    }
    if (auto* rotation = GetComponent<SinusoidalRotation>()) {
        rotation->UpdateOrigRotation();
        rotation->ResumeMovement();
    }
}

// The first shot comes after this delay plus one random wait inside Shoot: with the default values
// 1.0 + 1.5 = 2.5 s.
engine::Routine EnemyFighterShip::WaitAndStartShooting() {
    co_await engine::WaitSeconds{ShootStartDelay};
    StartRoutine(Shoot());
}

engine::Routine EnemyFighterShip::Shoot() {
    co_await engine::WaitSeconds{engine::Random::Range(ShootingFrequencyMin, ShootingFrequencyMax)};
    // Tested after the wait because the state may have changed meanwhile. Returning here also
    // skips the restart at the end, so the chain is over until someone starts Shoot again.
    if (FightIsOver || isDead) co_return;
    if (ah) ah->playEnemyLaser();

    EnemyPlasmaScript* plasma = plasmaGO ? plasmaGO->GetComponent<EnemyPlasmaScript>() : nullptr;
    // A ship without a plasma object makes no draw and fires a bolt; one whose object lacks the
    // script falls back to a bolt too.
    if (plasmaGO && engine::Random::Range(0, 100) > kPlasmaChanceAbove && plasma) {
        // Plasma gets a twentieth of the ship's Power: 2.0 becomes 0.1.
        plasma->Power = Power * kPlasmaPowerFactor;
        // Without a camera the beam is aimed from the plasma object's own position, with the same
        // offset.
        const glm::vec3 camera = cam ? cam->transform()->position() : plasmaGO->transform()->position();
        plasma->ShootFromTo(plasmaGO->transform()->position(), camera + kPlasmaAimOffset);
    } else {
        fireBolt();
    }
    StartRoutine(Shoot());
}

void EnemyFighterShip::fireBolt() {
    if (lasers.empty()) return;
    // Keeps the index valid if the list has become shorter since the last shot.
    laserIndex %= int(lasers.size());
    GameObject* muzzle = lasers[size_t(laserIndex)].get();
    // Advanced before the muzzle is tested, so an empty entry costs one turn and the next shot
    // uses the following muzzle.
    laserIndex = (laserIndex + 1) % int(lasers.size());
    if (!muzzle) return;
    GameObject* bolt = engine::Instantiate(*muzzle);
    bolt->transform()->SetPosition(muzzle->transform()->position());
    auto* bullet = bolt->AddComponent<EnemyBulletScript>();
    bullet->POWER = Power;
    bullet->SPEED = kBoltSpeed;
    // Switched on last, when the bullet already has its power and speed.
    bolt->SetActive(true);
}

// Called by Update for a fighter, by the fleet for a boss and through EndSequenceDone. The flag
// makes repeated calls harmless, so experience and sound come once per ship.
void EnemyFighterShip::SplitMesh() {
    if (hullSplit_) return;
    hullSplit_ = true;
    if (playerDataScript) playerDataScript->UpdateExperience();
    if (ah) ah->playExplosion();

    auto* hull = meshGO ? meshGO->GetComponent<engine::MeshRenderer>() : nullptr;
    if (hull && hull->mesh) {
        const engine::Mesh& mesh = *hull->mesh;
        const glm::vec3 position = transform()->position();
        const glm::quat rotation = transform()->rotation();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const std::vector<uint32_t>& indices = mesh.subMeshes[size_t(s)];
            // Takes triangles 0, 64, 128 and so on. A submesh of 2000 triangles gives 32
            // fragments. Testing i + 2 also passes over an empty or incomplete list without
            // reading beyond its end.
            for (size_t i = 0; i + 2 < indices.size(); i += kFragmentIndexStride) {
                auto fragmentMesh = Fragment(mesh, indices[i], indices[i + 1], indices[i + 2]);
                GameObject* fragment = GameObject::Create("Fragment");
                engine::Transform* ft = fragment->transform();
                // All fragments start at the ship's own position and rotation; their vertices keep
                // their place in the hull, so together they first outline it.
                ft->SetPosition(position);
                ft->SetRotation(rotation);
                ft->localScale = origScale + glm::vec3(kFragmentScaleAddition);
                fragment->AddComponent<engine::MeshRenderer>(fragmentMesh, MaterialOfSubMesh(*hull, s));
                auto* box = fragment->AddComponent<engine::BoxCollider>();
                // Bounds come from a single triangle, so each box encloses just its own fragment.
                box->center = (fragmentMesh->boundsMin() + fragmentMesh->boundsMax()) * 0.5f;
                box->size = fragmentMesh->boundsMax() - fragmentMesh->boundsMin();
                auto* body = fragment->AddComponent<engine::Rigidbody>();
                body->useGravity = false;
                // The blast centre is the ship's position, which drives the pieces outwards from
                // it.
                body->AddExplosionForce(engine::Random::Range(kFragmentForceMin, kFragmentForceMax), position,
                                        float(engine::Random::Range(kFragmentRadiusMin, kFragmentRadiusMax)));
                // Fragments are objects of their own, so they remain for 20 s although the ship is
                // removed after 4 s.
                engine::Object::Destroy(fragment, kFragmentLifeSeconds);
            }
        }
    }
    // Only the renderer is switched off; the object has to live on for the routine started next.
    if (hull) hull->SetEnabled(false);
    StartRoutine(WaitAndDestroy());
}

engine::Routine EnemyFighterShip::WaitAndDestroy() {
    co_await engine::WaitSeconds{kRemoveShipSeconds};
    engine::Object::Destroy(gameObject());
}

// Integer division raises the factor every fourth level: levels 0 to 3 give 1, 4 to 7 give 2, and
// 8 gives 3. Death is not handled here but in the next Update that finds Health at zero or below.
void EnemyFighterShip::GotHit(float hitPower) {
    // The laser upgrade multiplies every hit, read from the profile at the moment of the hit.
    const int level = playerDataScript ? playerDataScript->WEAPON_UPGRADE_LEVEL : 0;
    Health -= float(level / 4 + 1) * hitPower;
    // The bar shows the remaining share: 30 of 120 sets the x scale to 0.25.
    if (theScalingBar) theScalingBar->transform()->localScale = {Health / MaxHealth, 1.0f, 1.0f};
}

void EnemyFighterShip::EndSequenceDone() { SplitMesh(); }

// Setting isDead without the steps in Update makes the ship inert: the death check returns early,
// and a waiting Shoot ends when it wakes.
void EnemyFighterShip::SetDummy() {
    if (healthBarGO) engine::Object::Destroy(healthBarGO.get());
    isDead = true;
}

void EnemyFighterShip::ResumeFight() {
    FightIsOver = false;
    // Needed because the earlier chain ends once it wakes with FightIsOver set. The fleet's
    // ResumeFighting does the same for its ships and resumes their rotation as well.
    StartRoutine(Shoot());
}

}  // namespace game
