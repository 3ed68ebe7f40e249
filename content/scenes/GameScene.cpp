#include "content/scenes/GameScene.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/ads/RewardedAdScript.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/main_game/AutoPlayer.hpp"
#include "game/main_game/BattleLooks.hpp"
#include "game/main_game/FirstBattleGuide.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/MoveHint.hpp"
#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/WeaponSlotVisualisation.hpp"
#include "game/player/weapons/LaserScript.hpp"
#include "game/visual_effects/BattleFeedback.hpp"
#include "game/visual_effects/CockpitLight.hpp"
#include "game/visual_effects/FleetLens.hpp"
#include "game/visual_effects/MeshSplitScript.hpp"
#include "game/visual_effects/PortraitLens.hpp"
#include "game/visual_effects/ShakeScript.hpp"

#include "content/Content.hpp"
#include "content/models/MeshBuilder.hpp"
#include "content/models/ShipModels.hpp"
#include "content/models/TileModels.hpp"
#include "content/models/WeaponModels.hpp"
#include "content/scenes/BattleStage.hpp"
#include "content/scenes/UiKit.hpp"
#include "content/templates/EnemyTemplates.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
namespace names = game::names;
using namespace ui;

// A button handler that calls a component if it still exists.
template <typename T>
std::function<void()> Call(T* target, void (T::*action)()) {
    return [ref = Ref<T>(target), action] {
        if (ref) (ref.get()->*action)();
    };
}

GameObject* MakeMeshObject(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                           std::vector<std::shared_ptr<engine::Material>> materials) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = std::move(materials);
    return go;
}

// The scene's key light, baked into a copy of a mesh's vertex colours for an unlit material: the big, far
// or half-hidden surfaces (the planets, the hull under the board) look lit for the price of unlit ones,
// which a phone's few cores feel on every pixel they cover.
constexpr glm::vec3 kSunEuler{40.0f, -25.0f, 0.0f};
std::shared_ptr<engine::Mesh> Baked(const std::shared_ptr<engine::Mesh>& mesh, float ambient,
                                    float strength) {
    auto baked = std::make_shared<engine::Mesh>(*mesh);
    if (baked->normals.size() != baked->vertices.size()) baked->RecalculateNormals();
    if (baked->colors.size() != baked->vertices.size())
        baked->colors.assign(baked->vertices.size(), glm::vec4(1.0f));
    const glm::vec3 toSun = -(engine::EulerToQuat(kSunEuler) * glm::vec3(0.0f, 0.0f, 1.0f));
    for (size_t i = 0; i < baked->vertices.size(); ++i) {
        const float light =
            ambient + strength * std::max(0.0f, glm::dot(glm::normalize(baked->normals[i]), toSun));
        baked->colors[i] = glm::vec4(glm::vec3(baked->colors[i]) * light, baked->colors[i].a);
    }
    baked->MarkChanged();
    return baked;
}

void SetLayer(GameObject* root, int layer) {
    root->layer = layer;
    for (engine::Transform* child : root->transform()->children()) SetLayer(child->gameObject(), layer);
}

// --- The player's ship ---------------------------------------------------------------------------------

// The backing and the fill of a HUD bar, found by name once made.
constexpr const char* kBarBack = "Back";
constexpr const char* kBarFill = "Fill";

// A bar of the HUD whose fill (the "ScalingBar") grows from the left by its x scale.
GameObject* MakeBar(GameObject* parent, const std::string& name, const ui::Place& place,
                    const glm::vec4& fill, const std::string& caption) {
    GameObject* bar = MakeGroup(parent, name, place);
    MakeImage(bar, kBarBack, {}, {0.02f, 0.04f, 0.08f, 0.8f}, place.size.y * 0.5f)->raycastTarget = false;
    engine::RectTransform::Of(bar->transform()->Find(kBarBack)->gameObject())->Stretch();
    GameObject* scaling = MakeGroup(bar, names::kScalingBar, {});
    auto* rect = engine::RectTransform::Of(scaling);
    rect->Stretch({6.0f, 6.0f}, {-6.0f, -6.0f});
    rect->pivot = {0.0f, 0.5f};
    engine::Image* fillImage = MakeImage(scaling, kBarFill, {}, fill, place.size.y * 0.5f - 6.0f);
    fillImage->raycastTarget = false;
    engine::RectTransform::Of(fillImage->gameObject())->Stretch();
    if (!caption.empty()) {
        MakeText(bar, "Caption", {{0.5f, 1.0f}, {0.0f, 26.0f}, {place.size.x, 40.0f}}, caption,
                 kSmallestFontSize, palette::kTextDim, engine::TextAnchor::MiddleCenter, true)
            ->raycastTarget = false;
    }
    return bar;
}

// The hull bar's ends stay this far from the screen's sides, clear of the slot bars.
constexpr float kHullBarInset = 255.0f;
// A slot bar's charge pips: enough for the weapon whose shot takes the most charges.
constexpr int kMostPips = 5;
constexpr float kPipSize = 18.0f;
constexpr float kPipPitch = 25.0f;

game::PlayerScript* BuildPlayerShip(GameObject* hud) {
    GameObject* ship = GameObject::Create(names::kPlayerShip);
    ship->transform()->localPosition = stage::kShipPosition;
    ship->transform()->SetLocalEulerAngles(stage::kShipEuler);
    ship->transform()->localScale = glm::vec3(stage::kShipScale);
    auto* player = ship->AddComponent<game::PlayerScript>();

    // The hull under the deck that carries the board.
    // Darker than the menu's ship, so the deck stays behind the tiles.
    auto hullMaterial =
        std::make_shared<engine::Material>(engine::MaterialMode::Unlit, glm::vec4{0.5f, 0.55f, 0.65f, 1.0f});
    auto glowMaterial = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glowMaterial->emission = glm::vec3(1.6f);
    // The hull is seen from a fixed side and mostly through the plate: baked light is enough.
    GameObject* hull = MakeMeshObject("Hull", ship, Baked(MakePlayerShip(kBattleModelDetail), 0.35f, 0.9f),
                                      {hullMaterial, glowMaterial});
    hull->transform()->localPosition = {0.0f, -0.35f, 1.4f};
    hull->transform()->localScale = glm::vec3(3.0f);

    // The board's plate, under the grid the board builds at (0, 1, 3.15), turned flat onto the deck.
    ModelLook plate = MakeGridPlate();
    // The plate covers half the screen; it needs no light of its own. It is drawn opaque, with the opaque
    // things, so every glow on the board (the selected tile's halo, a hit's flash) lands on top of it
    // whichever row it is in, and the hull under it costs nothing where it does not show.
    plate.materials.front()->mode = engine::MaterialMode::Unlit;
    plate.materials.front()->group = engine::DrawGroup::Plate;
    // While it is whole it shows a coarse lattice that looks the same for a sixteenth of the triangles;
    // the first tear swaps in the fine one.
    GameObject* gridQuad =
        MakeMeshObject(names::kGridQuad, ship, MakeGridPlate(kWholeGridPlateCells).mesh, plate.materials);
    gridQuad->transform()->localPosition = {0.0f, 0.84f, 1.75f};
    gridQuad->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    gridQuad->transform()->localScale = glm::vec3(0.4f);
    gridQuad->AddComponent<game::MeshSplitScript>()->tearable = plate.mesh;

    // The two standard lasers, a glowing nub each; their renderer's material draws their bolts.
    for (auto [name, at] : {std::pair{"LaserA", stage::kLaserA}, std::pair{"LaserB", stage::kLaserB}}) {
        MeshBuilder nub;
        nub.SetSmooth(true).Sphere(content::Place({0.0f, 0.0f, 0.0f}), 0.09f, 12);
        GameObject* laser = MakeMeshObject(name, ship, nub.Build(name), {MakeLaserBoltMaterial()});
        laser->transform()->localPosition = at;
        auto* line = laser->AddComponent<engine::LineRenderer>();
        line->material = MakeLaserBoltMaterial();
        laser->AddComponent<game::LaserScript>();
    }

    GameObject* cockpit = GameObject::Create(names::kCockpitLight, ship->transform());
    cockpit->transform()->localPosition = {0.0f, 1.6f, 0.2f};
    auto* light = cockpit->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {0.55f, 0.85f, 1.0f, 1.0f};
    light->intensity = 1.0f;
    light->range = 5.0f;
    cockpit->AddComponent<game::CockpitLight>();

    // The hull's health: a HUD bar that belongs to the ship.
    GameObject* healthCanvas = MakeCanvas(names::kPlayerHealthBar, 2);
    healthCanvas->transform()->SetParent(ship->transform(), false);
    GameObject* hullBar = MakeBar(healthCanvas, "Bar", {{0.5f, 0.5f}, {0.0f, 36.0f}, {560.0f, 40.0f}},
                                  {0.3f, 0.95f, 0.55f, 1.0f}, "HULL");
    // The hull bar spans the room the slot bars leave it, so a narrow (taller) screen keeps the three apart.
    auto* hullRect = engine::RectTransform::Of(hullBar);
    hullRect->anchorMin = {0.0f, 0.5f};
    hullRect->anchorMax = {1.0f, 0.5f};
    hullRect->sizeDelta = {-2.0f * kHullBarInset, 40.0f};
    // Its caption keeps to its left end and its number to its right, so a short bar keeps them apart.
    auto* hullCaption = hullBar->transform()->Find("Caption")->gameObject()->GetComponent<engine::Text>();
    hullCaption->alignment = engine::TextAnchor::MiddleLeft;
    SpanWidth(hullCaption->gameObject(), 0.0f);
    engine::RectTransform::Of(hullCaption->gameObject())->anchoredPosition.x = 10.0f;
    auto* health = healthCanvas->AddComponent<game::HealthBarScript>();
    health->healthText = MakeText(hullBar, "HullText", {{1.0f, 1.0f}, {-100.0f, 26.0f}, {200.0f, 40.0f}}, "",
                                  kSmallestFontSize, palette::kText, engine::TextAnchor::MiddleRight, true);
    health->healthText->raycastTarget = false;
    health->healthText->wrap = false;
    auto* warning = ship->AddComponent<game::HullWarning>();
    warning->CockpitLight = light;
    warning->HullFill = hullBar->transform()
                            ->Find(names::kScalingBar)
                            ->Find(kBarFill)
                            ->gameObject()
                            ->GetComponent<engine::Image>();

    for (int slot = 1; slot <= 2; ++slot) {
        GameObject* slotObject = GameObject::Create("WeaponSlot" + std::to_string(slot), ship->transform());
        auto* weaponSlot = slotObject->AddComponent<game::WeaponSlot>();
        weaponSlot->slotID = slot;
        weaponSlot->ProjectileLaunchPosition =
            stage::ShipPoint(slot == 1 ? stage::kSlot1Launch : stage::kSlot2Launch);
        // Slot 1 keeps to the screen's left edge, slot 2 to its right, whatever the screen's width.
        const float edge = slot == 1 ? 0.0f : 1.0f;
        const float inwards = slot == 1 ? 1.0f : -1.0f;
        const glm::vec4 tint = slot == 1 ? palette::kAccent : glm::vec4{0.95f, 0.45f, 1.0f, 1.0f};
        GameObject* bar = MakeBar(hud, "Slot" + std::to_string(slot) + "Bar",
                                  {{edge, 0.5f}, {inwards * 130.0f, 36.0f}, {200.0f, 32.0f}}, tint,
                                  "SLOT " + std::to_string(slot));
        auto* visualisation = bar->AddComponent<game::WeaponSlotVisualisation>();
        visualisation->slotID = slot;
        visualisation->weaponSlot = weaponSlot;
        visualisation->litPipColor = tint;
        visualisation->unlitPipColor = {tint.r, tint.g, tint.b, 0.22f};
        // The charge pips under the bar, from its outer end inwards.
        for (int pip = 0; pip < kMostPips; ++pip) {
            const float x = inwards * (kPipSize * 0.5f + float(pip) * kPipPitch);
            engine::Image* image = MakeImage(
                bar, "Pip" + std::to_string(pip + 1),
                {{edge, 0.0f}, {x, -kPipSize * 0.5f - 8.0f}, glm::vec2(kPipSize)}, tint, kPipSize * 0.5f);
            image->raycastTarget = false;
            visualisation->pips.emplace_back(image);
        }
        if (slot == 1) {
            player->weaponSlot1 = weaponSlot;
            player->slot1Visualisation = visualisation;
        } else {
            player->weaponSlot2 = weaponSlot;
            player->slot2Visualisation = visualisation;
        }
    }
    return player;
}

// --- Scenery -------------------------------------------------------------------------------------------

struct WorldLook {
    glm::vec4 planet;
    glm::vec4 glow;
    glm::vec3 at;
    float radius;
    bool ring;
};

GameObject* BuildDecoration(int world, const WorldLook& look) {
    GameObject* root = GameObject::Create("World" + std::to_string(world) + "Decorations");
    // Placed in the stage rig's space, so the scenery sits behind the fight as seen from the camera.
    root->transform()->localPosition = stage::kRigPosition;
    root->transform()->SetLocalEulerAngles({stage::kRigPitch, 0.0f, 0.0f});
    MeshBuilder planet;
    planet.SetColor(look.planet).SetSmooth(true).Sphere(content::Place({0.0f, 0.0f, 0.0f}), 1.0f, 32);
    if (look.ring) {
        planet.SetColor(look.glow * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))
            .Lathe(content::Place({0.0f, 0.0f, 0.0f}, glm::vec3(62.0f, 0.0f, 18.0f)),
                   {{1.45f, -0.01f}, {2.3f, -0.01f}, {2.3f, 0.01f}, {1.45f, 0.01f}, {1.45f, -0.01f}}, 48);
    }
    auto surface = std::make_shared<engine::Material>(engine::MaterialMode::Unlit);
    surface->emission = glm::vec3(look.glow) * 0.08f;
    GameObject* body = MakeMeshObject("Planet", root, Baked(planet.Build("Planet"), 0.12f, 1.0f), {surface});
    body->transform()->localPosition = look.at;
    body->transform()->localScale = glm::vec3(look.radius);
    // A rim of the clan's glow from a light behind the planet.
    GameObject* rim = GameObject::Create("RimLight", root->transform());
    rim->transform()->localPosition =
        look.at + glm::vec3(-look.radius * 0.9f, look.radius * 0.6f, look.radius * 1.4f);
    auto* light = rim->AddComponent<engine::Light>();
    light->color = look.glow;
    light->intensity = 2.0f;
    light->range = look.radius * 3.0f;
    SetLayer(root, stage::kSkyLayer);
    root->SetActive(false);
    return root;
}

// --- Screens -------------------------------------------------------------------------------------------

// The panels span the canvas's width less kPanelInset at each side (a phone's canvas may be only 943
// pixels wide), and what is on them keeps kPanelPadding inside them.
constexpr float kPanelInset = 28.0f;
constexpr float kPanelPadding = 50.0f;

GameObject* BuildWinPopup(game::TheGame* game) {
    GameObject* canvas = MakeCanvas("WinCanvas", 10);
    engine::Image* shade = MakeImage(canvas, "Shade", {}, palette::kShade);
    engine::RectTransform::Of(shade->gameObject())->Stretch();
    engine::RectTransform::Of(shade->gameObject())->ignoresSafeArea = true;
    GameObject* panel =
        MakePanel(canvas, "Panel", {{0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 1320.0f}})->gameObject();
    SpanWidth(panel, kPanelInset);
    MakeText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 110.0f}}, "VICTORY", 84,
             palette::kAmber, engine::TextAnchor::MiddleCenter, true);
    MakeImage(panel, "Rule", {{0.5f, 1.0f}, {0.0f, -180.0f}, {300.0f, 4.0f}}, palette::kAccent, 2.0f)
        ->raycastTarget = false;
    engine::Text* text = MakeText(panel, "WinText", {{0.5f, 1.0f}, {0.0f, -480.0f}, {800.0f, 560.0f}}, "", 44,
                                  palette::kText, engine::TextAnchor::UpperLeft);
    SpanWidth(text->gameObject(), kPanelPadding);
    text->lineSpacing = 1.15f;
    engine::Text* summary = MakeText(panel, "Summary", {{0.5f, 0.0f}, {0.0f, 385.0f}, {840.0f, 60.0f}}, "",
                                     34, palette::kTextDim);
    SpanWidth(summary->gameObject(), kPanelPadding);
    summary->raycastTarget = false;
    engine::Button* next =
        MakeButton(panel, game::AutoPlayer::kContinueButton, {{0.5f, 0.0f}, {0.0f, 270.0f}, {640.0f, 140.0f}},
                   "CONTINUE", ButtonStyle::Primary, Call(game, &game::TheGame::ContinueToNextRound));
    engine::Button* menu =
        MakeButton(panel, "MainMenuButton", {{0.5f, 0.0f}, {0.0f, 110.0f}, {480.0f, 110.0f}}, "MAIN MENU",
                   ButtonStyle::Secondary, Call(game, &game::TheGame::OpenMainMenu));
    auto* win = canvas->AddComponent<game::WinScript>();
    win->WinText = text;
    win->SummaryText = summary;
    win->Buttons = {next, menu};
    win->BackButton = next;
    return canvas;
}

GameObject* BuildGameOverScreen(game::RewardedAdScript* ad) {
    GameObject* canvas = MakeCanvas("GameOverCanvas", 10);
    auto* screen = canvas->AddComponent<game::GameOverScript>();
    engine::Image* shade = MakeImage(canvas, "Shade", {}, palette::kShade);
    engine::RectTransform::Of(shade->gameObject())->Stretch();
    engine::RectTransform::Of(shade->gameObject())->ignoresSafeArea = true;
    GameObject* panel =
        MakePanel(canvas, "Panel", {{0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 1160.0f}})->gameObject();
    SpanWidth(panel, kPanelInset);
    MakeText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -120.0f}, {860.0f, 110.0f}}, "HULL DESTROYED", 76,
             {1.0f, 0.55f, 0.3f, 1.0f}, engine::TextAnchor::MiddleCenter, true)
        ->wrap = false;
    engine::Text* subtitle =
        MakeText(panel, "Subtitle", {{0.5f, 1.0f}, {0.0f, -230.0f}, {820.0f, 110.0f}},
                 "Watch an advertisement to repair the hull and fight on.", 40, palette::kTextDim);
    SpanWidth(subtitle->gameObject(), kPanelPadding);
    engine::Button* reward = MakeButton(
        panel, "RewardButton", {{0.5f, 1.0f}, {0.0f, -400.0f}, {860.0f, 150.0f}}, "WATCH AD & CONTINUE",
        ButtonStyle::Primary, Call(ad, &game::RewardedAdScript::ShowRewardedAd));
    SpanWidth(reward->gameObject(), kPanelPadding);
    reward->gameObject()->GetComponentInChildren<engine::Text>()->fontSize = 50;
    MakeButton(panel, game::AutoPlayer::kRetryButton, {{0.5f, 0.0f}, {0.0f, 430.0f}, {560.0f, 120.0f}},
               "RETRY", ButtonStyle::Secondary, Call(screen, &game::GameOverScript::Retry));
    screen->BackButton =
        MakeButton(panel, "LevelSelectionButton", {{0.5f, 0.0f}, {0.0f, 280.0f}, {560.0f, 120.0f}}, "LEVELS",
                   ButtonStyle::Secondary, Call(screen, &game::GameOverScript::LoadLevelSelection));
    MakeButton(panel, "MainMenuButton", {{0.5f, 0.0f}, {0.0f, 130.0f}, {560.0f, 120.0f}}, "MAIN MENU",
               ButtonStyle::Secondary, Call(screen, &game::GameOverScript::LoadMainMenu));
    screen->RewardButton = reward->gameObject();
    screen->RewardedAdScript = ad;
    return canvas;
}

// The small "II" under the money label and the panel it opens; the panel hides until a pause.
void BuildPause(GameObject* hud, game::TheGame* game) {
    auto* pause = GameObject::Create("Pause")->AddComponent<game::PauseScript>();
    pause->theGame = game;
    pause->PauseButton = MakeButton(hud, "PauseButton", {{0.0f, 1.0f}, {100.0f, -205.0f}, {130.0f, 100.0f}},
                                    "II", ButtonStyle::Secondary, Call(pause, &game::PauseScript::Pause))
                             ->gameObject();
    GameObject* canvas = MakeCanvas("PauseCanvas", 20);
    engine::Image* shade = MakeImage(canvas, "Shade", {}, palette::kShade);
    engine::RectTransform::Of(shade->gameObject())->Stretch();
    engine::RectTransform::Of(shade->gameObject())->ignoresSafeArea = true;
    GameObject* panel =
        MakePanel(canvas, "Panel", {{0.5f, 0.5f}, {0.0f, 40.0f}, {820.0f, 700.0f}})->gameObject();
    SpanWidth(panel, kPanelInset + 60.0f);
    MakeText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -100.0f}, {700.0f, 100.0f}}, "PAUSED", 76, palette::kText,
             engine::TextAnchor::MiddleCenter, true);
    MakeText(panel, "Caption", {{0.5f, 1.0f}, {0.0f, -210.0f}, {720.0f, 100.0f}},
             "Leaving keeps the money collected; the level stays to be won.", 34, palette::kTextDim);
    MakeButton(panel, "ResumeButton", {{0.5f, 0.0f}, {0.0f, 270.0f}, {600.0f, 140.0f}}, "RESUME",
               ButtonStyle::Primary, Call(pause, &game::PauseScript::Resume));
    MakeButton(panel, "MainMenuButton", {{0.5f, 0.0f}, {0.0f, 110.0f}, {480.0f, 110.0f}}, "MAIN MENU",
               ButtonStyle::Secondary, Call(pause, &game::PauseScript::OpenMainMenu));
    canvas->SetActive(false);
    pause->PausePanel = canvas;
}

// --- The first battle's lesson and the idle hint ---------------------------------------------------------

// The guide's hand: one picture drawn here of a white glove with a cyan rim pointing up, its parts rounded
// rectangles (a distance field, so the edges stay smooth at any size). Its pivot is the fingertip.
GameObject* BuildGuideHand(GameObject* canvas) {
    constexpr glm::vec2 kSize{150.0f, 230.0f};
    // The picture is drawn at twice the canvas size, for a sharp edge on a 1080 pixel wide screen.
    constexpr int kDetail = 2;
    constexpr float kRim = 5.0f;
    struct Part {
        glm::vec2 centre;  // canvas pixels from the picture's upper left, y down
        glm::vec2 size;
        bool cuff;
    };
    constexpr Part kParts[] = {
        {{57.0f, 60.0f}, {46.0f, 108.0f}, false},  // pointing finger
        {{96.0f, 114.0f}, {36.0f, 62.0f}, false},  // folded fingers
        {{126.0f, 124.0f}, {34.0f, 58.0f}, false}, {{82.0f, 160.0f}, {124.0f, 100.0f}, false},  // palm
        {{24.0f, 148.0f}, {38.0f, 74.0f}, false},                                               // thumb
        {{84.0f, 214.0f}, {104.0f, 24.0f}, true},                                               // cuff
    };
    const int width = int(kSize.x) * kDetail, height = int(kSize.y) * kDetail;
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 is the picture's top.
            const glm::vec2 p{(float(x) + 0.5f) / kDetail, (float(y) + 0.5f) / kDetail};
            float glove = 1e9f, cuff = 1e9f;
            for (const Part& part : kParts) {
                const float radius = std::min(part.size.x, part.size.y) * (part.cuff ? 0.3f : 0.5f);
                const glm::vec2 q = glm::abs(p - part.centre) - part.size * 0.5f + radius;
                const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                (part.cuff ? cuff : glove) = std::min(part.cuff ? cuff : glove, d);
            }
            // White inside the glove, cyan in its rim and the cuff, a pixel of soft edge outside.
            const float outer = std::min(glove - kRim, cuff);
            const float white = std::clamp(0.5f - glove, 0.0f, 1.0f) * std::clamp(0.5f + cuff, 0.0f, 1.0f);
            const glm::vec3 colour = glm::mix(glm::vec3(palette::kAccent), glm::vec3(palette::kText), white);
            uint8_t* px = &picture->pixels[size_t(y * width + x) * 4];
            for (int i = 0; i < 3; ++i) px[i] = uint8_t(std::lround(255.0f * colour[i]));
            px[3] = uint8_t(std::lround(255.0f * std::clamp(0.5f - outer, 0.0f, 1.0f)));
        }
    }
    engine::Image* hand = MakeImage(canvas, "GuideHand", {{0.0f, 0.0f}, {}, kSize}, glm::vec4(1.0f));
    hand->texture = picture;
    hand->raycastTarget = false;
    engine::RectTransform::Of(hand->gameObject())->pivot = {0.38f, 1.0f};
    return hand->gameObject();
}

// The legend under the board: each tile's mark in its colour and what it does, on two lines, each centred.
GameObject* BuildTileLegend(GameObject* canvas) {
    struct Entry {
        const char* mark;
        glm::vec4 colour;
        const char* caption;
    };
    const std::vector<Entry> kLines[] = {
        {{"\u25c6", {1.0f, 0.36f, 0.36f, 1.0f}, "LASER fires"},
         {"\u2b22", palette::kAccent, ""},
         {"\u25a2", {0.95f, 0.45f, 1.0f, 1.0f}, "SLOT 1 / 2 charge weapons"}},
        {{"\u25cf", palette::kAmber, "COIN money"}, {"\u271a", {0.3f, 0.95f, 0.55f, 1.0f}, "CROSS repair"}},
    };
    // The smallest type the game shows, 12 px on the narrowest phone; the longer line is some 800 canvas
    // pixels, inside the narrowest phone's 943.
    constexpr int kFontSize = kSmallestFontSize;
    constexpr float kGap = 30.0f;
    constexpr float kLineHeight = 39.0f;
    constexpr float kPadding = 5.0f;
    constexpr float kHeight = 2.0f * kLineHeight + 2.0f * kPadding;
    // Clear of the window's bottom edge by a little more than its margin, and as low as that, so the board's
    // last row stays clear of it on a 9:16 screen.
    constexpr float kBottom = 26.0f;
    GameObject* legend =
        MakeGroup(canvas, "TileLegend", {{0.5f, 0.0f}, {0.0f, kBottom + kHeight * 0.5f}, {1000.0f, kHeight}});
    SpanWidth(legend);
    MakeImage(legend, "Back", {}, palette::kPanel, kLineHeight * 0.5f)->raycastTarget = false;
    engine::RectTransform::Of(legend->transform()->Find("Back")->gameObject())->Stretch();
    for (size_t line = 0; line < std::size(kLines); ++line) {
        const float y = kHeight * 0.5f - kPadding - kLineHeight * (float(line) + 0.5f);
        // Laid out from the left by the labels' own widths, then the whole line centred.
        std::vector<std::pair<engine::Text*, float>> placed;
        float x = 0.0f;
        auto add = [&](const std::string& text, const glm::vec4& colour, bool bold) {
            engine::Text* label = MakeText(legend, "Label", {{0.5f, 0.5f}, {0.0f, y}, {10.0f, kLineHeight}},
                                           text, kFontSize, colour, engine::TextAnchor::MiddleLeft, bold);
            label->wrap = false;
            label->raycastTarget = false;
            const float width = label->preferredSize().x;
            placed.emplace_back(label, x + width * 0.5f);
            engine::RectTransform::Of(label->gameObject())->sizeDelta.x = width;
            x += width;
        };
        for (const Entry& entry : kLines[line]) {
            add(entry.mark, entry.colour, true);
            x += 6.0f;
            if (*entry.caption) {
                add(entry.caption, palette::kTextDim, false);
                x += kGap;
            }
        }
        const float left = -(x - kGap) * 0.5f;
        for (auto [label, centre] : placed)
            engine::RectTransform::Of(label->gameObject())->anchoredPosition.x = left + centre;
    }
    return legend;
}

// The lesson's canvas, which the battle hides with the HUD under its panels.
engine::Canvas* BuildGuide() {
    GameObject* canvas = MakeCanvas("GuideCanvas", 2);
    auto* guide = GameObject::Create("FirstBattleGuide")->AddComponent<game::FirstBattleGuide>();
    guide->Legend = BuildTileLegend(canvas);
    guide->Hand = BuildGuideHand(canvas);
    engine::Text* tap = MakeText(canvas, "TapLabel", {{0.0f, 0.0f}, {}, {200.0f, 70.0f}}, "TAP", 52,
                                 palette::kText, engine::TextAnchor::MiddleCenter, true);
    tap->raycastTarget = false;
    guide->TapLabel = tap->gameObject();
    GameObject::Create("MoveHint")->AddComponent<game::MoveHint>();
    return canvas->GetComponent<engine::Canvas>();
}

// The fleet fills the room between the HUD's top row and the bars across the middle, at any screen shape.
// Half the perspective's growth of a ship swaying near is taken back, so the fleet fits with larger ships.
constexpr float kFleetFlatten = 0.5f;

void FrameTheFleet(GameObject* cameraObject) {
    auto* lens = cameraObject->AddComponent<game::FleetLens>();
    lens->fighterRadius = kFighterHullRadius;
    lens->loneRadius = kBossHullRadius;
    lens->shape.flatten = kFleetFlatten;
    for (const char* name : {names::kMoneyText, names::kXpText, "PauseButton", "ResetGridButton"})
        lens->RoomTop.emplace_back(GameObject::Find(name));
    GameObject* hull = GameObject::Find(names::kPlayerHealthBar);
    engine::Transform* hullBar = hull ? hull->transform()->Find("Bar") : nullptr;
    lens->RoomBottom = {GameObject::Find("Slot1Bar"), GameObject::Find("Slot2Bar"),
                        hullBar ? hullBar->gameObject() : nullptr};
}

// --- The scene -----------------------------------------------------------------------------------------

void BuildScene() {
    engine::RenderSettings::Current().ambientLight = {0.14f, 0.15f, 0.22f};

    // The sky camera draws the stars and the world's scenery; the battle camera draws the fight over it.
    GameObject* skyObject = GameObject::Create("GameCamera");
    skyObject->transform()->localPosition = stage::kCameraPosition;
    skyObject->transform()->SetLocalEulerAngles(stage::kCameraEuler);
    auto* sky = skyObject->AddComponent<engine::Camera>();
    sky->fieldOfView = stage::kCameraFieldOfView;
    sky->drawStarfield = true;
    sky->backgroundColor = {0.02f, 0.027f, 0.06f, 1.0f};
    sky->cullingMask = 1 << stage::kSkyLayer;
    sky->farClipPlane = 3000.0f;
    sky->depth = 0;
    skyObject->AddComponent<game::PortraitLens>()->fieldOfView = stage::kCameraFieldOfView;

    GameObject* cameraObject = GameObject::Create(names::kMainCamera);
    cameraObject->transform()->localPosition = stage::kCameraPosition;
    cameraObject->transform()->SetLocalEulerAngles(stage::kCameraEuler);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = stage::kCameraFieldOfView;
    camera->clearColor = false;
    camera->cullingMask = ~(1 << stage::kSkyLayer);
    camera->nearClipPlane = 0.2f;
    camera->depth = 1;
    cameraObject->AddComponent<game::PortraitLens>()->fieldOfView = stage::kCameraFieldOfView;
    auto* grid = cameraObject->AddComponent<game::GameGrid>();
    cameraObject->AddComponent<game::ShakeScript>();
    auto* game = cameraObject->AddComponent<game::TheGame>();
    game->GameCamera = skyObject;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(kSunEuler);
    auto* key = sun->AddComponent<engine::Light>();
    key->type = engine::LightType::Directional;
    key->color = {1.0f, 0.95f, 0.88f, 1.0f};
    key->intensity = 1.15f;

    GameObject::Create(names::kEnemies)->AddComponent<game::EnemiesScript>();

    // --- HUD.
    GameObject* hud = MakeCanvas("HUD", 1);
    MakeText(hud, names::kMoneyText, {{0.0f, 1.0f}, {230.0f, -80.0f}, {400.0f, 90.0f}}, "$ 0", 64,
             palette::kAmber, engine::TextAnchor::MiddleLeft, true)
        ->raycastTarget = false;
    MakeText(hud, names::kXpText, {{1.0f, 1.0f}, {-230.0f, -80.0f}, {400.0f, 90.0f}}, "XP 0", 44,
             palette::kTextDim, engine::TextAnchor::MiddleRight, true)
        ->raycastTarget = false;
    engine::Button* reset =
        MakeButton(hud, "ResetGridButton", {{1.0f, 1.0f}, {-110.0f, -210.0f}, {150.0f, 110.0f}}, "\u21bb",
                   ButtonStyle::Secondary, Call(grid, &game::GameGrid::RecreateGrid));
    engine::Text* recreate =
        MakeText(hud, "RecreateText", {{0.5f, 0.0f}, {0.0f, 480.0f}, {900.0f, 100.0f}}, "NEW BOARD INCOMING",
                 56, palette::kAccent, engine::TextAnchor::MiddleCenter, true);
    recreate->raycastTarget = false;
    grid->RecreateText = recreate->gameObject();
    reset->gameObject()->AddComponent<game::ResetButtonPulse>()->theGame = game;

    BuildPlayerShip(hud);
    // The battle's pops and damage numbers and the red edge of a hit: over the HUD, under the panels.
    // Money pops right of the money counter, repairs above the hull bar's right half.
    auto* feedback = MakeCanvas("BattleFeedback", 5)->AddComponent<game::BattleFeedback>();
    feedback->moneyOffset = {430.0f, -105.0f};
    feedback->repairOffset = {200.0f, 150.0f};

    // --- The worlds' scenery, one of which the battle shows.
    game->World1Decorations = BuildDecoration(
        1,
        {{0.95f, 0.45f, 0.25f, 1.0f}, {1.0f, 0.45f, 0.2f, 1.0f}, {-420.0f, 520.0f, 1400.0f}, 150.0f, true});
    game->World2Decorations = BuildDecoration(
        2,
        {{0.3f, 0.75f, 0.45f, 1.0f}, {0.35f, 1.0f, 0.55f, 1.0f}, {460.0f, 480.0f, 1500.0f}, 190.0f, false});
    game->World3Decorations = BuildDecoration(
        3, {{0.35f, 0.55f, 1.0f, 1.0f}, {0.4f, 0.85f, 1.0f, 1.0f}, {-380.0f, 600.0f, 1500.0f}, 140.0f, true});

    // --- Outcome screens and the advertisement.
    GameObject* adObject = GameObject::Create("RewardedAd");
    auto* ad = adObject->AddComponent<game::RewardedAdScript>(kRewardedAdUnitId);
    ad->theGame = game;
    game->WinCanvas = BuildWinPopup(game);
    game->GameOverCanvas = BuildGameOverScreen(ad);
    game->ResetGridButton = reset->gameObject();
    BuildPause(hud, game);
    FrameTheFleet(cameraObject);
    game->HudCanvases = {hud->GetComponent<engine::Canvas>(),
                         GameObject::Find(names::kPlayerHealthBar)->GetComponent<engine::Canvas>()};

    const auto& settings = engine::Engine::Current().options().settings;
    if (settings.count("autoplay")) GameObject::Create("AutoPlayer")->AddComponent<game::AutoPlayer>();
    // The autoplayer needs no lesson.
    if (!settings.count("autoplay")) game->HudCanvases.push_back(BuildGuide());
}

}  // namespace

void RegisterGameScene(engine::Engine& engine) { engine.RegisterScene("gamescene", BuildScene); }

}  // namespace content
