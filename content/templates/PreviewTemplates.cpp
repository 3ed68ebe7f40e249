#include "content/templates/PreviewTemplates.hpp"

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/visual_effects/SinusoidalMovement.hpp"

#include "content/models/BossModels.hpp"
#include "content/models/MeshBuilder.hpp"
#include "content/models/ShipModels.hpp"

namespace content {

namespace {

using engine::GameObject;

constexpr int kFighterTypes = 10;
// What the level selection scales a preview by, and the radius a preview then has in the world: the
// wedge of a level's group puts neighbours 2 apart, so fighters stand apart and a lone boss fills the view.
constexpr float kSelectionScale = 0.15f;
constexpr float kFighterRadius = 0.6f;
constexpr float kBossRadius = 1.35f;
// The model floats this far (in the world, once scaled) above the point the level selection places it at:
// its camera looks a little below the groups, and the level's card covers the lower half of the screen.
constexpr float kLift = 1.0f;
// Nose towards the camera behind the group, dipped so the player sees the top of the hull.
constexpr glm::vec3 kFacingCamera{22.0f, 180.0f, 0.0f};

GameObject* BuildPreview(const std::string& name, std::shared_ptr<engine::Mesh> model, float modelRadius,
                         float radius) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<game::SinusoidalMovement>();

    GameObject* mesh = GameObject::Create("Mesh", root->transform());
    mesh->transform()->localPosition = {0.0f, kLift / kSelectionScale, 0.0f};
    mesh->transform()->SetLocalEulerAngles(kFacingCamera);
    mesh->transform()->localScale = glm::vec3(radius / (kSelectionScale * modelRadius));
    auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(model);
    auto hull = std::make_shared<engine::Material>(engine::MaterialMode::Lit);
    hull->smoothness = 0.6f;
    auto glow = std::make_shared<engine::Material>(engine::MaterialMode::Additive);
    glow->emission = glm::vec3(1.8f);
    renderer->materials = {hull, glow};
    return root;
}

}  // namespace

void RegisterPreviewTemplates(engine::Engine& engine) {
    engine::ResourceStore& store = engine.resources();
    for (int type = 1; type <= kFighterTypes; ++type) {
        const std::string name = "Fighter" + std::to_string(type) + "NoScript";
        store.Register("Enemies/" + name, [name, type] {
            return BuildPreview(name, MakeEnemyFighter(type, kBattleModelDetail), kShipModelRadius,
                                kFighterRadius);
        });
    }
    for (int world = 1; world <= 2; ++world) {
        const std::string name = "Boss" + std::to_string(world) + "NoScript";
        store.Register("Enemies/" + name, [name, world] {
            return BuildPreview(name, MakeBossModel(world, kBattleModelDetail), kBossModelRadius,
                                kBossRadius);
        });
    }
}

}  // namespace content
