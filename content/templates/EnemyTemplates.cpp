#include "content/templates/EnemyTemplates.hpp"

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/enemies/EnemyHealthScript.hpp"
#include "game/enemies/weapons/EnemyPlasmaScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

#include "content/models/BossModels.hpp"
#include "content/models/MeshBuilder.hpp"
#include "content/models/ShipModels.hpp"
#include "content/models/WeaponModels.hpp"

namespace content {

namespace {

using engine::GameObject;

// The fleet scales its ships by these; the hull sizes below are what the player sees.
constexpr float kFighterScale = 1.75f;
constexpr float kBossScale = 2.1f;
// A hull breaks into fragments scaled by the ship's scale plus this on each axis.
constexpr float kFragmentScaleAddition = 5000.0f;
constexpr int kFighterTypes = 10;
// The heavier fighters (the armed-up hull shapes) carry a plasma emitter.
constexpr int kFirstPlasmaFighter = 6;

glm::vec4 kBarBack{0.05f, 0.02f, 0.02f, 0.85f};
glm::vec4 kBarFill{1.0f, 0.28f, 0.12f, 1.0f};

// A ship faces the camera nose first, which would show a model built nose along +z as a sliver. The hull
// is turned so that its top faces the way the ship faces, nose down towards the player: the player sees
// the whole ship from above as it dives at them.
std::shared_ptr<engine::Mesh> TopTowardsFacing(const std::shared_ptr<engine::Mesh>& mesh, float factor) {
    auto turned = std::make_shared<engine::Mesh>(*mesh);
    const glm::quat turn = engine::EulerToQuat({90.0f, 0.0f, 0.0f});
    for (glm::vec3& v : turned->vertices) v = turn * (v * factor);
    for (glm::vec3& n : turned->normals) n = turn * n;
    turned->MarkChanged();
    return turned;
}

std::shared_ptr<engine::Mesh> UnitBox(glm::vec3 centre) {
    MeshBuilder b;
    b.Box(Place(centre), glm::vec3(1.0f));
    return b.Build("Bar");
}

GameObject* MakeRenderer(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                         std::vector<std::shared_ptr<engine::Material>> materials) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = std::move(materials);
    return go;
}

// One enemy ship. The hull ("Mesh") is modelled small and scaled up by its object, so that fragments,
// which take the ship's scale plus 5000 on each axis, come out the size of the hull they broke from.
GameObject* BuildShip(const std::string& name, std::shared_ptr<engine::Mesh> model, float modelRadius,
                      float shipScale, float hullRadius, bool plasma) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<game::EnemyFighterShip>();
    root->AddComponent<game::SinusoidalMovement>();
    // Everything below is in the ship's own units; the fleet scales the ship by shipScale.
    const float unit = hullRadius / shipScale;

    const float meshObjectScale = (shipScale + kFragmentScaleAddition) / shipScale;
    auto hull = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    hull->smoothness = 0.6f;
    // Lit at the vertices: the ships are small on screen, and per-pixel light costs a phone several times
    // as much for a look that is the same at that size.
    hull->vertexLighting = true;
    auto glow = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glow->emission = glm::vec3(1.8f);
    GameObject* mesh = MakeRenderer(
        "Mesh", root, TopTowardsFacing(model, unit / (modelRadius * meshObjectScale)), {hull, glow});
    mesh->transform()->localScale = glm::vec3(meshObjectScale);

    // The health bar floats above the hull: a dark back and the fill, whose x scale the ship sets.
    GameObject* bar = GameObject::Create("HealthBar", root->transform());
    bar->AddComponent<game::EnemyHealthScript>();
    bar->transform()->localPosition = {0.0f, unit * 1.2f, 0.0f};
    bar->transform()->localScale = {unit * 1.5f, unit * 0.2f, unit * 0.05f};
    auto back = std::make_shared<engine::Material>(engine::MaterialMode::Transparent, kBarBack);
    back->emission = glm::vec3(0.05f);
    MakeRenderer("Back", bar, UnitBox({0.0f, 0.0f, 0.0f}), {back})->transform()->localScale = {1.04f, 1.3f,
                                                                                               0.5f};
    auto fill = std::make_shared<engine::Material>(engine::MaterialMode::Unlit, kBarFill);
    GameObject* scaling = GameObject::Create(game::names::kScalingBar, bar->transform());
    scaling->transform()->localPosition = {-0.5f, 0.0f, 0.35f};
    MakeRenderer("Fill", scaling, UnitBox({0.5f, 0.0f, 0.0f}), {fill});

    // Two muzzles under the nose; each bolt is a copy of one, so they carry the bolt's look.
    ModelLook bolt = MakeEnemyBolt(kBattleModelDetail);
    auto* ship = root->GetComponent<game::EnemyFighterShip>();
    for (int side = 0; side < 2; ++side) {
        GameObject* muzzle = MakeRenderer("Laser" + std::to_string(side), root, bolt.mesh, bolt.materials);
        muzzle->transform()->localPosition = {(side == 0 ? 0.45f : -0.45f) * unit, -0.15f * unit,
                                              0.7f * unit};
        muzzle->transform()->localScale = {0.9f, 0.9f, 3.2f};
        ship->lasers.push_back(muzzle);
    }

    if (plasma) {
        GameObject* emitter = GameObject::Create("Plasma", root->transform());
        emitter->transform()->localPosition = {0.0f, -0.2f * unit, 0.8f * unit};
        emitter->AddComponent<game::EnemyPlasmaScript>();
        auto* line = emitter->AddComponent<engine::LineRenderer>();
        line->material = MakeEnemyPlasmaMaterial();
        line->startWidth = 2.4f;
        line->endWidth = 0.5f;
        line->SetPositionCount(2);
        line->SetEnabled(false);
    }
    return root;
}

GameObject* BuildExplosion() {
    GameObject* root = GameObject::Create("EnemyExplosion");
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->material = MakeExplosionParticleMaterial();
    // Bursts only: the fleet emits them; nothing flows on its own.
    particles->playOnAwake = false;
    particles->rateOverTime = 0.0f;
    particles->maxParticles = 400;
    particles->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    particles->startLifetime = {0.7f, 1.6f};
    // Sized for the hulls it breaks: a burst about twice a fighter's width.
    particles->startSpeed = {12.0f, 40.0f};
    particles->startSize = {3.2f, 8.0f};
    particles->spreadAngle = 180.0f;
    particles->drag = 1.6f;
    particles->startColor = {1.0f, 0.85f, 0.45f, 1.0f};
    particles->colorOverLifetime = {{0.0f, {1.0f, 1.0f, 0.9f, 1.0f}},
                                    {0.35f, {1.0f, 0.55f, 0.2f, 0.9f}},
                                    {1.0f, {0.6f, 0.1f, 0.05f, 0.0f}}};
    particles->sizeOverLifetime = {0.6f, 1.8f};
    // The flash: bright enough that the blink's eight dimming steps of 0.5 leave a glow before it goes out.
    auto* light = root->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {1.0f, 0.62f, 0.3f, 1.0f};
    light->intensity = 4.5f;
    light->range = 110.0f;
    return root;
}

}  // namespace

void RegisterEnemyTemplates(engine::Engine& engine) {
    engine::ResourceStore& store = engine.resources();
    for (int type = 1; type <= kFighterTypes; ++type) {
        const std::string name = "Fighter" + std::to_string(type);
        store.Register("Enemies/" + name, [name, type] {
            return BuildShip(name, MakeEnemyFighter(type, kBattleModelDetail), kShipModelRadius,
                             kFighterScale, kFighterHullRadius, type >= kFirstPlasmaFighter);
        });
    }
    for (int world = 1; world <= 2; ++world) {
        const std::string name = "Boss" + std::to_string(world);
        store.Register("Enemies/" + name, [name, world] {
            return BuildShip(name, MakeBossModel(world, kBattleModelDetail), kBossModelRadius, kBossScale,
                             kBossHullRadius, true);
        });
    }
    store.Register("Enemies/Explosions/EnemyExplosion", BuildExplosion);
}

}  // namespace content
