#include "content/templates/TileTemplates.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/grid/BgQuad.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/player/WeaponType.hpp"

#include "content/models/TileModels.hpp"

namespace content {

namespace {

using engine::GameObject;
using game::WeaponType;

// A tile's wobble: the axis of its own space it rocks about and how many degrees either way. A few
// degrees keep the board alive; a coin or a hexagon that turned further would go edge-on at phone size.
struct Wobble {
    glm::vec3 axis;
    float degrees;
};
// In the tile's face: the tile rocks like a compass needle and shows its whole outline all the time.
constexpr glm::vec3 kInFace{0.0f, 0.0f, 1.0f};
// About the tile's upright: the symmetric diamond and the coin turn a little, just enough to glint.
constexpr glm::vec3 kUpright{0.0f, 1.0f, 0.0f};

GameObject* MakeLookObject(const std::string& name, const ModelLook& look, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = look.mesh;
    renderer->materials = look.materials;
    return go;
}

// A look built on first use and shared by every copy after it: a board spawns hundreds of tiles in a
// battle, and building their meshes each time would cost more than the rest of the frame.
std::function<ModelLook()> BuiltOnce(std::function<ModelLook()> make) {
    auto cached = std::make_shared<std::optional<ModelLook>>();
    return [cached, make = std::move(make)] {
        if (!*cached) *cached = make();
        return **cached;
    };
}

// One tile: the root carries the kind, the wobble and the collider the battle's ray casts hit; "Item" is
// the visible part that wobbles and shrinks; "SelectionGlow" (hidden) is the halo of a selected tile.
GameObject* BuildTile(const std::string& name, int kind, Wobble wobble,
                      const std::function<ModelLook()>& look,
                      const std::function<ModelLook()>& selectionGlow) {
    GameObject* root = GameObject::Create(name);
    auto* tile = root->AddComponent<game::GridItemScript>();
    tile->ITEM_TYPE = kind;
    tile->WOBBLE_AXIS = wobble.axis;
    tile->WOBBLE_DEGREES = wobble.degrees;
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->size = {0.92f, 0.92f, 0.6f};
    MakeLookObject("Item", look(), root);
    GameObject* glow = MakeLookObject("SelectionGlow", selectionGlow(), root);
    glow->transform()->localPosition = {0.0f, 0.0f, 0.12f};
    glow->SetActive(false);
    return root;
}

struct SlotWeapon {
    const char* name;  // as in the template path
    WeaponType type;
};
constexpr SlotWeapon kSlotWeapons[] = {
    {"Missile", WeaponType::MISSILE},
    {"Orange", WeaponType::ORANGE_BEAM},
    {"Plasma", WeaponType::PLASMA_BEAM},
    {"Turret", WeaponType::TURRET},
};

constexpr const char* kItems = "PlayerShip/Grid/Items/";

}  // namespace

void RegisterTileTemplates(engine::Engine& engine) {
    engine::ResourceStore& store = engine.resources();
    auto glow = BuiltOnce(MakeSelectionGlow);
    auto tile = [&](const std::string& name, int kind, Wobble wobble, std::function<ModelLook()> make) {
        auto look = BuiltOnce(std::move(make));
        store.Register(kItems + name, [=] { return BuildTile(name, kind, wobble, look, glow); });
    };
    tile("TileRepair", 1, {kInFace, 6.0f}, MakeRepairTile);
    tile("TileLaser", 2, {kUpright, 8.0f}, MakeLaserTile);
    tile("TileMoney", 5, {kUpright, 8.0f}, MakeMoneyTile);
    tile("TileSpecialA", 6, {kInFace, 8.0f}, MakeSpecialATile);
    tile("TileSpecialB", 7, {kInFace, 6.0f}, MakeSpecialBTile);
    for (const SlotWeapon& weapon : kSlotWeapons) {
        for (int slot = 1; slot <= 2; ++slot) {
            const WeaponType type = weapon.type;
            tile(std::string("Tile") + weapon.name + "Slot" + std::to_string(slot), 2 + slot,
                 {kInFace, slot == 1 ? 5.0f : -5.0f}, [slot, type] { return MakeSlotTile(slot, type); });
        }
    }

    store.Register("PlayerShip/Grid/BgQuad", [quadLook = BuiltOnce(MakeBgQuad)] {
        GameObject* root = GameObject::Create("BgQuad");
        auto* quad = root->AddComponent<game::BgQuad>();
        ModelLook look = quadLook();
        // Each quad flashes on its own, so each has its own material.
        look.materials = {std::make_shared<engine::Material>(*look.materials.front())};
        quad->material = look.materials.front();
        // Behind the tile's centre, just above the plate.
        MakeLookObject("Quad", look, root)->transform()->localPosition = {0.0f, 0.0f, 0.28f};
        return root;
    });
}

}  // namespace content
