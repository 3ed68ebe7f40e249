#include "content/scenes/MainMenuScene.hpp"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_menu/BossModel.hpp"
#include "game/main_menu/BossSelection.hpp"
#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/AutoRotateScript.hpp"

#include "content/models/BossModels.hpp"
#include "content/models/ShipModels.hpp"
#include "content/scenes/UiKit.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
namespace names = game::names;
using game::MainMenuScript;
using namespace ui;

// The bosses of the world scroller pose far from the menu, on a layer only their own cameras see.
constexpr int kStudioLayer = 10;
const glm::vec3 kStudioOrigin{1000.0f, 0.0f, 0.0f};
// All bosses share one layer, so distance alone keeps a neighbour out of a boss's picture.
// Standing 40 units aside and 4.6 ahead, it lies about 83 degrees off the camera's axis, while a
// 38 degree view reaches only 19.
constexpr float kStudioSpacing = 40.0f;
// Square, like the 576 unit image that shows it, so the boss is not stretched.
constexpr int kPictureSize = 640;
// The dimming over a locked world's picture, found by name once made.
constexpr const char* kVeil = "Veil";

// The settings toggles: three in a row across the canvas's width, each with a round lamp at its left.
constexpr float kToggleHeight = 96.0f;
constexpr float kToggleGap = 20.0f;
constexpr float kLampSize = 24.0f;
constexpr float kLampInset = 28.0f;
constexpr float kLabelInset = 46.0f;
// The world entries lie this much further apart on screen than the scroller's steps, so the entries beside
// the one on show wait wholly off the screen, however wide the canvas, and slide in from the side.
constexpr float kEntrySpread = 1.3f;
constexpr glm::vec4 kLampOff{0.08f, 0.09f, 0.12f, 1.0f};

// A button handler that calls the menu if it still exists.
std::function<void()> Call(MainMenuScript* menu, void (MainMenuScript::*action)()) {
    // A captured raw pointer would dangle once the menu is destroyed, so the Ref is tested at each
    // press instead. Only methods without arguments or result fit this helper.
    return [menu = Ref<MainMenuScript>(menu), action] {
        if (menu) (menu.get()->*action)();
    };
}

// Shared by the bosses and the menu ship; callers set layer, rotation and scale on the object it
// returns.
GameObject* MakeModel(const std::string& name, std::shared_ptr<engine::Mesh> mesh, const glm::vec3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = at;
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    auto hull = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    hull->smoothness = 0.55f;
    auto glow = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glow->emission = glm::vec3(1.6f);
    // The order counts: hull first, additive glow second, so a mesh passed in must order its parts
    // the same way. Both materials are new on each call, so changing one model's look leaves the
    // others alone.
    renderer->materials = {hull, glow};
    return go;
}

// One boss on its turntable, with its own camera drawing into the picture the scroller shows.
std::shared_ptr<engine::RenderTexture> MakeBossPicture(int world) {
    // Worlds count from 1: world 1 stands at the studio's origin and world 3 at x = 1000 + 40 * 2
    // = 1080.
    glm::vec3 at = kStudioOrigin + glm::vec3(kStudioSpacing * float(world - 1), 0.0f, 0.0f);
    GameObject* boss = MakeModel("Boss" + std::to_string(world), MakeBossModel(world), at);
    // Without this the boss would be missing from its own picture, since the camera below masks
    // out the other layers.
    boss->layer = kStudioLayer;
    // Nose towards the camera, turned a little so the picture has depth.
    boss->transform()->SetEulerAngles({-12.0f, 200.0f, 0.0f});
    boss->AddComponent<game::AutoRotateScript>()->ROTATION_SPEED = {0.0f, 0.35f, 0.0f};

    GameObject* light = GameObject::Create("BossLight" + std::to_string(world));
    // On the camera's side of the boss and about 4.4 units from it. The range of 9 covers this
    // boss and ends far short of the next one, 40 units along.
    light->transform()->localPosition = at + glm::vec3(-2.0f, 2.5f, -3.0f);
    auto* point = light->AddComponent<engine::Light>();
    point->type = engine::LightType::Point;
    point->color = ClanGlowColor(world);
    point->intensity = 6.0f;
    point->range = 9.0f;

    auto picture = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize);
    GameObject* cameraObject = GameObject::Create("BossCamera" + std::to_string(world));
    cameraObject->transform()->localPosition = at + glm::vec3(0.0f, 1.1f, -4.6f);
    // The position has to be set first, because LookAt works out the rotation from where the
    // camera stands.
    cameraObject->transform()->LookAt(at);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 38.0f;
    camera->cullingMask = 1 << kStudioLayer;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.02f, 0.03f, 0.07f, 1.0f};
    // With a target the camera draws into the texture and not to the screen. Camera and scroller
    // image share ownership of it, so neither has to outlive the other.
    camera->targetTexture = picture;
    return picture;
}

void BuildScene() {
    // The profile outlives the menu: it is made the first time only.
    game::PDOScript::FindOrCreatePDO("the main menu");

    GameObject* cameraObject = GameObject::Create(names::kMainCamera);
    cameraObject->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1.0f};
    camera->cullingMask = ~(1 << kStudioLayer);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({35.0f, -30.0f, 0.0f});
    auto* key = sun->AddComponent<engine::Light>();
    key->type = engine::LightType::Directional;
    key->color = {1.0f, 0.95f, 0.88f, 1.0f};
    key->intensity = 1.2f;

    // The player's ship turns slowly between the logo and the buttons.
    GameObject* ship = MakeModel("MenuShip", MakePlayerShip(), {0.0f, -0.2f, 0.0f});
    ship->transform()->localScale = glm::vec3(2.4f);
    ship->transform()->SetEulerAngles({-20.0f, 150.0f, 0.0f});
    ship->AddComponent<game::AutoRotateScript>()->ROTATION_SPEED = {0.0f, 0.25f, 0.0f};
    GameObject* engineGlow = GameObject::Create("MenuShipGlow");
    engineGlow->transform()->localPosition = {0.0f, -0.8f, 2.5f};
    auto* glow = engineGlow->AddComponent<engine::Light>();
    glow->color = palette::kAccent;
    glow->intensity = 4.0f;
    glow->range = 6.0f;

    GameObject* menuObject = GameObject::Create("MainMenu");
    auto* menu = menuObject->AddComponent<MainMenuScript>();

    // --- Main canvas: logo, buttons, statistics popup.
    GameObject* mainCanvas = MakeCanvas("MainCanvas");
    GameObject* logo = MakeGroup(mainCanvas, "Logo", {{0.5f, 1.0f}, {0.0f, -360.0f}, {1000.0f, 320.0f}});
    // A phone's canvas can be as narrow as 943 pixels: the title keeps a margin on either side there.
    MakeText(logo, "Title", {{0.5f, 0.5f}, {0.0f, 40.0f}, {1000.0f, 180.0f}}, "STARBOARD", 116,
             palette::kText, engine::TextAnchor::MiddleCenter, true)
        ->wrap = false;
    MakeImage(logo, "Rule", {{0.5f, 0.5f}, {0.0f, -62.0f}, {460.0f, 6.0f}}, palette::kAccent, 3.0f)
        ->raycastTarget = false;
    MakeText(logo, "Tagline", {{0.5f, 0.5f}, {0.0f, -120.0f}, {1000.0f, 60.0f}},
             "MATCH  \u00b7  FIRE  \u00b7  SURVIVE", 38, palette::kAmber);
    engine::Text* saveWarning =
        MakeText(logo, "SaveWarning", {{0.5f, 0.5f}, {0.0f, -185.0f}, {1000.0f, 50.0f}}, "",
                 kSmallestFontSize, palette::kTextDim);
    saveWarning->raycastTarget = false;
    // A long problem wraps inside the canvas's width, not past a narrow phone's sides.
    SpanWidth(logo, 0.0f);
    SpanWidth(saveWarning->gameObject());
    saveWarning->gameObject()->SetActive(false);

    GameObject* buttons =
        MakeGroup(mainCanvas, "MainButtons", {{0.5f, 0.0f}, {0.0f, 400.0f}, {700.0f, 520.0f}});
    SpanWidth(buttons);
    MakeButton(buttons, "PlayButton", {{0.5f, 0.5f}, {0.0f, 155.0f}, {640.0f, 150.0f}}, "PLAY",
               ButtonStyle::Primary, Call(menu, &MainMenuScript::ShowWorldSelectionCanvas));
    MakeButton(buttons, "StatisticsButton", {{0.5f, 0.5f}, {0.0f, -25.0f}, {640.0f, 126.0f}}, "STATISTICS",
               ButtonStyle::Secondary, Call(menu, &MainMenuScript::ShowStatistics));
    // The three settings, small, in a row under the statistics; each label says the setting's state and
    // the face and its lamp show it (lit cyan when on, grey when off).
    menu->toggleOnLook = {.face = palette::kAccentDark, .ink = palette::kText, .lamp = palette::kAccent};
    menu->toggleOffLook = {.face = palette::kLocked, .ink = palette::kTextDim, .lamp = kLampOff};
    auto makeToggle = [buttons](const char* name, int column, const char* label,
                                std::function<void()> onClick) {
        engine::Button* button =
            MakeButton(buttons, name, {{0.5f, 0.5f}, {0.0f, -165.0f}, {300.0f, kToggleHeight}}, label,
                       ButtonStyle::Secondary, std::move(onClick));
        GameObject* face = button->gameObject();
        PlaceInColumn(face, column, 3, kToggleGap);
        MakeImage(face, MainMenuScript::kToggleLamp, {{0.0f, 0.5f}, {kLampInset, 0.0f}, glm::vec2(kLampSize)},
                  palette::kAccent, kLampSize * 0.5f)
            ->raycastTarget = false;
        // The label keeps clear of the lamp on its left.
        GameObject* labelObject = face->transform()->Find(names::kLabel)->gameObject();
        engine::RectTransform::Of(labelObject)->Stretch({kLabelInset, 0.0f}, {-6.0f, 0.0f});
        engine::Text* text = labelObject->GetComponent<engine::Text>();
        text->fontSize = kSmallestFontSize;
        return text;
    };
    menu->MusicButtonText =
        makeToggle("MusicButton", 0, "MUSIC ON", Call(menu, &MainMenuScript::ToggleMusic));
    menu->SoundButtonText =
        makeToggle("SoundButton", 1, "SOUND ON", Call(menu, &MainMenuScript::ToggleSound));
    menu->HintsButtonText =
        makeToggle("HintsButton", 2, "HINTS ON", Call(menu, &MainMenuScript::ToggleHints));

    GameObject* popup = MakeFullGroup(mainCanvas, "StatisticsPopup");
    // Its shade dims the whole screen, notch and all; the panel sits in the middle, clear of both.
    engine::RectTransform::Of(popup)->ignoresSafeArea = true;
    engine::Image* shade = MakeImage(popup, "Shade", {}, palette::kShade);
    engine::RectTransform::Of(shade->gameObject())->Stretch();
    // Top to bottom: the title, the figures, the line saying what EXPORT or IMPORT did, those two buttons
    // and CLOSE.
    GameObject* panel =
        MakePanel(popup, "Panel", {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1300.0f}})->gameObject();
    SpanWidth(panel);
    MakeText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 100.0f}}, "STATISTICS", 66,
             palette::kAccent, engine::TextAnchor::MiddleCenter, true);
    MakeImage(panel, "Rule", {{0.5f, 1.0f}, {0.0f, -175.0f}, {300.0f, 4.0f}}, palette::kAccent, 2.0f)
        ->raycastTarget = false;
    engine::Text* captions =
        MakeText(panel, "CaptionsText", {{0.5f, 1.0f}, {-120.0f, -460.0f}, {560.0f, 480.0f}},
                 "Money collected\nEnemies destroyed\nSeconds in game\n\nExperience", 46, palette::kTextDim,
                 engine::TextAnchor::MiddleLeft);
    captions->lineSpacing = 1.35f;
    engine::Text* values = MakeText(panel, "ValuesText", {{0.5f, 1.0f}, {250.0f, -460.0f}, {260.0f, 480.0f}},
                                    "", 46, palette::kText, engine::TextAnchor::MiddleRight, true);
    values->lineSpacing = 1.35f;
    values->wrap = false;
    // A desktop export's whole path goes on this line: it wraps, inside a word where it must.
    engine::Text* backupStatus =
        MakeText(panel, "BackupStatus", {{0.5f, 0.0f}, {0.0f, 485.0f}, {800.0f, 190.0f}}, "",
                 kSmallestFontSize, palette::kAmber);
    backupStatus->raycastTarget = false;
    SpanWidth(backupStatus->gameObject(), 40.0f);
    for (auto [name, label, column, action] :
         {std::tuple{"ExportButton", "EXPORT", 0, &MainMenuScript::ExportProfile},
          std::tuple{"ImportButton", "IMPORT", 1, &MainMenuScript::ImportProfile}}) {
        engine::Button* button = MakeButton(panel, name, {{0.5f, 0.0f}, {0.0f, 310.0f}, {380.0f, 120.0f}},
                                            label, ButtonStyle::Secondary, Call(menu, action));
        PlaceInColumn(button->gameObject(), column, 2, 30.0f, 60.0f);
    }
    MakeButton(panel, "CloseButton", {{0.5f, 0.0f}, {0.0f, 130.0f}, {420.0f, 120.0f}}, "CLOSE",
               ButtonStyle::Secondary, Call(menu, &MainMenuScript::CloseStatistics));

    // Only a browser tab on a touch screen shows it (the menu asks the device): in the top right corner,
    // clear of the title.
    GameObject* fullScreen =
        MakeButton(mainCanvas, "FullScreenButton",
                   {{1.0f, 1.0f}, {-kSideInset - 150.0f, -90.0f}, {300.0f, 96.0f}}, "FULL SCREEN",
                   ButtonStyle::Secondary, Call(menu, &MainMenuScript::EnterFullScreen))
            ->gameObject();
    fullScreen->transform()->Find(names::kLabel)->gameObject()->GetComponent<engine::Text>()->fontSize =
        kSmallestFontSize;
    fullScreen->SetActive(false);

    // --- World selection: the scroller of worlds and its buttons.
    GameObject* worldCanvas = MakeCanvas("WorldSelectionCanvas");
    MakeText(worldCanvas, "Title", {{0.5f, 1.0f}, {0.0f, -210.0f}, {1000.0f, 100.0f}}, "CHOOSE A WORLD", 66,
             palette::kText, engine::TextAnchor::MiddleCenter, true);
    MakeImage(worldCanvas, "Rule", {{0.5f, 1.0f}, {0.0f, -275.0f}, {300.0f, 4.0f}}, palette::kAccent, 2.0f)
        ->raycastTarget = false;

    // The scroller slides by whole entries in its frame's space; the frame spreads those steps out on
    // screen and each entry undoes the spread, so it keeps its own size.
    GameObject* frame = MakeGroup(worldCanvas, "ScrollerFrame",
                                  {{0.5f, 0.5f}, {0.0f, 90.0f}, {MainMenuScript::kEntryWidth, 960.0f}});
    frame->transform()->localScale = {kEntrySpread, kEntrySpread, 1.0f};
    GameObject* scroller =
        MakeGroup(frame, "BossScroller", {{0.5f, 0.5f}, {0.0f, 0.0f}, {MainMenuScript::kEntryWidth, 960.0f}});
    auto* selection = scroller->AddComponent<game::BossSelection>();
    for (int i = 0; i < 4; ++i) {
        int world = i + 1;
        GameObject* entry =
            MakeGroup(scroller, "World" + std::to_string(world),
                      {{0.5f, 0.5f}, {float(i) * MainMenuScript::kEntryWidth, 0.0f}, {640.0f, 960.0f}});
        entry->transform()->localScale = {1.0f / kEntrySpread, 1.0f / kEntrySpread, 1.0f};
        auto* model = entry->AddComponent<game::BossModel>();
        MakeText(entry, "WorldLabel", {{0.5f, 1.0f}, {0.0f, -40.0f}, {640.0f, 60.0f}},
                 "WORLD " + std::to_string(world), 40, palette::kAmber, engine::TextAnchor::MiddleCenter,
                 true);
        MakePanel(entry, "Frame", {{0.5f, 0.5f}, {0.0f, 60.0f}, {600.0f, 600.0f}});
        engine::Image* picture = MakeImage(
            entry, "ScrollerImage", {{0.5f, 0.5f}, {0.0f, 60.0f}, {576.0f, 576.0f}}, glm::vec4(1.0f), 30.0f);
        picture->renderTexture = MakeBossPicture(world);
        picture->raycastTarget = false;
        model->ScrollerImage = picture->gameObject();

        GameObject* locked = MakeGroup(entry, "LockedImage", {{0.5f, 0.5f}, {0.0f, 60.0f}, {576.0f, 576.0f}});
        MakeImage(locked, kVeil, {}, {0.02f, 0.03f, 0.06f, 0.35f}, 30.0f);
        engine::RectTransform::Of(locked->transform()->Find(kVeil)->gameObject())->Stretch();
        MakeImage(locked, "Badge", {{0.5f, 0.5f}, {0.0f, 40.0f}, {330.0f, 96.0f}}, palette::kLocked, 48.0f);
        MakeText(locked, names::kLabel, {{0.5f, 0.5f}, {0.0f, 40.0f}, {330.0f, 96.0f}}, "LOCKED", 48,
                 palette::kTextDim, engine::TextAnchor::MiddleCenter, true);
        // Why it is locked: the boss before it, or no levels at all yet past the catalogue's last world.
        // World 1 is open from the start.
        if (world > 1) {
            const std::string reason =
                world > game::LevelsDOScript::kWorldCount
                    ? "More worlds coming"
                    : "Defeat the boss of World " + std::to_string(world - 1) + " to open";
            // One line across the picture on every phone: a size below the smallest elsewhere, still
            // rounded to 12 px on the narrowest phone, keeps the longest reason inside the picture where
            // the type's rounding comes out a little wider (a 412 px wide phone).
            MakeText(locked, "Reason", {{0.5f, 0.5f}, {0.0f, -50.0f}, {560.0f, 60.0f}}, reason,
                     kSmallestFontSize - 1, palette::kText, engine::TextAnchor::MiddleCenter)
                ->raycastTarget = false;
        }
        model->LockedImage = locked;

        model->NameText = MakeText(entry, "NameText", {{0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 90.0f}}, "", 56,
                                   palette::kText, engine::TextAnchor::MiddleCenter, true);
        selection->bosses.push_back(model);
    }

    // The arrows keep to the sides, the select button between them.
    constexpr float kRowY = 330.0f;
    constexpr float kArrowSize = 150.0f;
    constexpr float kArrowX = kSideInset + kArrowSize * 0.5f;
    MakeButton(worldCanvas, "PrevButton", {{0.0f, 0.0f}, {kArrowX, kRowY}, glm::vec2(kArrowSize)}, "<",
               ButtonStyle::Arrow, Call(menu, &MainMenuScript::PrevBoss));
    engine::Button* select =
        MakeButton(worldCanvas, "SelectButton", {{0.5f, 0.0f}, {0.0f, kRowY}, {480.0f, 150.0f}}, "SELECT",
                   ButtonStyle::Primary, Call(menu, &MainMenuScript::LoadLevelSelection));
    // A press on the locked button answers with the locked sound.
    engine::Button* lockedButton =
        MakeButton(worldCanvas, "LockedButton", {{0.5f, 0.0f}, {0.0f, kRowY}, {480.0f, 150.0f}}, "LOCKED",
                   ButtonStyle::Locked, [menu = Ref<MainMenuScript>(menu)] {
                       if (menu && menu->ah) menu->ah->playLocked();
                   });
    MakeButton(worldCanvas, "NextButton", {{1.0f, 0.0f}, {-kArrowX, kRowY}, glm::vec2(kArrowSize)}, ">",
               ButtonStyle::Arrow, Call(menu, &MainMenuScript::NextBoss));
    MakeButton(worldCanvas, "BackButton", {{0.5f, 0.0f}, {0.0f, 150.0f}, {420.0f, 110.0f}}, "BACK",
               ButtonStyle::Secondary, Call(menu, &MainMenuScript::ShowMainCanvas));

    menu->Logo = logo;
    menu->MainCanvas = mainCanvas;
    menu->WorldSelectionCanvas = worldCanvas;
    menu->MenuShip = ship;
    menu->MainButtons = buttons;
    menu->StatisticsPopup = popup;
    menu->BossScroller = scroller;
    menu->SelectButton = select->gameObject();
    menu->LockedButton = lockedButton->gameObject();
    menu->BossSelection = selection;
    menu->SaveWarning = saveWarning;
    menu->BackupStatus = backupStatus;
    menu->FullScreenButton = fullScreen;
}

}  // namespace

void RegisterMainMenuScene(engine::Engine& engine) { engine.RegisterScene("mainmenu", BuildScene); }

}  // namespace content
