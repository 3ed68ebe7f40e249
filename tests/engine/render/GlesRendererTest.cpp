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
#include "engine/render/DrawGroup.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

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
    engine::GameObject* Add(std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> look = nullptr) {
        engine::GameObject* thing = engine::GameObject::Create("Thing");
        thing->AddComponent<engine::MeshRenderer>(std::move(mesh), look ? std::move(look) : material);
        return thing;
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

// A mesh's sub-meshes are drawn apart, each counted over the box around its own triangles: a wide body
// with a small trim in one corner is the body's area and the trim's, not twice the whole.
TEST(GlesRendererStats, ShadedPixelEstimateTakesEachSubMeshOnItsOwn) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    WindowFixture f;
    ASSERT_NE(f.renderer, nullptr);
    const float h = f.HalfHeight();
    // The body: the view's lower half. The trim: a square of a quarter of the view's height.
    auto mesh = Strip(2, {-100.0f, -100.0f}, {100.0f, 0.0f});
    auto trim = Strip(2, {0.0f, 0.5f * h}, {0.5f * h, h});
    const uint32_t first = uint32_t(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), trim->vertices.begin(), trim->vertices.end());
    std::vector<uint32_t> trimIndices;
    for (uint32_t index : trim->subMeshes[0]) trimIndices.push_back(first + index);
    mesh->subMeshes.push_back(trimIndices);
    f.Add(mesh);

    f.engine.Frame(1.0 / 60.0);
    const engine::ScreenRect area = f.engine.gameArea();
    const double screen = double(area.width) * double(area.height);
    const double square = double(area.height) / 4.0;
    ASSERT_EQ(f.renderer->lastStats().drawCalls, 2);
    EXPECT_NEAR(double(f.renderer->lastStats().shadedPixelsEstimate), 0.5 * screen + square * square,
                0.01 * screen);
}

// Dust around the camera: a box that reaches behind the eye counts only what its part in front covers, a
// floor strip from behind the camera to the view's lower edge is that strip of the view, not all of it.
TEST(GlesRendererStats, ShadedPixelEstimateOfABoxReachingBehindTheEyeIsItsPartInFront) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    WindowFixture f;
    ASSERT_NE(f.renderer, nullptr);
    const float h = f.HalfHeight();
    auto floor = std::make_shared<engine::Mesh>();
    const float y = -0.9f * h;
    floor->vertices = {
        {-0.1f * h, y, -5.0f}, {0.1f * h, y, -5.0f}, {-0.1f * h, y, kDistance}, {0.1f * h, y, kDistance}};
    floor->subMeshes = {{0, 1, 2, 1, 3, 2}};
    f.Add(floor);

    f.engine.Frame(1.0 / 60.0);
    const engine::ScreenRect area = f.engine.gameArea();
    const double screen = double(area.width) * double(area.height);
    ASSERT_EQ(f.renderer->lastStats().drawCalls, 1);
    // From the view's lower edge up to where the strip ends, -0.9 of the way down: 5 % of the view.
    EXPECT_NEAR(double(f.renderer->lastStats().shadedPixelsEstimate), 0.05 * screen, 0.02 * screen);
}

// The battle's shape in small: a sky camera with stars and scenery under a camera that draws the board,
// a ship, a glow, a beam and a screen canvas over them. Each draw lands in its group, and the groups add
// up to the frame's totals.
TEST(GlesRendererStats, DrawsCountUnderTheirDrawGroupsAndTheGroupsAddUpToTheFrame) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    using engine::DrawGroup;
    constexpr int kSkyLayer = 11;
    WindowFixture f;
    ASSERT_NE(f.renderer, nullptr);
    auto* board = engine::GameObject::Find("Camera")->GetComponent<engine::Camera>();
    board->clearColor = false;
    board->cullingMask = ~(1 << kSkyLayer);
    board->depth = 1;
    auto* sky = engine::GameObject::Create("SkyCamera")->AddComponent<engine::Camera>();
    sky->drawStarfield = true;
    sky->cullingMask = 1 << kSkyLayer;
    sky->depth = 0;

    const float h = f.HalfHeight();
    auto quarter = [&](glm::vec2 low) { return Strip(2, low * h, low * h + glm::vec2(0.5f * h)); };
    f.Add(quarter({-0.5f, 0.5f}))->layer = kSkyLayer;  // scenery: sky
    // A tile on the layer keeps its model in a child, as the board's tiles do.
    for (float y : {-1.0f, -0.5f, 0.0f}) {
        engine::GameObject* tile = engine::GameObject::Create("Tile");
        tile->layer = engine::kTileLayer;
        f.Add(quarter({-0.5f, y}))->transform()->SetParent(tile->transform());
    }
    auto plate = std::make_shared<engine::Material>(engine::MaterialMode::Unlit);
    plate->group = DrawGroup::Plate;
    f.Add(Strip(4, {-h, -h}, {h, 0.0f}), plate);
    f.Add(quarter({0.0f, 0.5f}));  // a ship
    f.Add(quarter({0.0f, 0.0f}), std::make_shared<engine::Material>(engine::MaterialMode::Additive));
    auto* beam = engine::GameObject::Create("Beam")->AddComponent<engine::LineRenderer>();
    beam->SetPositions({{-1.0f, 0.0f, kDistance}, {1.0f, 0.0f, kDistance}});
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", canvas->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {40.0f, 40.0f};
    panel->AddComponent<engine::Image>();

    f.engine.Frame(1.0 / 60.0);
    f.engine.Frame(1.0 / 60.0);
    const engine::GlesRenderer::Stats& frame = f.renderer->lastStats();
    // The starfield is one draw: sky when it draws its backdrop, stars alone over a copied one.
    EXPECT_EQ(frame.group(DrawGroup::Sky).drawCalls + frame.group(DrawGroup::Stars).drawCalls, 2);
    EXPECT_EQ(frame.group(DrawGroup::Sky).triangles + frame.group(DrawGroup::Stars).triangles, 2);
    const struct {
        DrawGroup group;
        int64_t draws, triangles;
    } expected[] = {
        {DrawGroup::Tiles, 3, 6},   {DrawGroup::Plate, 1, 4}, {DrawGroup::Ships, 1, 2},
        {DrawGroup::Effects, 2, 4}, {DrawGroup::Ui, 1, 2},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(engine::DrawGroupName(e.group)));
        EXPECT_EQ(frame.group(e.group).drawCalls, e.draws);
        EXPECT_EQ(frame.group(e.group).triangles, e.triangles);
        EXPECT_GT(frame.group(e.group).shadedPixelsEstimate, 0);
    }
    // The plate covers the lower half of the view; a tile is h / 2 square in a view 2 h high.
    const engine::ScreenRect area = f.engine.gameArea();
    const double screen = double(area.width) * double(area.height);
    const double tile = double(area.height) / 4.0;
    EXPECT_NEAR(double(frame.group(DrawGroup::Plate).shadedPixelsEstimate), 0.5 * screen, 0.01 * screen);
    EXPECT_NEAR(double(frame.group(DrawGroup::Tiles).shadedPixelsEstimate), 3.0 * tile * tile, 0.01 * screen);

    for (const engine::GlesRenderer::Stats* stats : {&frame, &f.renderer->totalStats()}) {
        engine::GlesRenderer::GroupStats sum;
        for (const engine::GlesRenderer::GroupStats& g : stats->groups) {
            sum.drawCalls += g.drawCalls;
            sum.triangles += g.triangles;
            sum.shadedPixelsEstimate += g.shadedPixelsEstimate;
        }
        EXPECT_EQ(sum.drawCalls, stats->drawCalls);
        EXPECT_EQ(sum.triangles, stats->triangles);
        EXPECT_EQ(sum.shadedPixelsEstimate, stats->shadedPixelsEstimate);
    }
}

// Two materials that differ only in colour, taking turns down a row of meshes: a program keeps what it
// was given, so each draw sends its model matrix and the colour and nothing else; the camera's view, the
// same in every frame, is not sent again, nor the normal matrix of meshes that are only moved.
TEST(GlesRendererStats, RepeatedMaterialsSendOnlyTheUniformsThatChange) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    constexpr int kMeshes = 8;
    const struct {
        engine::MaterialMode mode;
        int64_t perFrame;  // beyond the two a draw
    } cases[] = {
        // The screen's UI pass sets its two (its picture unit and its edge fade) whether it has quads or not.
        {engine::MaterialMode::Unlit, 2},
        // The lit program also hears once a frame how many lights of each kind reach it: none here.
        {engine::MaterialMode::Lit, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        WindowFixture f;
        ASSERT_NE(f.renderer, nullptr);
        auto red = std::make_shared<engine::Material>(c.mode, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        auto blue = std::make_shared<engine::Material>(c.mode, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
        for (int i = 0; i < kMeshes; ++i) {
            engine::GameObject* thing = f.Add(Strip(2, {-0.2f, -0.2f}, {0.2f, 0.2f}), i % 2 ? blue : red);
            thing->transform()->localPosition = {0.1f * float(i - kMeshes / 2), 0.0f, 0.5f * float(i)};
        }
        for (int i = 0; i < 3; ++i) f.engine.Frame(1.0 / 60.0);
        const engine::GlesRenderer::Stats& frame = f.renderer->lastStats();
        ASSERT_EQ(frame.drawCalls, kMeshes);
        EXPECT_EQ(frame.uniformSets, 2 * kMeshes + c.perFrame);
    }
}
