/*
 * Runs whole frames against a renderer that records what it would draw, then checks the record.
 * The fixture hands the renderer to the engine but keeps a pointer to it, so a test builds a
 * scene, calls Frame once and reads the cameras in drawing order with their mesh counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/QuadOverlay.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/null/NullRenderer.hpp"

#include "tests/support/Headless.hpp"

namespace {

struct Fixture {
    engine::Engine engine{testing_support::HeadlessOptions()};
    engine::NullRenderer* renderer = nullptr;
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();

    Fixture() {
        auto owned = std::make_unique<engine::NullRenderer>();
        // The pointer has to be taken before the move, which leaves owned empty. It stays usable
        // only while the engine keeps this renderer.
        renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->subMeshes = {{0, 1, 2}};
    }
    engine::Camera* AddCamera(const char* name, int depth, int mask) {
        auto* c = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }
    engine::MeshRenderer* AddRenderer(int layer) {
        engine::GameObject* go = engine::GameObject::Create("Thing");
        go->layer = layer;
        return go->AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>());
    }
};

}  // namespace

TEST(NullRenderer, CamerasDrawTargetTexturesFirstThenByDepthAndSeeOnlyTheirLayers) {
    Fixture f;
    engine::Camera* front = f.AddCamera("Front", 5, -1);
    // A mask has one bit per layer: 1 << 8 sees layer 8 alone, while -1 has all bits set and sees
    // every layer.
    engine::Camera* back = f.AddCamera("Back", -1, 1 << 8);
    engine::Camera* picture = f.AddCamera("Picture", 10, 1 << 9);
    // Picture has the highest depth, 10, yet is expected first, since rendering into a texture
    // outranks depth.
    picture->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
    f.AddRenderer(0);
    f.AddRenderer(8);
    f.AddRenderer(9);
    f.AddRenderer(9)->SetEnabled(false);
    f.AddRenderer(9)->gameObject()->SetActive(false);
    f.engine.Frame(1.0 / 60.0);

    const auto& frame = f.renderer->lastFrame();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].camera, picture);
    EXPECT_EQ(frame[1].camera, back);
    EXPECT_EQ(frame[2].camera, front);
    EXPECT_EQ(frame[0].meshDraws, 1);
    EXPECT_EQ(frame[1].meshDraws, 1);
    // Front sees layers 0, 8 and 9 once each. The disabled renderer and the inactive object, both
    // on layer 9, add nothing.
    EXPECT_EQ(frame[2].meshDraws, 3);
    EXPECT_EQ(f.renderer->framesRendered(), 1);
}

TEST(NullRenderer, SubMeshesWithoutAMaterialAreNotDrawnAndOverlaysCount) {
    Fixture f;
    f.AddCamera("Main Camera", 0, -1);
    // The mesh now has two submeshes, and with the material list emptied neither may be counted.
    f.mesh->subMeshes.push_back({0, 2, 1});
    engine::MeshRenderer* r = f.AddRenderer(0);
    r->materials.clear();
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<engine::QuadOverlay>();
    overlay->batches.push_back({});
    overlay->batches[0].quads.resize(3);
    f.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(f.renderer->lastFrame()[0].meshDraws, 0);
    EXPECT_EQ(f.renderer->lastUiQuads(), 3);
}
