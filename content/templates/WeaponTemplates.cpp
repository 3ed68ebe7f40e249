#include "content/templates/WeaponTemplates.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/player/weapons/MissileScript.hpp"
#include "game/player/weapons/OrangeBeamScript.hpp"
#include "game/player/weapons/PlasmaScript.hpp"
#include "game/player/weapons/RailgunScript.hpp"
#include "game/player/weapons/TurretScript.hpp"

#include "content/models/WeaponModels.hpp"
#include "content/scenes/BattleStage.hpp"

namespace content {

namespace {

using engine::GameObject;
using game::WeaponType;

// A slot's weapon object that only holds the weapon (the beams, the missile launcher) waits out of sight.
constexpr glm::vec3 kOutOfSight{0.0f, -60.0f, 0.0f};
constexpr float kMissileSize = 1.8f;
constexpr float kSlugSize = 1.6f;

GameObject* WithModel(GameObject* go, WeaponType type, float size) {
    ModelLook look = MakeWeaponModel(type, kBattleModelDetail);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = look.mesh;
    renderer->materials = look.materials;
    go->transform()->localScale = glm::vec3(size);
    return go;
}

// A beam is a line from the slot to its enemy: narrow at the ship, wide enough far away to stay visible.
engine::LineRenderer* WithBeam(GameObject* go, std::shared_ptr<engine::Material> material) {
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->material = std::move(material);
    line->startWidth = 0.18f;
    line->endWidth = 2.2f;
    line->SetPositionCount(2);
    line->SetEnabled(false);
    return line;
}

}  // namespace

void RegisterWeaponTemplates(engine::Engine& engine) {
    engine::ResourceStore& store = engine.resources();
    store.Register("PlayerShip/Weapons/Missile", [] {
        GameObject* go = GameObject::Create("Missile");
        go->AddComponent<game::MissileScript>();
        WithModel(go, WeaponType::MISSILE, kMissileSize);
        go->transform()->localPosition = kOutOfSight;
        return go;
    });
    store.Register("PlayerShip/Weapons/Railgun", [] {
        // The railgun is its slug, resting on the right flank until it fires.
        GameObject* go = GameObject::Create("Railgun");
        go->AddComponent<game::RailgunScript>();
        WithModel(go, WeaponType::RAILGUN, kSlugSize);
        go->transform()->localPosition = stage::ShipPoint(stage::kSlot1Launch);
        go->transform()->SetRotation(engine::EulerToQuat(stage::kShipEuler));
        return go;
    });
    store.Register("PlayerShip/Weapons/OrangeBeam", [] {
        GameObject* go = GameObject::Create("OrangeBeam");
        go->AddComponent<game::OrangeBeamScript>();
        WithBeam(go, MakeOrangeBeamMaterial());
        go->transform()->localPosition = kOutOfSight;
        return go;
    });
    store.Register("PlayerShip/Weapons/Plasma", [] {
        GameObject* go = GameObject::Create("Plasma");
        go->AddComponent<game::PlasmaScript>();
        WithBeam(go, MakePlasmaBeamMaterial());
        go->transform()->localPosition = kOutOfSight;
        return go;
    });
    store.Register("PlayerShip/Weapons/Turret", [] {
        // The turret's own material colours its tracers.
        GameObject* go = GameObject::Create("Turret");
        go->AddComponent<game::TurretScript>();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MakeTracerMaterial());
        go->transform()->localPosition = kOutOfSight;
        return go;
    });
}

}  // namespace content
