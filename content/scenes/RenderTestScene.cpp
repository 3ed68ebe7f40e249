/*
 * Builds two scenes in code: one that puts samples of the renderer's features before a camera, and
 * one that only clears the screen. The builders create objects, hang components on them and
 * return; after that Spinner and BeamWave do the moving, once a frame. A second camera draws a
 * boss model into a render texture that an overlay quad then shows, so camera and quad share that
 * one picture. Layer 9 keeps the two cameras apart: the main one masks it out, the other sees
 * nothing else.
 */
#include "content/scenes/RenderTestScene.hpp"

#include <cmath>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/QuadOverlay.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

#include "game/Names.hpp"

#include "content/models/BossModels.hpp"
#include "content/models/MeshBuilder.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Material;
using engine::MaterialMode;

// The boss on the turntable lives far off on its own layer, seen only by the render-texture camera.
constexpr int kTurntableLayer = 9;
// The masks below are set on the cameras alone, so it is this distance that keeps the thruster
// light, with its range of 2.6, off the boss.
const glm::vec3 kTurntablePosition{100.0f, 0.0f, 0.0f};

// Turns its object about its own y and x axes.
class Spinner : public engine::Component {
public:
    // At the default 40 degrees a second a full turn takes 9 seconds. The boss keeps this default;
    // the box sets its own speed.
    glm::vec3 degreesPerSecond{0.0f, 40.0f, 0.0f};
    // Scaled by the frame's time, so the speed doesn't depend on the frame rate: a frame of 0.02 s
    // turns the default by 0.8 degrees.
    void Update() override { transform()->Rotate(degreesPerSecond * engine::Time::deltaTime()); }
};

// Sways the beam's points so the ribbon is seen bending.
class BeamWave : public engine::Component {
public:
    void Update() override {
        // The line must sit on the same object and have at least two points, since the step below
        // divides by the count minus one.
        auto* line = GetComponent<engine::LineRenderer>();
        float t = engine::Time::time();
        for (int i = 0; i < line->positionCount(); ++i) {
            // Spreads the points evenly from x = -3.2 to 3.2 with both ends included: 24 points
            // give a step of 6.4 / 23, about 0.28. A point keeps its x and moves only in y,
            // between -3.95 and -3.25, while the wave itself runs towards -x.
            float x = -3.2f + 6.4f * float(i) / float(line->positionCount() - 1);
            line->SetPosition(i, {x, -3.6f + 0.35f * std::sin(x * 1.7f + t * 3.0f), 0.5f});
        }
    }
};

// The renderer takes over the caller's shared pointers, so mesh and materials live on with the
// object. The materials keep the order given, which must suit the mesh's parts. The object is
// returned for callers that add a spinner or a layer.
GameObject* MakeMeshObject(const char* name, std::shared_ptr<engine::Mesh> mesh,
                           std::vector<std::shared_ptr<Material>> materials, glm::vec3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = position;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = std::move(materials);
    return go;
}

std::shared_ptr<engine::Texture2D> MakeStripeTexture() {
    auto texture = std::make_shared<engine::Texture2D>(64, 8);
    // The strip's quad below reads the texture up to u = 3, so it has to repeat instead of
    // stopping at its edge.
    texture->repeat = true;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &texture->pixels[size_t(y * 64 + x) * 4];
            // Diagonal bands 4 texels wide: at (5, 2) the sum 7 / 4 gives 1, odd, so dark; at (6,
            // 2) it gives 2, even, so bright. The pattern repeats every 8 texels, and as 64 and 8
            // are multiples of that, the copies join without a seam.
            bool stripe = ((x + y) / 4) % 2 == 0;
            p[0] = stripe ? 255 : 60;
            p[1] = stripe ? 200 : 40;
            p[2] = stripe ? 40 : 30;
            p[3] = 255;
        }
    }
    return texture;
}

void BuildRenderTest() {
    engine::RenderSettings::Current().ambientLight = {0.12f, 0.13f, 0.18f};

    GameObject* cameraObject = GameObject::Create(game::names::kMainCamera);
    cameraObject->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60.0f;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.005f, 0.008f, 0.02f, 1.0f};
    // Every layer but bit 9, so the boss reaches this view only as the picture in the panel.
    camera->cullingMask = ~(1 << kTurntableLayer);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40.0f, -35.0f, 0.0f});
    auto* sunLight = sun->AddComponent<engine::Light>();
    sunLight->type = engine::LightType::Directional;
    sunLight->color = {1.0f, 0.95f, 0.88f, 1.0f};
    sunLight->intensity = 1.1f;

    MeshBuilder sphere;
    sphere.SetSmooth(true).Sphere(Place({0.0f, 0.0f, 0.0f}), 1.3f, 40);
    auto red = std::make_shared<Material>(MaterialMode::Lit, glm::vec4(0.92f, 0.28f, 0.16f, 1.0f));
    red->smoothness = 0.6f;
    MakeMeshObject("LitSphere", sphere.Build("LitSphere"), {red}, {0.0f, 1.7f, 0.0f});

    MeshBuilder box;
    box.Box(Place({0.0f, 0.0f, 0.0f}), glm::vec3(1.4f));
    auto steel = std::make_shared<Material>(MaterialMode::Lit, glm::vec4(0.3f, 0.42f, 0.62f, 1.0f));
    GameObject* cube = MakeMeshObject("SpinningBox", box.Build("Box"), {steel}, {-1.7f, -1.2f, 1.0f});
    cube->AddComponent<Spinner>()->degreesPerSecond = {25.0f, 40.0f, 0.0f};
    cube->transform()->SetEulerAngles({20.0f, 30.0f, 0.0f});

    MeshBuilder glass;
    glass.Box(Place({0.0f, 0.0f, 0.0f}), {2.2f, 2.2f, 0.05f});
    auto glassMaterial =
        std::make_shared<Material>(MaterialMode::Transparent, glm::vec4(0.5f, 0.85f, 1.0f, 0.28f));
    glassMaterial->smoothness = 0.9f;
    // The pane stands at z = -0.6, between the camera at z = -10 and the box at z = 1, so the box
    // is seen through it.
    MakeMeshObject("Glass", glass.Build("Glass"), {glassMaterial}, {-1.7f, -1.2f, -0.6f});

    // A hull plate lit by a thruster glow of the strength the battle's engines use.
    MeshBuilder hull;
    hull.SetSmooth(true).Cylinder(Place({0.0f, 0.0f, 0.0f}, glm::vec3(90.0f, 0.0f, 0.0f)), 0.55f, 2.2f, 32);
    auto metal = std::make_shared<Material>(MaterialMode::Lit, glm::vec4(0.55f, 0.57f, 0.6f, 1.0f));
    metal->smoothness = 0.7f;
    MakeMeshObject("Hull", hull.Build("Hull"), {metal}, {1.8f, -0.2f, 0.0f});
    MeshBuilder flame;
    flame.SetSmooth(true).Sphere(Place({0.0f, 0.0f, 0.0f}), 0.32f, 20);
    auto glow = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(1.0f, 0.55f, 0.2f, 0.9f));
    MakeMeshObject("Flame", flame.Build("Flame"), {glow}, {1.8f, -1.45f, -0.3f});
    GameObject* thruster = GameObject::Create("ThrusterGlow");
    // Lies in front of the hull's centre, on the camera's side, so the glow falls on the side that
    // is in view. The short range keeps so strong a light local.
    thruster->transform()->localPosition = {1.8f, -1.5f, -0.6f};
    auto* thrusterLight = thruster->AddComponent<engine::Light>();
    thrusterLight->color = {1.0f, 0.5f, 0.15f, 1.0f};
    thrusterLight->intensity = 50000.0f;
    thrusterLight->range = 2.6f;

    GameObject* exhaust = GameObject::Create("Exhaust");
    exhaust->transform()->localPosition = {1.8f, -1.6f, -0.3f};
    exhaust->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // forward points down
    auto* particles = exhaust->AddComponent<engine::ParticleSystem>();
    particles->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    // With lives of 0.5 to 0.9 s, 90 a second keeps between 45 and 81 particles alive once the
    // stream is steady.
    particles->rateOverTime = 90.0f;
    particles->startLifetime = {0.5f, 0.9f};
    particles->startSpeed = {1.5f, 2.6f};
    particles->startSize = {0.25f, 0.45f};
    particles->spreadAngle = 14.0f;
    particles->startColor = {1.0f, 0.7f, 0.3f, 1.0f};
    // Keys run over a particle's life from 0 to 1. Alpha falls from 1 through 0.7 to 0, so a
    // particle has faded out by the time it is removed.
    particles->colorOverLifetime = {
        {0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {0.5f, {1.0f, 0.5f, 0.3f, 0.7f}}, {1.0f, {0.6f, 0.1f, 0.3f, 0.0f}}};
    particles->sizeOverLifetime = {0.6f, 1.4f};

    GameObject* beam = GameObject::Create("Beam");
    auto* line = beam->AddComponent<engine::LineRenderer>();
    // The count is set here because BeamWave only moves the points it finds; it never adds one.
    line->SetPositionCount(24);
    line->startWidth = 0.08f;
    line->endWidth = 0.22f;
    line->startColor = {0.3f, 0.9f, 1.0f, 0.9f};
    line->endColor = {0.6f, 0.3f, 1.0f, 0.6f};
    beam->AddComponent<BeamWave>();

    // The turntable: a boss model drawn into a picture by its own camera.
    auto picture = std::make_shared<engine::RenderTexture>(256, 256);
    GameObject* boss = MakeMeshObject(
        "TurntableBoss", MakeBossModel(1),
        {std::make_shared<Material>(MaterialMode::Lit), std::make_shared<Material>(MaterialMode::Additive)},
        kTurntablePosition);
    // Without this layer the turntable camera, which draws layer 9 alone, would show an empty
    // background.
    boss->layer = kTurntableLayer;
    boss->AddComponent<Spinner>();
    GameObject* turntableCamera = GameObject::Create("TurntableCamera");
    turntableCamera->transform()->localPosition = kTurntablePosition + glm::vec3(0.0f, 1.6f, -4.2f);
    // Aimed after it is placed, because the direction depends on the position. From 1.6 up and 4.2
    // back it looks down by about 21 degrees.
    turntableCamera->transform()->LookAt(kTurntablePosition);
    auto* modelCamera = turntableCamera->AddComponent<engine::Camera>();
    modelCamera->targetTexture = picture;
    modelCamera->cullingMask = 1 << kTurntableLayer;
    modelCamera->backgroundColor = {0.05f, 0.07f, 0.12f, 1.0f};
    modelCamera->fieldOfView = 45.0f;

    // A panel with the turntable's picture and a scrolling stripe, as the menus will draw them.
    GameObject* overlayObject = GameObject::Create("Overlay");
    auto* overlay = overlayObject->AddComponent<engine::QuadOverlay>();
    float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // Sizes are written for a window 960 high and scaled by this: at 1920 the factor is 2 and the
    // 190 wide panel becomes 380. The window's size is read once, so the layout stays as built if
    // the window changes later.
    float s = h / 960.0f;
    engine::UiBatch batch;
    glm::vec2 panelMin{w - 210.0f * s, 20.0f * s}, panelMax{w - 20.0f * s, 250.0f * s};
    // The backing goes in first, as the picture and the strip lie on top of it.
    batch.quads.push_back(
        {panelMin, panelMax, {0.08f, 0.1f, 0.16f, 0.85f}, nullptr, nullptr, {0, 0, 1, 1}, 18.0f * s});
    // The insets leave 190 - 20 = 170 across and 230 - 60 = 170 up: a square, so the 256 by 256
    // picture isn't stretched. The 50 at the bottom makes room for the strip.
    batch.quads.push_back({panelMin + glm::vec2(10.0f * s, 50.0f * s),
                           panelMax - glm::vec2(10.0f * s),
                           glm::vec4(1.0f),
                           nullptr,
                           picture,
                           {0, 0, 1, 1},
                           12.0f * s});
    batch.quads.push_back({panelMin + glm::vec2(10.0f * s),
                           {panelMax.x - 10.0f * s, panelMin.y + 40.0f * s},
                           glm::vec4(1.0f),
                           MakeStripeTexture(),
                           nullptr,
                           {0, 0, 3, 1},
                           8.0f * s});
    // A health bar across the top.
    glm::vec2 barMin{20.0f * s, h - 50.0f * s}, barMax{w - 20.0f * s, h - 22.0f * s};
    batch.quads.push_back(
        {barMin, barMax, {0.0f, 0.0f, 0.0f, 0.55f}, nullptr, nullptr, {0, 0, 1, 1}, 14.0f * s});
    // Filled to 70 percent of the frame's width, counted from the frame's left edge: in a window
    // of 540 by 960 the frame runs from 20 to 520 and the fill from 24 to 370.
    batch.quads.push_back({barMin + glm::vec2(4.0f * s),
                           {barMin.x + (barMax.x - barMin.x) * 0.7f, barMax.y - 4.0f * s},
                           {0.2f, 0.95f, 0.45f, 1.0f},
                           nullptr,
                           nullptr,
                           {0, 0, 1, 1},
                           10.0f * s});
    overlay->batches.push_back(std::move(batch));
}

// Has no lights, meshes or starfield, so what a frame costs here is close to the renderer's fixed
// cost.
void BuildClear() {
    GameObject* cameraObject = GameObject::Create(game::names::kMainCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->backgroundColor = {0.1f, 0.12f, 0.2f, 1.0f};
}

}  // namespace

void RegisterRenderTestScene(engine::Engine& engine) {
    engine.RegisterScene("rendertest", BuildRenderTest);
    engine.RegisterScene("clear", BuildClear);
}

}  // namespace content
