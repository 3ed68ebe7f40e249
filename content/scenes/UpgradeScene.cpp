#include "content/scenes/UpgradeScene.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/UpgradeType.hpp"
#include "game/upgrade_screen/TargetController.hpp"
#include "game/upgrade_screen/UpgradeController.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"
#include "game/upgrade_screen/UpgradeUnitsScript.hpp"
#include "game/upgrade_screen/UpgradeWeaponsSlot.hpp"
#include "game/upgrade_screen/WeaponSelectButton.hpp"
#include "game/upgrade_screen/WeaponSlotSelectButtons.hpp"
#include "game/visual_effects/AutoRotateScript.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

#include "content/models/MeshBuilder.hpp"
#include "content/models/ShipModels.hpp"
#include "content/models/WeaponModels.hpp"
#include "content/scenes/UiKit.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
namespace names = game::names;
using game::UpgradeScreen;
using game::UpgradeType;
using namespace ui;

// A button handler that calls a component if it still exists.
template <typename T>
std::function<void()> Call(T* target, void (T::*action)()) {
    // Holds a Ref instead of the raw pointer, so a press that comes after the component is
    // destroyed does nothing.
    return [ref = Ref<T>(target), action] {
        if (ref) (ref.get()->*action)();
    };
}

// The screen's button answer for a press that changes something without a sound of its own.
void Click(const Ref<UpgradeScreen>& screen) {
    // The audio handler may be missing; the press then stays silent but still does its work.
    if (screen && screen->ah) screen->ah->playClick();
}

// --- The ship ------------------------------------------------------------------------------------------

// The ship rests at (0, 0, 20) nose towards the camera (-z), so its own right (slot 1, as in battle) lies
// on the screen's left; it starts far behind its place and flies in.
constexpr glm::vec3 kShipStart{0.0f, 0.0f, 90.0f};
// The mounts below are in the ship's own space and grow with this: 0.71 sideways becomes 7.81 in
// the world.
constexpr float kShipScale = 11.0f;
// The weapon displays float over the wing tips, where the slot views look; in the ship's own space.
constexpr glm::vec3 kSlotMount[2] = {{0.71f, 0.32f, 0.015f}, {-0.62f, 0.32f, 0.015f}};
// In world units, since the mounts cancel the ship's scale.
constexpr float kWeaponDisplaySize = 1.6f;
// Weapon IDs in slot order and the weapon each stands for (as PDOScript::GetWeaponTypeByID has it).
constexpr int kWeaponIds = UpgradeScreen::kWeaponCount;
// Indexed by weapon ID, so the order must follow GetWeaponTypeByID. Otherwise a button would name
// one weapon while the display shows another.
const char* const kWeaponNames[kWeaponIds] = {"MISSILE", "PLASMA BEAM", "ORANGE BEAM", "TURRET"};

GameObject* MakeModel(const std::string& name, GameObject* parent, const ModelLook& look) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = look.mesh;
    renderer->materials = look.materials;
    return go;
}

// Hull first and glow second: the materials go to the mesh in this order, so swapping them would
// make the body additive and the glow solid.
ModelLook ShipLook() {
    auto hull = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    hull->smoothness = 0.55f;
    auto glow = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glow->emission = glm::vec3(1.6f);
    return {MakePlayerShip(), {hull, glow}};
}

// A faint ring of light under a weapon display.
ModelLook HoloPad() {
    MeshBuilder b;
    b.SetColor({0.25f, 0.82f, 1.0f, 0.35f}).SetSmooth(true);
    b.Cylinder(content::Place({0.0f, 0.0f, 0.0f}, glm::vec3(90.0f, 0.0f, 0.0f)), 0.55f, 0.03f, 32);
    auto material = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    return {b.Build("HoloPad"), {material}};
}

// The slot is 1 or 2 and is used as an index after taking off 1. The new objects hang under the
// ship and so fly in with it. With the ship at rest at (0, 0, 20) and turned by 180 degrees, slot
// 1's mount at x = 0.71 comes to x = -7.81 in the world, on the left of the screen.
game::UpgradeWeaponsSlot* MakeWeaponDisplay(GameObject* ship, int slot) {
    GameObject* mount = GameObject::Create("WeaponSlot" + std::to_string(slot), ship->transform());
    mount->transform()->localPosition = kSlotMount[slot - 1];
    // Undoes the ship's scale of 11, so sizes and offsets under the mount are plain world units:
    // the pad hangs 0.9 below, not 9.9.
    mount->transform()->localScale = glm::vec3(1.0f / kShipScale);
    auto* display = mount->AddComponent<game::UpgradeWeaponsSlot>();
    GameObject* pad = MakeModel("HoloPad", mount, HoloPad());
    pad->transform()->localPosition = {0.0f, -0.9f, 0.0f};
    for (int id = 0; id < kWeaponIds; ++id) {
        GameObject* weapon =
            MakeModel(std::to_string(id), mount, MakeWeaponModel(game::PDOScript::GetWeaponTypeByID(id)));
        weapon->transform()->localScale = glm::vec3(kWeaponDisplaySize);
        weapon->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        weapon->AddComponent<game::AutoRotateScript>()->ROTATION_SPEED = {0.0f, 0.6f, 0.0f};
        // Added in ID order, so a weapon's place in the list is its ID.
        display->Weapons.push_back(weapon);
    }
    return display;
}

// Besides making the ship, this fills in the screen's thruster glow and both weapon displays, so
// the screen must exist already.
GameObject* BuildShip(UpgradeScreen* screen) {
    GameObject* ship = MakeModel(names::kShip1, nullptr, ShipLook());
    ship->transform()->localPosition = kShipStart;
    // Turns the nose from +z to -z, towards the camera. It also swaps left and right on the
    // screen, which is why slot 1 shows on the left.
    ship->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    ship->transform()->localScale = glm::vec3(kShipScale);
    // The hover starts once the ship has arrived.
    auto* sway = ship->AddComponent<game::SinusoidalMovement>();
    sway->MOVEMENT_AMOUNT_X = 0.25f;
    sway->MOVEMENT_AMOUNT_Y = 0.35f;
    sway->MOVEMENT_SPEED = 0.02f;
    // Left on, it would move the ship during the flight in.
    sway->SetEnabled(false);

    GameObject* glow = GameObject::Create("ThrusterGlow", ship->transform());
    // Behind the ship in its own space: 0.85 times 11 puts the light about 9.4 units past the
    // centre, on the side away from the camera.
    glow->transform()->localPosition = {0.0f, 0.12f, -0.85f};
    auto* light = glow->AddComponent<engine::Light>();
    light->color = palette::kAccent;
    light->intensity = 2.0f;
    light->range = 14.0f;
    screen->ThrusterGlow = glow;

    screen->weaponSlot1 = MakeWeaponDisplay(ship, 1);
    screen->weaponSlot2 = MakeWeaponDisplay(ship, 2);
    return ship;
}

// --- The interface -------------------------------------------------------------------------------------

constexpr float kPanelBottom = 460.0f;
// The view panels span the canvas's width less kPanelInset at each side, and what is on them keeps
// kPanelPadding inside them: a phone's canvas may be only 943 pixels wide.
constexpr float kPanelInset = 28.0f;
constexpr float kPanelPadding = 30.0f;
constexpr float kRowHeight = 160.0f;
constexpr glm::vec4 kIndicatorFrame{0.20f, 0.30f, 0.42f, 1.0f};

struct RowSpec {
    UpgradeType type;
    const char* name;
    const char* caption;
};

// A row: on the left its name, what it does and its indicators; on the right the price over the BUY button,
// and beside the price, for a moment after a refused BUY, how much money is missing.
game::UpgradeController* MakeRow(GameObject* panel, const RowSpec& spec, float top, UpgradeScreen* screen) {
    GameObject* row = MakeGroup(panel, std::string(spec.name) + "Row",
                                {{0.5f, 1.0f}, {0.0f, top - kRowHeight * 0.5f}, {900.0f, kRowHeight}});
    SpanWidth(row, kPanelPadding);
    MakeText(row, "Name", {{0.0f, 0.5f}, {220.0f, 46.0f}, {400.0f, 56.0f}}, spec.name, 40, palette::kText,
             engine::TextAnchor::MiddleLeft, true)
        ->wrap = false;
    MakeText(row, "Caption", {{0.0f, 0.5f}, {270.0f, 2.0f}, {500.0f, 40.0f}}, spec.caption, kSmallestFontSize,
             palette::kTextDim, engine::TextAnchor::MiddleLeft)
        ->wrap = false;
    // Frames first, so each indicator (named by its index, as the row looks them up) draws inside one.
    for (int i = 0; i < game::UpgradeController::kIndicators; ++i) {
        const glm::vec2 at{52.0f + 44.0f * float(i), -44.0f};
        MakeImage(row, "Frame" + std::to_string(i), {{0.0f, 0.5f}, at, {40.0f, 40.0f}}, kIndicatorFrame, 8.0f)
            ->raycastTarget = false;
        MakeImage(row, std::to_string(i), {{0.0f, 0.5f}, at, {30.0f, 30.0f}}, {0.0f, 0.0f, 0.0f, 1.0f}, 5.0f)
            ->raycastTarget = false;
    }
    engine::Text* cost = MakeText(row, "CostText", {{1.0f, 0.5f}, {-125.0f, 46.0f}, {230.0f, 60.0f}}, "", 48,
                                  palette::kAmber, engine::TextAnchor::MiddleRight, true);
    cost->wrap = false;
    // Shown for a moment after a refused BUY; the shop places its right end beside the price's text.
    engine::Text* shortfall =
        MakeText(row, "ShortfallText", {{1.0f, 0.5f}, {-380.0f, 46.0f}, {340.0f, 60.0f}}, "",
                 kSmallestFontSize, palette::kAmber, engine::TextAnchor::MiddleRight);
    shortfall->wrap = false;
    shortfall->gameObject()->SetActive(false);
    engine::Button* buy = MakeButton(row, "BuyButton", {{1.0f, 0.5f}, {-105.0f, -30.0f}, {190.0f, 84.0f}},
                                     "BUY", ButtonStyle::Primary, nullptr);
    // Added last, so the indicators exist when it first looks for them.
    auto* controller = row->AddComponent<game::UpgradeController>();
    controller->upgradeScript = screen;
    controller->upgradeType = spec.type;
    controller->costText = cost;
    controller->shortfallText = shortfall;
    controller->costColor = palette::kAmber;
    controller->costColorUnaffordable = {0.55f, 0.5f, 0.42f, 0.75f};
    controller->buyButtonImage = buy->gameObject()->GetComponent<engine::Image>();
    controller->buyColor = palette::kAccent;
    controller->buyColorUnaffordable = palette::kLocked;
    buy->onClick = Call(controller, &game::UpgradeController::TryBuy);
    return controller;
}

GameObject* MakeViewPanel(GameObject* canvas, const std::string& name, const std::string& title,
                          float height) {
    GameObject* view =
        MakePanel(canvas, name, {{0.5f, 0.0f}, {0.0f, kPanelBottom + height * 0.5f}, {1020.0f, height}})
            ->gameObject();
    SpanWidth(view, kPanelInset);
    MakeText(view, "Title", {{0.5f, 1.0f}, {0.0f, -55.0f}, {900.0f, 60.0f}}, title, 44, palette::kAccent,
             engine::TextAnchor::MiddleCenter, true);
    return view;
}

// One tab bar per view, its own tab lit: showing a view's bar is what marks where the player is. The four
// tabs share the canvas's width, so on the narrowest phone each is a little over 200 pixels wide.
GameObject* MakeTabBar(GameObject* canvas, const std::string& name, int lit, UpgradeScreen* screen) {
    GameObject* bar = MakeGroup(canvas, name, {{0.5f, 0.0f}, {0.0f, 370.0f}, {1040.0f, 120.0f}});
    SpanWidth(bar);
    struct Tab {
        const char* label;
        void (UpgradeScreen::*show)();
    };
    constexpr Tab kTabs[] = {{"SHIP", &UpgradeScreen::ShowUpgrades},
                             {"TILES", &UpgradeScreen::ShowGridUpgrades},
                             {"SLOT 1", &UpgradeScreen::ShowSlot1},
                             {"SLOT 2", &UpgradeScreen::ShowSlot2}};
    for (int i = 0; i < 4; ++i) {
        engine::Button* tab =
            MakeButton(bar, std::string("Tab") + std::to_string(i),
                       {{0.5f, 0.5f}, {0.0f, 0.0f}, {248.0f, 100.0f}}, kTabs[i].label,
                       i == lit ? ButtonStyle::Primary : ButtonStyle::Secondary, Call(screen, kTabs[i].show));
        PlaceInColumn(tab->gameObject(), i, 4, 14.0f);
        tab->gameObject()->GetComponentInChildren<engine::Text>()->fontSize = 36;
    }
    return bar;
}

// A select button of one weapon: its face, the glow that marks the slot's weapon, the name over both.
GameObject* MakeSelectButton(GameObject* cell, int id, game::WeaponSlotSelectButtons* buttons,
                             const Ref<UpgradeScreen>& screen) {
    engine::Image* face = MakeImage(cell, std::to_string(id), {}, palette::kSecondary, 44.0f);
    engine::RectTransform::Of(face->gameObject())->Stretch();
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // Keeps handles and a copy of the ID, because the loop that makes the buttons is long over
    // when a press comes.
    button->onClick = [buttons = Ref<game::WeaponSlotSelectButtons>(buttons), screen, id] {
        Click(screen);
        if (buttons) buttons->Select(id);
    };
    auto* select = face->gameObject()->AddComponent<game::WeaponSelectButton>();
    engine::Image* glow = MakeImage(face->gameObject(), "SelectedGlow", {}, palette::kAccent, 44.0f);
    engine::RectTransform::Of(glow->gameObject())->Stretch();
    // The glow covers the whole face and would otherwise catch the presses meant for the button
    // below it.
    glow->raycastTarget = false;
    select->SelectedGlow = glow->gameObject();
    // Made after the glow, so that the name is drawn over it and stays readable on the chosen
    // weapon.
    engine::Text* label = MakeText(face->gameObject(), names::kLabel, {}, kWeaponNames[id], 40,
                                   palette::kText, engine::TextAnchor::MiddleCenter, true);
    engine::RectTransform::Of(label->gameObject())->Stretch();
    return face->gameObject();
}

// What a locked weapon shows instead: grey, its name and why it cannot be picked.
GameObject* MakeLockedWeaponButton(GameObject* cell, int id, const Ref<UpgradeScreen>& screen) {
    engine::Image* face = MakeImage(cell, "Locked" + std::to_string(id), {}, palette::kLocked, 44.0f);
    engine::RectTransform::Of(face->gameObject())->Stretch();
    face->gameObject()->AddComponent<engine::Button>()->onClick = [screen] {
        if (screen && screen->ah) screen->ah->playLocked();
    };
    MakeText(face->gameObject(), names::kLabel, {{0.5f, 0.5f}, {0.0f, 18.0f}, {380.0f, 44.0f}},
             kWeaponNames[id], 36, palette::kTextDim, engine::TextAnchor::MiddleCenter, true);
    MakeText(face->gameObject(), "Reason", {{0.5f, 0.5f}, {0.0f, -24.0f}, {380.0f, 38.0f}}, "LOCKED",
             kSmallestFontSize, palette::kTextDim);
    return face->gameObject();
}

// A target button, one of three across the view: its LED in a dark socket at the left, the rule's name
// beside it.
engine::Image* MakeTargetButton(GameObject* parent, const char* label, int column, int choice,
                                game::TargetController* targets, const Ref<UpgradeScreen>& screen) {
    engine::Button* button = MakeButton(
        parent, std::string(label) + "Button", {{0.5f, 1.0f}, {0.0f, -400.0f}, {310.0f, 96.0f}}, "",
        ButtonStyle::Secondary, [targets = Ref<game::TargetController>(targets), screen, choice] {
            Click(screen);
            if (targets) targets->onButtonSelectTarget(choice);
        });
    GameObject* face = button->gameObject();
    // Closer together than other rows: "STRONGEST" needs nearly all of a third of the narrowest phone.
    PlaceInColumn(face, column, 3, 8.0f, 16.0f);
    MakeImage(face, "LedSocket", {{0.0f, 0.5f}, {26.0f, 0.0f}, {34.0f, 34.0f}}, kIndicatorFrame, 17.0f)
        ->raycastTarget = false;
    engine::Image* led =
        MakeImage(face, "Led", {{0.0f, 0.5f}, {26.0f, 0.0f}, {24.0f, 24.0f}}, {0, 0, 0, 1}, 12.0f);
    led->raycastTarget = false;
    // The name takes the face right of the socket, which sits in the face's rounded end.
    engine::Text* name = MakeText(face, "Name", {}, label, kSmallestFontSize, palette::kAccent,
                                  engine::TextAnchor::MiddleCenter, true);
    name->wrap = false;
    engine::RectTransform::Of(name->gameObject())->Stretch({46.0f, 0.0f}, {-6.0f, 0.0f});
    return led;
}

GameObject* MakeSlotView(GameObject* canvas, int slot, UpgradeScreen* screen) {
    const Ref<UpgradeScreen> screenRef(screen);
    GameObject* view = MakeViewPanel(canvas, "Slot" + std::to_string(slot) + "View",
                                     "WEAPON SLOT " + std::to_string(slot), 560.0f);
    GameObject* weapons = MakeGroup(view, "WeaponButtons", {{0.5f, 1.0f}, {0.0f, -195.0f}, {960.0f, 210.0f}});
    SpanWidth(weapons, kPanelPadding);
    auto* buttons = weapons->AddComponent<game::WeaponSlotSelectButtons>();
    buttons->UpgradeScript = screen;
    buttons->SlotID = slot;
    for (int id = 0; id < kWeaponIds; ++id) {
        GameObject* cell = MakeGroup(weapons, "Weapon" + std::to_string(id),
                                     {{0.5f, 0.5f}, {0.0f, id < 2 ? 55.0f : -55.0f}, {460.0f, 96.0f}});
        PlaceInColumn(cell, id % 2, 2, 16.0f);
        buttons->SelectButtons.push_back(MakeSelectButton(cell, id, buttons, screenRef));
        buttons->UnlockButtons.push_back(MakeLockedWeaponButton(cell, id, screenRef));
    }

    MakeText(view, "TargetCaption", {{0.5f, 1.0f}, {0.0f, -332.0f}, {900.0f, 40.0f}}, "TARGET",
             kSmallestFontSize, palette::kTextDim, engine::TextAnchor::MiddleCenter, true);
    auto* targets = view->AddComponent<game::TargetController>();
    targets->controlSlotId = slot;
    targets->upgradeScript = screen;
    // Choices as the battle aims them: 0 random, 1 the most powerful, 2 the weakest.
    targets->randomLed =
        MakeTargetButton(view, "RANDOM", 0, game::TargetController::kRandom, targets, screenRef);
    targets->strongestLed =
        MakeTargetButton(view, "STRONGEST", 1, game::TargetController::kStrongest, targets, screenRef);
    targets->weakestLed =
        MakeTargetButton(view, "WEAKEST", 2, game::TargetController::kWeakest, targets, screenRef);

    if (slot == 1) {
        screen->weaponSlotButtons1 = buttons;
        screen->weaponSlotTarget1 = targets;
    } else {
        screen->weaponSlotButtons2 = buttons;
        screen->weaponSlotTarget2 = targets;
    }
    return view;
}

void BuildScene() {
    GameObject* cameraObject = GameObject::Create(names::kMainCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1.0f};
    // Wide enough that the weapon info popup beside a slot clears the money and back button at the top.
    camera->fieldOfView = 70.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40.0f, 160.0f, 0.0f});
    auto* key = sun->AddComponent<engine::Light>();
    key->type = engine::LightType::Directional;
    key->color = {1.0f, 0.95f, 0.88f, 1.0f};
    key->intensity = 1.25f;
    GameObject* fill = GameObject::Create("FillLight");
    fill->transform()->SetEulerAngles({20.0f, -60.0f, 0.0f});
    auto* fillLight = fill->AddComponent<engine::Light>();
    fillLight->type = engine::LightType::Directional;
    fillLight->color = {0.45f, 0.6f, 1.0f, 1.0f};
    fillLight->intensity = 0.45f;

    GameObject* screenObject = GameObject::Create("UpgradeScreen");
    auto* screen = screenObject->AddComponent<UpgradeScreen>();
    screenObject->AddComponent<game::UpgradeUnitsScript>();
    // The camera starts where the first view wants it, facing the ship's arrival.
    cameraObject->transform()->localPosition = screen->camTargetPosition;
    cameraObject->transform()->LookAt(screen->camLookAtPosition);

    BuildShip(screen);

    // --- The interface, all under "Canvas", which the departure hides.
    GameObject* canvas = MakeCanvas(names::kCanvas);
    MakeButton(canvas, "BackButton", {{0.0f, 1.0f}, {160.0f, -110.0f}, {260.0f, 110.0f}}, "BACK",
               ButtonStyle::Secondary, Call(screen, &UpgradeScreen::LoadLevelSelection));
    MakeText(canvas, "MoneyCaption", {{1.0f, 1.0f}, {-260.0f, -62.0f}, {460.0f, 40.0f}}, "MONEY",
             kSmallestFontSize, palette::kTextDim, engine::TextAnchor::MiddleRight, true);
    MakeText(canvas, names::kMoneyText, {{1.0f, 1.0f}, {-260.0f, -125.0f}, {460.0f, 90.0f}}, "$ 0", 76,
             palette::kAmber, engine::TextAnchor::MiddleRight, true)
        ->wrap = false;

    GameObject* upgrades = MakeViewPanel(canvas, "UpgradesView", "SHIP UPGRADES", 610.0f);
    const RowSpec kShipRows[] = {{UpgradeType::LASER, "LASER", "Every hit does more damage"},
                                 {UpgradeType::SHIELD, "SHIELD", "+10 hull per level"},
                                 {UpgradeType::INCOME, "INCOME", "Bonus money for every win"}};
    screen->laserUpgradeController = MakeRow(upgrades, kShipRows[0], -95.0f, screen);
    screen->shieldUpgradeController = MakeRow(upgrades, kShipRows[1], -265.0f, screen);
    screen->incomeUpgradeController = MakeRow(upgrades, kShipRows[2], -435.0f, screen);

    GameObject* grid = MakeViewPanel(canvas, "GridUpgradesView", "TILE UPGRADES", 440.0f);
    const RowSpec kTileRows[] = {
        {UpgradeType::REPAIR_TILE, "REPAIR TILE", "Each repair mends more hull"},
        {UpgradeType::SPECIAL_TILE, "SPECIAL TILE", "Special tiles come more often"}};
    screen->repairTileUpgradeController = MakeRow(grid, kTileRows[0], -95.0f, screen);
    screen->specialTileUpgradeController = MakeRow(grid, kTileRows[1], -265.0f, screen);

    screen->upgradesView = upgrades;
    screen->gridUpgradesView = grid;
    screen->slot1View = MakeSlotView(canvas, 1, screen);
    screen->slot2View = MakeSlotView(canvas, 2, screen);

    // The weapon price block sits on the slot views' last line; the screen shows it there only.
    // Low and a little slimmer than the target buttons, so the two rows keep apart; the price keeps to the
    // left, its button to the right.
    constexpr float kPriceY = kPanelBottom + 58.0f;
    constexpr float kPriceHeight = 84.0f;
    constexpr glm::vec2 kPriceSize{520.0f, kPriceHeight};
    constexpr glm::vec2 kUnlockSize{330.0f, kPriceHeight};
    constexpr float kPriceInset = kPanelInset + kPanelPadding;
    GameObject* price = MakeGroup(canvas, "UnlockWeaponText",
                                  {{0.0f, 0.0f}, {kPriceInset + kPriceSize.x * 0.5f, kPriceY}, kPriceSize});
    MakeText(price, names::kLabel, {}, "", 44, palette::kAmber, engine::TextAnchor::MiddleLeft, true)->wrap =
        false;
    engine::RectTransform::Of(price->transform()->Find(names::kLabel)->gameObject())->Stretch();
    engine::Button* unlock = MakeButton(
        canvas, "UnlockButton", {{1.0f, 0.0f}, {-kPriceInset - kUnlockSize.x * 0.5f, kPriceY}, kUnlockSize},
        "UNLOCK", ButtonStyle::Primary, Call(screen, &UpgradeScreen::UnlockNextWeapon));
    unlock->gameObject()->GetComponentInChildren<engine::Text>()->fontSize = 44;
    engine::Button* poor =
        MakeButton(canvas, "NotEnoughMoneyButton",
                   {{1.0f, 0.0f}, {-kPriceInset - kUnlockSize.x * 0.5f, kPriceY}, kUnlockSize}, "NEED MORE $",
                   ButtonStyle::Locked, Call(screen, &UpgradeScreen::UnlockNextWeapon));
    poor->gameObject()->GetComponentInChildren<engine::Text>()->fontSize = 34;
    screen->unlockWeaponText = price;
    screen->unlockButton = unlock->gameObject();
    screen->notEnoughMoneyButton = poor->gameObject();

    screen->upgradesButtons = MakeTabBar(canvas, "UpgradesButtons", 0, screen);
    screen->gridUpgradesButtons = MakeTabBar(canvas, "GridUpgradesButtons", 1, screen);
    screen->slot1Buttons = MakeTabBar(canvas, "Slot1Buttons", 2, screen);
    screen->slot2Buttons = MakeTabBar(canvas, "Slot2Buttons", 3, screen);

    screen->playButton = MakeButton(canvas, "PlayButton", {{0.5f, 0.0f}, {0.0f, 170.0f}, {720.0f, 160.0f}},
                                    "PLAY", ButtonStyle::Primary, Call(screen, &UpgradeScreen::LoadGameScene))
                             ->gameObject();
    screen->lockedPlayButton =
        MakeButton(canvas, "LockedPlayButton", {{0.5f, 0.0f}, {0.0f, 170.0f}, {720.0f, 160.0f}}, "LOCKED",
                   ButtonStyle::Locked,
                   [screen = Ref<UpgradeScreen>(screen)] {
                       if (screen && screen->ah) screen->ah->playLocked();
                   })
            ->gameObject();
}

}  // namespace

// Other scenes open this one by the name given here, so it has to stay the same on both sides.
void RegisterUpgradeScene(engine::Engine& engine) { engine.RegisterScene("upgradescreen", BuildScene); }

}  // namespace content
