/*
 * Puts the battle's tiles, weapons, beams and an explosion in view at once, so their models and
 * materials can be looked at without playing. A board of 6 by 6 cells hangs under an empty ship
 * object, its first three rows at rest and its last three spinning. Weapons, lines and particles
 * stand beyond it at world positions. No input is handled; the movement set up here comes from
 * AutoRotateScript and the particle system.
 */
#include "content/scenes/ModelGalleryScene.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"

#include "game/Names.hpp"
#include "game/visual_effects/AutoRotateScript.hpp"

#include "content/models/TileModels.hpp"
#include "content/models/WeaponModels.hpp"

namespace content {

namespace {

using engine::GameObject;
using game::WeaponType;

// Where the battle puts the board: under the ship, turned flat, at 0.4 of its size.
const glm::vec3 kGridPosition{0.0f, 1.0f, 3.15f};
// A quarter turn about x lays the board flat: its rows then run along world z, and local z, used
// below for depth behind the tiles, points down.
const glm::vec3 kGridEuler{90.0f, 0.0f, 0.0f};
constexpr float kGridScale = 0.4f;

// Rows and columns count from 1. Columns 1 to 6 give x from 2.5 down to -2.5 and rows 1 to 6 give
// y from -1 to -6, so the board's middle is (0, -3.5), where the plate goes.
glm::vec3 cellPosition(int row, int column) { return {3.5f - float(column), -float(row), 0.0f}; }

// The position is local to the parent; with a null parent, as for the weapons, it is a world
// position.
GameObject* show(const std::string& name, const ModelLook& look, engine::Transform* parent,
                 glm::vec3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = position;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = look.mesh;
    r->materials = look.materials;
    return go;
}

void BuildModelGallery() {
    engine::RenderSettings::Current().ambientLight = {0.14f, 0.15f, 0.2f};

    GameObject* cameraObject = GameObject::Create(game::names::kMainCamera);
    cameraObject->transform()->localPosition = {0.0f, 4.6f, -1.1f};
    // Looks about 43 degrees down, which takes in the flat board and the models standing beyond
    // it.
    cameraObject->transform()->LookAt({0.0f, 1.0f, 2.7f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60.0f;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.02f, 0.027f, 0.06f, 1.0f};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({55.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.9f, 1.0f};
    light->intensity = 1.05f;

    // Left without a renderer and at the origin, so the grid's local position is also its world
    // position.
    GameObject* ship = GameObject::Create(game::names::kPlayerShip);
    GameObject* grid = GameObject::Create("Grid", ship->transform());
    grid->transform()->localPosition = kGridPosition;
    grid->transform()->SetLocalEulerAngles(kGridEuler);
    grid->transform()->localScale = glm::vec3(kGridScale);
    engine::Transform* cells = grid->transform();

    // Half a cell behind the tiles, so the spinning ones do not dip into it.
    show(game::names::kGridQuad, MakeGridPlate(), cells, {0.0f, -3.5f, 0.45f});

    using Maker = std::function<ModelLook()>;
    // The tables below pick looks by index, 5 being MissileSlot1 and 9 MissileSlot2, so an entry
    // inserted in the middle shifts every tile after it. The makers are called once per cell.
    const std::vector<std::pair<std::string, Maker>> looks = {
        {"Repair", MakeRepairTile},
        {"Laser", MakeLaserTile},
        {"Money", MakeMoneyTile},
        {"SpecialA", MakeSpecialATile},
        {"SpecialB", MakeSpecialBTile},
        {"MissileSlot1", [] { return MakeSlotTile(1, WeaponType::MISSILE); }},
        {"PlasmaSlot1", [] { return MakeSlotTile(1, WeaponType::PLASMA_BEAM); }},
        {"OrangeSlot1", [] { return MakeSlotTile(1, WeaponType::ORANGE_BEAM); }},
        {"TurretSlot1", [] { return MakeSlotTile(1, WeaponType::TURRET); }},
        {"MissileSlot2", [] { return MakeSlotTile(2, WeaponType::MISSILE); }},
        {"PlasmaSlot2", [] { return MakeSlotTile(2, WeaponType::PLASMA_BEAM); }},
        {"OrangeSlot2", [] { return MakeSlotTile(2, WeaponType::ORANGE_BEAM); }},
        {"TurretSlot2", [] { return MakeSlotTile(2, WeaponType::TURRET); }},
    };
    // Rows 1 to 3: every look once, at rest, then a repair, laser, money, missile slot 1 and 2 to fill.
    // Rows 4 to 6: a board as play shows it, everything spinning.
    const int restingOrder[18] = {0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 1, 2, 9, 10, 11, 12, 5, 9};
    const int playingOrder[18] = {1, 0, 5, 2, 9, 1, 2, 9, 1, 3, 0, 5, 5, 1, 0, 9, 4, 2};
    // Five spins against six columns: the tile one row down has k + 6 and so takes the next spin,
    // which keeps neighbours in a column from turning alike.
    const glm::vec3 spins[5] = {{0, 2, 0}, {1.5f, 1, 0}, {0, 0, 2.5f}, {2, 0, 1}, {0.5f, 1.5f, 1.5f}};
    for (int k = 0; k < 36; ++k) {
        // For k = 20 this gives row 1 + 20 / 6 = 4 and column 1 + 20 % 6 = 3; playingOrder[2] is
        // 5, a MissileSlot1, turning with spins[0].
        int row = 1 + k / 6, column = 1 + k % 6;
        bool playing = k >= 18;
        int index = playing ? playingOrder[k - 18] : restingOrder[k];
        const auto& [name, make] = looks[size_t(index)];
        GameObject* tile = GameObject::Create(
            "(" + std::to_string(row) + ", " + std::to_string(column) + ") " + name, cells);
        tile->transform()->localPosition = cellPosition(row, column);
        // The model is a child, so its spin leaves the tile object that marks the cell unturned.
        GameObject* item = show("Item", make(), tile->transform(), glm::vec3(0.0f));
        if (playing) item->AddComponent<game::AutoRotateScript>()->ROTATION_SPEED = spins[k % 5];
    }

    // A selected tile and two cells of a hit flashing behind their tiles.
    show("Selected", MakeSelectionGlow(), cells, cellPosition(4, 3) + glm::vec3(0, 0, 0.3f));
    // A depth of 0.4 lies between the selection glow at 0.3 and the plate at 0.45; any deeper than
    // the plate and it would be hidden. Full alpha is set by hand, as nothing here animates the
    // flash.
    for (int column : {5, 6}) {
        ModelLook flash = MakeBgQuad();
        flash.materials[0]->color.a = 1.0f;
        show("BgQuad", flash, cells, cellPosition(6, column) + glm::vec3(0, 0, 0.4f));
    }

    // The weapons and the enemy bolt in a row above the board, turned to show their sides.
    const WeaponType weapons[5] = {WeaponType::MISSILE, WeaponType::RAILGUN, WeaponType::ORANGE_BEAM,
                                   WeaponType::PLASMA_BEAM, WeaponType::TURRET};
    // Index 5 is the enemy bolt, and the test i < 5 keeps weapons[i] in bounds. x runs from -1.5
    // to 1.5, which centres the row.
    for (int i = 0; i < 6; ++i) {
        ModelLook look = i < 5 ? MakeWeaponModel(weapons[i]) : MakeEnemyBolt();
        GameObject* model = show(i < 5 ? look.mesh->name : "EnemyBolt", look, nullptr,
                                 {-1.5f + 0.6f * float(i), 1.45f, 4.0f});
        model->transform()->localScale = glm::vec3(0.5f);
        model->transform()->SetEulerAngles({-20.0f, 70.0f, 0.0f});
    }

    // The lines, one above the other, as the beams and bolts cross the sky.
    const std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> lines = {
        {"LaserBolt", MakeLaserBoltMaterial()},
        {"OrangeBeam", MakeOrangeBeamMaterial()},
        {"PlasmaBeam", MakePlasmaBeamMaterial()},
        {"Tracer", MakeTracerMaterial()},
        {"EnemyPlasma", MakeEnemyPlasmaMaterial()}};
    for (size_t i = 0; i < lines.size(); ++i) {
        GameObject* go = GameObject::Create(lines[i].first);
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->material = lines[i].second;
        float y = 1.95f + 0.22f * float(i);
        line->SetPositions({{-1.7f, y, 4.8f}, {0.4f, y + 0.15f, 4.8f}});
        // Index 3 is the tracer, the one thin line; reordering the list means changing this number
        // too.
        line->SetWidth(i == 3 ? 0.06f : 0.16f);
    }

    GameObject* burst = GameObject::Create("Explosion");
    burst->transform()->localPosition = {1.2f, 2.3f, 4.8f};
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->material = MakeExplosionParticleMaterial();
    particles->spreadAngle = 180.0f;
    // With lives of 0.4 to 0.9 seconds, 60 a second keeps between 24 and 54 particles alive once
    // it is running.
    particles->rateOverTime = 60.0f;
    particles->startLifetime = {0.4f, 0.9f};
    particles->startSpeed = {0.5f, 1.4f};
    particles->startSize = {0.12f, 0.3f};
    // Alpha reaches zero at the end of life, so particles fade out and do not pop.
    particles->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1.0f, 0.3f, 0.1f, 0.0f}}};
}

}  // namespace

void RegisterModelGalleryScene(engine::Engine& engine) {
    engine.RegisterScene("modelgallery", BuildModelGallery);
}

}  // namespace content
