// The GLES renderer's frame counts, in a real window on a virtual display: a tiny scene of known meshes
// gives its draws, triangles and clears, and the shaded-pixel estimate covers what the meshes cover.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"

using namespace testing_support;

namespace {

// A camera at the origin looking along +z; its view at `kDistance` is 2 h high.
constexpr float kDistance = 5.0f;

// A flat mesh of `triangles` triangles over the rectangle [low, high] at `kDistance`.
std::shared_ptr<engine::Mesh> Strip(int triangles, glm::vec2 low, glm::vec2 high) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<uint32_t> indices;
    const int columns = (triangles + 1) / 2;
    for (int c = 0; c <= columns; ++c) {
        const float x = low.x + (high.x - low.x) * float(c) / float(columns);
        mesh->vertices.push_back({x, low.y, kDistance});
        mesh->vertices.push_back({x, high.y, kDistance});
    }
    for (int t = 0; t < triangles; ++t) {
        const uint32_t b = uint32_t(t / 2) * 2;
        if (t % 2 == 0) {
            indices.insert(indices.end(), {b, b + 1, b + 2});
        } else {
            indices.insert(indices.end(), {b + 1, b + 3, b + 2});
        }
    }
    mesh->subMeshes = {indices};
    return mesh;
}

struct WindowFixture {
    engine::Engine engine{[] {
        engine::EngineOptions options;
        options.seed = 1;
        options.mute = true;
        options.analytics = false;
        return options;
    }()};
    std::unique_ptr<engine::GameWindow> window;
    engine::GlesRenderer* renderer = nullptr;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();

    WindowFixture() {
        engine::WindowOptions options;
        options.width = 180;
        options.height = 320;
        options.fps = 0;
        std::string error;
        window = engine::GameWindow::Open(engine, options, &error);
        EXPECT_NE(window, nullptr) << error;
        if (window) renderer = dynamic_cast<engine::GlesRenderer*>(engine.renderer());
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->drawStarfield = false;
    }
    void Add(std::shared_ptr<engine::Mesh> mesh) {
        engine::GameObject::Create("Thing")->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    }
    // Half the view's height at kDistance.
    float HalfHeight() const { return kDistance * std::tan(glm::radians(60.0f) * 0.5f); }
};

}  // namespace

TEST(GlesRendererStats, ATinySceneCountsItsDrawsTrianglesAndClears) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    WindowFixture f;
    ASSERT_NE(f.renderer, nullptr);
    const float h = f.HalfHeight();
    for (int triangles : {1, 2, 3}) f.Add(Strip(triangles, {-h * 0.5f, -h * 0.5f}, {h * 0.5f, h * 0.5f}));
    // Behind the camera: left out before it costs a draw.
    auto behind = Strip(4, {-1.0f, -1.0f}, {1.0f, 1.0f});
    for (glm::vec3& v : behind->vertices) v.z = -kDistance;
    f.Add(behind);

    f.engine.Frame(1.0 / 60.0);
    f.engine.Frame(1.0 / 60.0);
    const engine::GlesRenderer::Stats& frame = f.renderer->lastStats();
    EXPECT_EQ(frame.drawCalls, 3);
    EXPECT_EQ(frame.triangles, 6);
    EXPECT_EQ(frame.clears, 2);  // the window, then the camera
    EXPECT_EQ(frame.vertexArrayBinds, 3);
    EXPECT_EQ(frame.textureBinds, 0);
    EXPECT_EQ(frame.meshUploads, 0);  // uploaded in the first frame
    EXPECT_GE(frame.glCalls(), frame.drawCalls + frame.clears + frame.uniformSets);

    EXPECT_EQ(f.renderer->framesRendered(), 2);
    EXPECT_EQ(f.renderer->totalStats().drawCalls, 6);
    EXPECT_EQ(f.renderer->totalStats().triangles, 12);
    EXPECT_EQ(f.renderer->totalStats().meshUploads, 4);  // the one behind too: culling needs its bounds
}

TEST(GlesRendererStats, ShadedPixelEstimateIsTheClippedScreenAreaOfEachDraw) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    WindowFixture f;
    ASSERT_NE(f.renderer, nullptr);
    const float h = f.HalfHeight();
    // Far wider than the view: clipped to all of it. Then the view's upper half, whatever its aspect.
    f.Add(Strip(2, {-100.0f, -100.0f}, {100.0f, 100.0f}));
    f.Add(Strip(2, {-100.0f, 0.0f}, {100.0f, h}));

    f.engine.Frame(1.0 / 60.0);
    const engine::ScreenRect area = f.engine.gameArea();
    const double screen = double(area.width) * double(area.height);
    EXPECT_NEAR(double(f.renderer->lastStats().shadedPixelsEstimate), 1.5 * screen, 0.01 * screen);
}
