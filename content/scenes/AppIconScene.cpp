#include "content/scenes/AppIconScene.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

#include "game/Names.hpp"

#include "content/models/ShipModels.hpp"
#include "content/scenes/UiKit.hpp"

namespace content {

namespace {

using engine::GameObject;

// The camera looks at the ship from this far; a maskable icon steps back so the ship
// shrinks into the launcher's safe circle.
constexpr float kCameraDistance = 5.8f;
constexpr float kMaskableCameraDistance = 8.0f;
constexpr glm::vec3 kSkyDirection{40.0f, 200.0f, 0.0f};

void BuildAppIcon(float cameraDistance) {
    engine::RenderSettings::Current().ambientLight = {0.2f, 0.22f, 0.3f};

    // Everything hangs from one rig turned towards a violet stretch of the nebula; the lights turn with it.
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetEulerAngles(kSkyDirection);
    GameObject* cameraObject = GameObject::Create(game::names::kMainCamera, rig->transform());
    cameraObject->transform()->localPosition = {0.0f, 0.0f, -cameraDistance};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 26.0f;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.02f, 0.027f, 0.06f, 1.0f};

    GameObject* sun = GameObject::Create("Sun", rig->transform());
    sun->transform()->SetLocalEulerAngles({40.0f, -35.0f, 0.0f});
    auto* key = sun->AddComponent<engine::Light>();
    key->type = engine::LightType::Directional;
    key->color = {1.0f, 0.96f, 0.9f, 1.0f};
    key->intensity = 1.05f;
    GameObject* fill = GameObject::Create("FillLight", rig->transform());
    fill->transform()->SetLocalEulerAngles({-20.0f, 60.0f, 0.0f});
    auto* fillLight = fill->AddComponent<engine::Light>();
    fillLight->type = engine::LightType::Directional;
    fillLight->color = {0.45f, 0.6f, 1.0f, 1.0f};
    fillLight->intensity = 0.5f;

    // Seen from above, the nose pitched up the screen and the pivot turning it to the upper right corner.
    auto hull = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    hull->smoothness = 0.55f;
    auto glow = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glow->emission = glm::vec3(1.8f);
    GameObject* pivot = GameObject::Create("Pivot", rig->transform());
    pivot->transform()->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    GameObject* ship = GameObject::Create(game::names::kPlayerShip, pivot->transform());
    ship->transform()->SetLocalEulerAngles({-62.0f, 0.0f, 0.0f});
    auto* renderer = ship->AddComponent<engine::MeshRenderer>();
    renderer->mesh = MakePlayerShip(2.0f);
    renderer->materials = {hull, glow};

    GameObject* engineGlow = GameObject::Create("EngineGlow", pivot->transform());
    engineGlow->transform()->localPosition = {-0.45f, -0.45f, -0.6f};
    auto* light = engineGlow->AddComponent<engine::Light>();
    light->color = ui::palette::kAccent;
    light->intensity = 3.0f;
    light->range = 2.5f;
}

}  // namespace

void RegisterAppIconScenes(engine::Engine& engine) {
    engine.RegisterScene("appicon", [] { BuildAppIcon(kCameraDistance); });
    engine.RegisterScene("appiconmaskable", [] { BuildAppIcon(kMaskableCameraDistance); });
}

}  // namespace content
