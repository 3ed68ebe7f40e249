#include "content/scenes/LevelSelectionScene.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"

#include "content/models/MeshBuilder.hpp"
#include "content/scenes/UiKit.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
namespace names = game::names;
using game::LevelSelectionScript;
using namespace ui;

constexpr int kWorldScenes = 3;

// A planet of a world's sky: where it hangs, how big, its colours and whether it wears a ring.
struct Planet {
    glm::vec3 at;
    float radius;
    glm::vec4 surface;
    glm::vec4 band;
    bool ring;
};

// What sets one world's level selection apart: the sky's base colour under the nebula, the sun, the
// ambient light, the dust the camera flies through and the planets far ahead.
struct WorldLook {
    glm::vec4 sky;
    glm::vec4 sun;
    glm::vec3 sunEuler;
    float sunIntensity;
    glm::vec3 ambient;
    glm::vec4 dust;
    std::vector<Planet> planets;
};

// The path of levels runs forward (+z) and upward from (5, 5, 5) for up to about 300 units; the planets
// stand far beyond it, high enough to show above the groups from every level.
const std::array<WorldLook, kWorldScenes> kLooks = {{
    // World 1, the Solar Blunderers: a warm, rusty sky near a burning sun, an orange ringed giant.
    {.sky = {0.055f, 0.022f, 0.028f, 1.0f},
     .sun = {1.0f, 0.78f, 0.55f, 1.0f},
     .sunEuler = {30.0f, -35.0f, 0.0f},
     .sunIntensity = 1.35f,
     .ambient = {0.22f, 0.15f, 0.14f},
     .dust = {1.0f, 0.62f, 0.3f, 0.75f},
     .planets =
         {{{-330.0f, 130.0f, 1200.0f}, 70.0f, {0.95f, 0.5f, 0.26f, 1.0f}, {0.75f, 0.3f, 0.16f, 1.0f}, true},
          {{170.0f, 120.0f, 700.0f}, 18.0f, {0.8f, 0.7f, 0.62f, 1.0f}, {0.6f, 0.5f, 0.45f, 1.0f}, false}}},
    // World 2, the Nebula Raiders: a green-tinted haze, a pale green sun, a large jungle-green world.
    {.sky = {0.014f, 0.05f, 0.04f, 1.0f},
     .sun = {0.8f, 1.0f, 0.82f, 1.0f},
     .sunEuler = {42.0f, 30.0f, 0.0f},
     .sunIntensity = 1.2f,
     .ambient = {0.12f, 0.2f, 0.16f},
     .dust = {0.45f, 1.0f, 0.7f, 0.7f},
     .planets =
         {{{300.0f, 200.0f, 1100.0f}, 150.0f, {0.28f, 0.72f, 0.45f, 1.0f}, {0.18f, 0.5f, 0.42f, 1.0f}, false},
          {{-190.0f, 140.0f, 760.0f},
           26.0f,
           {0.55f, 0.85f, 0.75f, 1.0f},
           {0.35f, 0.6f, 0.55f, 1.0f},
           false}}},
    // World 3, the Iron Armada: cold deep blue, a white-blue sun, an icy ringed world and its moon.
    {.sky = {0.012f, 0.025f, 0.075f, 1.0f},
     .sun = {0.78f, 0.88f, 1.0f, 1.0f},
     .sunEuler = {35.0f, 10.0f, 0.0f},
     .sunIntensity = 1.3f,
     .ambient = {0.12f, 0.15f, 0.24f},
     .dust = {0.55f, 0.82f, 1.0f, 0.75f},
     .planets =
         {{{-300.0f, 170.0f, 1300.0f}, 80.0f, {0.42f, 0.6f, 1.0f, 1.0f}, {0.75f, 0.88f, 1.0f, 1.0f}, true},
          {{230.0f, 150.0f, 820.0f}, 22.0f, {0.7f, 0.75f, 0.85f, 1.0f}, {0.5f, 0.55f, 0.7f, 1.0f}, false}}},
}};

// A button handler that calls the screen if it still exists.
std::function<void()> Call(LevelSelectionScript* screen, void (LevelSelectionScript::*action)()) {
    return [screen = Ref<LevelSelectionScript>(screen), action] {
        if (screen) (screen.get()->*action)();
    };
}

void BuildPlanet(const std::string& name, const Planet& planet) {
    MeshBuilder b;
    // A planet here is a sixth of the screen across: two thirds of a close-up's divisions keep it round.
    b.SetDetail(2.0f / 3.0f);
    // Bands of two colours, so the sphere turns into a world rather than a ball.
    b.SetColor(planet.surface).SetSmooth(true).Sphere(content::Place({0.0f, 0.0f, 0.0f}), 1.0f, 48);
    b.SetColor(planet.band)
        .Lathe(content::Place({0.0f, 0.0f, 0.0f}),
               {{1.004f, -0.22f}, {1.004f, -0.1f}, {0.99f, -0.1f}, {0.99f, -0.22f}}, 48);
    if (planet.ring) {
        b.SetColor(planet.band * glm::vec4(1.1f, 1.1f, 1.1f, 1.0f))
            .Lathe(content::Place({0.0f, 0.0f, 0.0f}, glm::vec3(72.0f, 0.0f, 16.0f)),
                   {{1.45f, -0.01f}, {2.2f, -0.01f}, {2.2f, 0.01f}, {1.45f, 0.01f}, {1.45f, -0.01f}}, 64);
    }
    GameObject* body = GameObject::Create(name);
    body->transform()->localPosition = planet.at;
    body->transform()->localScale = glm::vec3(planet.radius);
    body->transform()->SetLocalEulerAngles({-18.0f, 0.0f, 0.0f});
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->mesh = b.Build(name);
    auto surface = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    surface->smoothness = 0.1f;
    // Matte and round: lit at its vertices it looks the same for the cost of an unlit surface.
    surface->vertexLighting = true;
    surface->emission = glm::vec3(planet.surface) * 0.06f;
    renderer->materials = {surface};
}

// Motes around the camera, left behind in the world as it flies, so every flight shows its speed.
void BuildDust(GameObject* camera, const glm::vec4& colour) {
    GameObject* dust = GameObject::Create("Dust", camera->transform());
    dust->transform()->localPosition = {0.0f, 0.0f, 10.0f};
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    particles->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    particles->emitterRadius = 16.0f;
    particles->rateOverTime = 70.0f;
    particles->maxParticles = 700;
    particles->startLifetime = {6.0f, 10.0f};
    particles->startSpeed = {0.05f, 0.35f};
    particles->startSize = {0.05f, 0.13f};
    particles->spreadAngle = 180.0f;
    particles->startColor = colour;
    particles->colorOverLifetime = {{0.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                                    {0.2f, glm::vec4(1.0f)},
                                    {0.8f, glm::vec4(1.0f)},
                                    {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    // A first handful at once, so the screen never opens on empty space.
    particles->Emit(160);
}

// The shade under the world's name: how far down from the canvas's top each step of its fade reaches, and
// how dark it is there. The steps were first drawn as layers over each other, each as deep as its depth with
// the opacity kTitleShadeLayers gives it; every strip now shows at once what the layers over it made.
constexpr int kTitleShadeSteps = 4;
constexpr float kTitleShadeDepths[kTitleShadeSteps] = {250.0f, 280.0f, 310.0f, 340.0f};
constexpr float kTitleShadeLayers[kTitleShadeSteps] = {0.18f, 0.14f, 0.1f, 0.08f};
constexpr glm::vec3 kTitleShadeColour{0.01f, 0.015f, 0.035f};

// The opacity of the strip `step`: what the layers as deep as it or deeper leave of what is behind, taken
// away.
float TitleShadeAlpha(int step) {
    float through = 1.0f;
    for (int layer = step; layer < kTitleShadeSteps; ++layer) through *= 1.0f - kTitleShadeLayers[layer];
    return 1.0f - through;
}

void BuildInterface(LevelSelectionScript* screen, int world, const game::LevelsDOScript* catalogue) {
    GameObject* canvas = MakeCanvas("LevelSelectionCanvas");

    // The world, named after its clan, on a band of shade so a planet or a far group behind it never
    // swallows the name.
    // The band fades out downwards in a few steps, so it has no edge to see. Each step is a strip of its own
    // under the one above, so every pixel of the band is shaded once.
    for (int step = 0; step < kTitleShadeSteps; ++step) {
        const float top = step == 0 ? 0.0f : kTitleShadeDepths[step - 1];
        const float height = kTitleShadeDepths[step] - top;
        MakeImage(canvas, "TitleShade" + std::to_string(step),
                  {{0.5f, 1.0f}, {0.0f, -top - height * 0.5f}, {1400.0f, height}},
                  glm::vec4(kTitleShadeColour, TitleShadeAlpha(step)))
            ->raycastTarget = false;
    }
    const std::string clan = catalogue ? catalogue->GetEnemyClan(world).Name : "";
    MakeText(canvas, "WorldText", {{0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 60.0f}},
             "WORLD " + std::to_string(world), 40, palette::kAmber, engine::TextAnchor::MiddleCenter, true);
    MakeText(canvas, "ClanText", {{0.5f, 1.0f}, {0.0f, -185.0f}, {1000.0f, 90.0f}}, clan, 64, palette::kText,
             engine::TextAnchor::MiddleCenter, true)
        ->wrap = false;
    MakeImage(canvas, "Rule", {{0.5f, 1.0f}, {0.0f, -245.0f}, {300.0f, 4.0f}}, palette::kAccent, 2.0f)
        ->raycastTarget = false;

    // The level's card: the typewriter's header and its enemy list, below the groups in the sky.
    // It spans the canvas's width, whatever the phone; its texts keep kCardPadding inside it.
    constexpr float kCardInset = 30.0f, kCardPadding = 36.0f;
    GameObject* card =
        MakePanel(canvas, "LevelInfoPanel", {{0.5f, 0.0f}, {0.0f, 660.0f}, {960.0f, 470.0f}})->gameObject();
    SpanWidth(card, kCardInset);
    engine::Text* header =
        MakeText(card, names::kLevelInfoHeaderText, {{0.5f, 1.0f}, {0.0f, -105.0f}, {880.0f, 140.0f}}, "", 44,
                 palette::kAmber, engine::TextAnchor::UpperLeft, true);
    SpanWidth(header->gameObject(), kCardPadding);
    header->lineSpacing = 1.1f;
    // Two lines whatever the clan's noun: the longest, "Level #30, armada members: 5", fits unbroken on the
    // narrowest phone's card.
    header->wrap = false;
    header->raycastTarget = false;
    engine::Image* rule =
        MakeImage(card, "Rule", {{0.5f, 1.0f}, {0.0f, -182.0f}, {880.0f, 3.0f}}, palette::kPanelEdge, 1.5f);
    rule->raycastTarget = false;
    SpanWidth(rule->gameObject(), kCardPadding);
    engine::Text* list =
        MakeText(card, names::kLevelInfoText, {{0.5f, 1.0f}, {0.0f, -322.0f}, {880.0f, 250.0f}}, "", 36,
                 palette::kText, engine::TextAnchor::UpperLeft);
    SpanWidth(list->gameObject(), kCardPadding);
    list->lineSpacing = 1.12f;
    list->raycastTarget = false;

    // The strip of the world's ten levels over the card: solid cyan for won, a bright ring for the one to
    // play next, dark grey for locked; a white bar under the selected one.
    using LevelState = LevelSelectionScript::LevelState;
    screen->markLooks[size_t(LevelState::Won)] = {.rim = palette::kAccent, .core = palette::kAccent};
    screen->markLooks[size_t(LevelState::Open)] = {.rim = palette::kText, .core = palette::kAccentDark};
    screen->markLooks[size_t(LevelState::Locked)] = {.rim = palette::kLocked, .core = palette::kLocked};
    // The marks share the strip's width less kMarkInset at each end, so they spread out on a wider canvas.
    constexpr float kStripY = 960.0f, kMarkSize = 56.0f, kMarkInset = 24.0f, kCoreSize = 34.0f;
    GameObject* strip =
        MakePanel(canvas, "LevelStrip", {{0.5f, 0.0f}, {0.0f, kStripY}, {900.0f, 110.0f}})->gameObject();
    SpanWidth(strip);
    for (int i = 0; i < game::LevelsDOScript::kLevelsPerWorld; ++i) {
        const float along = (float(i) + 0.5f) / float(game::LevelsDOScript::kLevelsPerWorld);
        engine::Image* mark =
            MakeImage(strip, "LevelMark" + std::to_string(i + 1),
                      {{along, 0.5f}, {kMarkInset * (1.0f - 2.0f * along), 6.0f}, glm::vec2(kMarkSize)},
                      palette::kLocked, kMarkSize * 0.5f);
        mark->raycastTarget = false;
        MakeImage(mark->gameObject(), LevelSelectionScript::kMarkCore,
                  {{0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(kCoreSize)}, palette::kLocked, kCoreSize * 0.5f)
            ->raycastTarget = false;
        engine::Image* selected =
            MakeImage(mark->gameObject(), LevelSelectionScript::kMarkSelected,
                      {{0.5f, 0.5f}, {0.0f, -42.0f}, {44.0f, 7.0f}}, palette::kText, 3.5f);
        selected->raycastTarget = false;
        selected->gameObject()->SetActive(false);
        screen->LevelMarks.push_back(mark);
    }

    // Stepping through the levels around the one clear action, start (or the locked reason): the arrows
    // keep to the sides.
    constexpr float kRowY = 330.0f;
    constexpr float kArrowSize = 150.0f;
    constexpr float kArrowX = kSideInset + kArrowSize * 0.5f;
    MakeButton(canvas, "PreviousButton", {{0.0f, 0.0f}, {kArrowX, kRowY}, glm::vec2(kArrowSize)}, "<",
               ButtonStyle::Arrow, Call(screen, &LevelSelectionScript::LastLevel));
    engine::Button* start =
        MakeButton(canvas, "StartButton", {{0.5f, 0.0f}, {0.0f, kRowY}, {480.0f, 150.0f}}, "START",
                   ButtonStyle::Primary, Call(screen, &LevelSelectionScript::StartGame));
    // A press on the locked button answers with the locked sound: starting a locked level does just that.
    engine::Button* locked =
        MakeButton(canvas, "LockedButton", {{0.5f, 0.0f}, {0.0f, kRowY}, {480.0f, 150.0f}}, "LOCKED",
                   ButtonStyle::Locked, Call(screen, &LevelSelectionScript::StartGame));
    auto* lockedLabel =
        engine::RectTransform::Of(locked->gameObject()->transform()->Find(names::kLabel)->gameObject());
    lockedLabel->Stretch({0.0f, 34.0f}, {0.0f, 34.0f});
    MakeText(locked->gameObject(), "Reason", {{0.5f, 0.5f}, {0.0f, -36.0f}, {460.0f, 40.0f}},
             "Win the level before it", kSmallestFontSize, palette::kTextDim,
             engine::TextAnchor::MiddleCenter)
        ->raycastTarget = false;
    MakeButton(canvas, "NextButton", {{1.0f, 0.0f}, {-kArrowX, kRowY}, glm::vec2(kArrowSize)}, ">",
               ButtonStyle::Arrow, Call(screen, &LevelSelectionScript::NextLevel));

    MakeButton(canvas, "ShopButton", {{0.5f, 0.0f}, {-230.0f, 150.0f}, {420.0f, 120.0f}}, "UPGRADES",
               ButtonStyle::Secondary, Call(screen, &LevelSelectionScript::LoadUpgradeScreen));
    MakeButton(canvas, "BackButton", {{0.5f, 0.0f}, {230.0f, 150.0f}, {420.0f, 120.0f}}, "MENU",
               ButtonStyle::Secondary, Call(screen, &LevelSelectionScript::BackToMenu));

    screen->StartButton = start->gameObject();
    screen->LockedButton = locked->gameObject();
}

void BuildScene(int world) {
    const WorldLook& look = kLooks[size_t(std::clamp(world, 1, kWorldScenes) - 1)];
    // A screen the game may open first (the battle's back key, a launch straight into it): the stored
    // profile, never a default one over the player's progress.
    GameObject* pdo = game::PDOScript::FindOrCreatePDO("the level selection");
    engine::RenderSettings::Current().ambientLight = look.ambient;

    GameObject* cameraObject = GameObject::Create(names::kMainCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = true;
    camera->backgroundColor = look.sky;
    camera->fieldOfView = 62.0f;
    camera->farClipPlane = 3000.0f;
    BuildDust(cameraObject, look.dust);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(look.sunEuler);
    auto* key = sun->AddComponent<engine::Light>();
    key->type = engine::LightType::Directional;
    key->color = look.sun;
    key->intensity = look.sunIntensity;

    for (size_t i = 0; i < look.planets.size(); ++i)
        BuildPlanet("Planet" + std::to_string(i + 1), look.planets[i]);

    auto* screen = GameObject::Create("LevelSelection")->AddComponent<LevelSelectionScript>();
    BuildInterface(screen, world, pdo->GetComponent<game::LevelsDOScript>());
}

// The world the profile is in, as far as there is a scene for it.
int CurrentWorld() {
    GameObject* pdo = game::PDOScript::FindOrCreatePDO("the level selection");
    const auto* profile = pdo->GetComponent<game::PDOScript>();
    return std::clamp(profile ? profile->CURRENT_WORLD : 1, 1, kWorldScenes);
}

}  // namespace

void RegisterLevelSelectionScenes(engine::Engine& engine) {
    for (int world = 1; world <= kWorldScenes; ++world) {
        engine.RegisterScene("levelselectionworld" + std::to_string(world), [world] { BuildScene(world); });
    }
    engine.RegisterScene("levelselection", [] { BuildScene(CurrentWorld()); });
}

}  // namespace content
