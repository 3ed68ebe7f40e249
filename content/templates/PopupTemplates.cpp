#include "content/templates/PopupTemplates.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/upgrade_screen/WeaponInfoPopup.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

#include "content/models/TileModels.hpp"
#include "content/scenes/UiKit.hpp"

namespace content {

namespace {

using engine::GameObject;
using game::WeaponType;
using namespace ui;

// The popup's face in canvas pixels. At the popup's full scale (4 x 2.8 world units) a canvas pixel is
// 0.004 units either way, so type stays square; the canvas maps its pixels onto the popup's unit square.
constexpr glm::vec2 kFace{1000.0f, 700.0f};
// The tile picture's place on the face, in canvas pixels from the lower left, and its size in world units
// at full scale.
constexpr glm::vec2 kTileAt{190.0f, 430.0f};
constexpr float kTileWorldSize = 1.15f;

constexpr WeaponType kTileWeapons[] = {WeaponType::MISSILE, WeaponType::RAILGUN, WeaponType::ORANGE_BEAM,
                                       WeaponType::PLASMA_BEAM, WeaponType::TURRET};

// A slot tile standing on the popup's face. Its holder undoes the popup's uneven full scale, so the tile
// can rock without shearing; the holder carries the name the popup looks for.
GameObject* MakeTilePicture(GameObject* popup, WeaponType weapon, int slot, const glm::vec3& fullScale) {
    const std::string name =
        std::string(game::WeaponInfoPopup::getTilePrefix(weapon)) + "Slot" + std::to_string(slot);
    GameObject* holder = GameObject::Create(name, popup->transform());
    holder->transform()->localPosition = {kTileAt.x / kFace.x - 0.5f, kTileAt.y / kFace.y - 0.5f, -0.09f};
    holder->transform()->localScale = 1.0f / fullScale;

    GameObject* tile = GameObject::Create("Item", holder->transform());
    tile->transform()->localScale = glm::vec3(kTileWorldSize / kTileModelSize);
    ModelLook look = MakeSlotTile(slot, weapon);
    auto* renderer = tile->AddComponent<engine::MeshRenderer>();
    renderer->mesh = look.mesh;
    renderer->materials = look.materials;
    // A slow rock shows the tile's depth while the text types.
    auto* rock = tile->AddComponent<game::SinusoidalRotation>();
    rock->origRotation = {-8.0f, 18.0f, 0.0f};
    rock->ROTATION_AMOUNT_X = 10.0f;
    rock->ROTATION_AMOUNT_Y = 22.0f;
    rock->ROTATION_AMOUNT_Z = 0.0f;
    rock->ROTATION_SPEED = 0.025f;
    return holder;
}

GameObject* BuildWeaponInfoPopup() {
    GameObject* root = GameObject::Create("WeaponInfoPopup");
    auto* popup = root->AddComponent<game::WeaponInfoPopup>();

    GameObject* face = GameObject::Create("PopupFace", root->transform());
    auto* canvas = face->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto* rect = engine::RectTransform::Of(face);
    rect->sizeDelta = kFace;
    face->transform()->localScale = {1.0f / kFace.x, 1.0f / kFace.y, 1.0f / kFace.x};

    engine::Image* panel = MakePanel(face, "Panel", {});
    engine::RectTransform::Of(panel->gameObject())->Stretch();
    // A world-space popup over the ship must never take a press meant for the screen's buttons.
    for (engine::Image* image : panel->gameObject()->GetComponentsInChildren<engine::Image>(true)) {
        image->raycastTarget = false;
    }
    const glm::vec2 fromCentre = kTileAt - kFace * 0.5f;
    MakeImage(face, "TileBacking", {{0.5f, 0.5f}, fromCentre, {300.0f, 300.0f}}, {0.02f, 0.04f, 0.09f, 0.9f},
              40.0f)
        ->raycastTarget = false;
    popup->tilesRequiredText =
        MakeText(face, "TilesRequiredText", {{0.5f, 0.5f}, {fromCentre.x, -190.0f}, {340.0f, 80.0f}}, "", 52,
                 palette::kAmber, engine::TextAnchor::MiddleCenter, true);
    MakeImage(face, "Divider", {{0.5f, 0.5f}, {-120.0f, 0.0f}, {4.0f, 560.0f}}, palette::kPanelEdge)
        ->raycastTarget = false;
    engine::Text* info = MakeText(face, "InfoText", {{0.5f, 0.5f}, {180.0f, 20.0f}, {560.0f, 260.0f}}, "", 50,
                                  palette::kText, engine::TextAnchor::UpperLeft);
    info->lineSpacing = 1.25f;
    popup->infoText = info;

    for (WeaponType weapon : kTileWeapons) {
        for (int slot = 1; slot <= 2; ++slot) {
            popup->weaponTiles.push_back(MakeTilePicture(root, weapon, slot, popup->popupFullScale));
        }
    }
    return root;
}

}  // namespace

void RegisterPopupTemplates(engine::Engine& engine) {
    engine.resources().Register("UpgradeScreen/WeaponInfoPopup", BuildWeaponInfoPopup);
}

}  // namespace content
