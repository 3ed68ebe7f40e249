#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/enemies/weapons/EnemyPlasmaScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

#include "tests/support/Headless.hpp"

namespace fleet_testing {

constexpr double kFrame = 1.0 / 60.0;

struct Hit {
    float power;
    bool noShake;
};

// Stands in for the battle controller on "Main Camera": it does nothing of its own and writes down what
// the fleet and the enemy fire tell it, with the game time.
class RecordingGame : public game::TheGame {
public:
    std::vector<float> created;
    std::vector<float> won;
    std::vector<Hit> hits;

    void Start() override {}
    void Update() override {}
    void EnemiesCreated() override { created.push_back(engine::Time::time()); }
    void WonRound() override { won.push_back(engine::Time::time()); }
    void PlayerGotHit(float power, bool noShake) override { hits.push_back({power, noShake}); }
};

// What the registered ship templates look like.
struct ShipShape {
    // Triangles of each sub-mesh of the hull.
    std::vector<int> subMeshTriangles{4};
    int muzzles = 2;
    bool plasma = false;
};

// A hull of separate triangles: the first vertex of triangle t sits at x = t, so a fragment shows which
// triangle it was cut from. Sub-mesh s keeps on counting from the triangles before it.
inline std::shared_ptr<engine::Mesh> TriangleMesh(const std::vector<int>& subMeshTriangles) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "hull";
    int triangle = 0;
    for (int count : subMeshTriangles) {
        std::vector<uint32_t> indices;
        for (int t = 0; t < count; ++t, ++triangle) {
            const auto base = uint32_t(mesh->vertices.size());
            const float x = float(triangle);
            mesh->vertices.insert(mesh->vertices.end(), {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}});
            mesh->normals.insert(mesh->normals.end(), 3, {0, 0, 1});
            mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0, 1}});
            indices.insert(indices.end(), {base, base + 1, base + 2});
        }
        mesh->subMeshes.push_back(std::move(indices));
    }
    return mesh;
}

// An enemy ship as the templates build it: the ship component and the sway on the root; the hull
// "Mesh"; "HealthBar" holding "ScalingBar"; the muzzles; optionally "Plasma" with its emitter and line.
inline engine::GameObject* BuildShip(const std::string& name, const ShipShape& shape) {
    using engine::GameObject;
    GameObject* root = GameObject::Create(name);
    auto* ship = root->AddComponent<game::EnemyFighterShip>();
    root->AddComponent<game::SinusoidalMovement>();

    GameObject* hull = GameObject::Create("Mesh", root->transform());
    auto* renderer = hull->AddComponent<engine::MeshRenderer>();
    renderer->mesh = TriangleMesh(shape.subMeshTriangles);
    for (size_t s = 0; s < shape.subMeshTriangles.size(); ++s) {
        auto material = std::make_shared<engine::Material>();
        material->name = "hull " + std::to_string(s);
        renderer->materials.push_back(material);
    }

    GameObject* bar = GameObject::Create("HealthBar", root->transform());
    GameObject::Create("ScalingBar", bar->transform());

    for (int m = 0; m < shape.muzzles; ++m) {
        GameObject* muzzle = GameObject::Create("Muzzle" + std::to_string(m), root->transform());
        muzzle->transform()->localPosition = {float(m) * 2.0f - 1.0f, 0.0f, -1.0f};
        ship->lasers.emplace_back(muzzle);
    }
    if (shape.plasma) {
        GameObject* plasma = GameObject::Create("Plasma", root->transform());
        plasma->transform()->localPosition = {0.0f, 0.5f, -2.0f};
        plasma->AddComponent<game::EnemyPlasmaScript>();
        plasma->AddComponent<engine::LineRenderer>()->SetEnabled(false);
    }
    return root;
}

// The battle scene as the fleet meets it: "Main Camera" with a recording controller, "PDO" with the
// profile and the catalogue, "Enemies" with the fleet, every ship template and the explosion template.
// The explosion plays a steady stream of long-lived sparks unless told otherwise, so a burst that is not
// left alone shows in its particle count.
class FleetFixture : public ::testing::Test {
protected:
    engine::Engine engine{testing_support::HeadlessOptions()};
    ShipShape shape;
    RecordingGame* game = nullptr;
    game::PDOScript* profile = nullptr;
    game::LevelsDOScript* catalogue = nullptr;
    game::EnemiesScript* fleet = nullptr;

    static constexpr glm::vec3 kCameraPosition{0.0f, 10.0f, -30.0f};
    static constexpr float kExplosionIntensity = 5.0f;

    FleetFixture() {
        using engine::GameObject;
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform()->localPosition = kCameraPosition;
        game = camera->AddComponent<RecordingGame>();
        GameObject* pdo = GameObject::Create("PDO");
        profile = pdo->AddComponent<game::PDOScript>();
        catalogue = pdo->AddComponent<game::LevelsDOScript>();
        fleet = GameObject::Create("Enemies")->AddComponent<game::EnemiesScript>();

        for (int type = 1; type <= 10; ++type) RegisterShip("Enemies/Fighter" + std::to_string(type));
        RegisterShip("Enemies/Boss1");
        RegisterShip("Enemies/Boss2");
        engine.resources().Register("Enemies/Explosions/EnemyExplosion", [] {
            GameObject* go = GameObject::Create("EnemyExplosion");
            auto* sparks = go->AddComponent<engine::ParticleSystem>();
            sparks->rateOverTime = 50.0f;
            sparks->startLifetime = {30.0f, 30.0f};
            sparks->maxParticles = 100000;
            go->AddComponent<engine::Light>()->intensity = kExplosionIntensity;
            return go;
        });
    }

    // The root is named after the last part of the path ("Fighter3", "Boss1").
    void RegisterShip(const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        engine.resources().Register(path, [this, name] { return BuildShip(name, shape); });
    }

    // Level 0 of the catalogue becomes these records.
    void SetLevel(std::vector<game::Enemy> enemies) { catalogue->enemies[0] = std::move(enemies); }

    static game::Enemy Fighter(float health = 50.0f, float power = 1.0f) {
        return game::Enemy(1, health, 1.5f, 1.5f, 1.0f, power);
    }

    game::EnemyFighterShip* Ship(size_t i) const {
        return fleet->enemyFighters.at(i)->GetComponent<game::EnemyFighterShip>();
    }

    std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* go : engine.activeScene().objects()) {
            if (go->name == name) found.push_back(go);
        }
        return found;
    }
};

}  // namespace fleet_testing
