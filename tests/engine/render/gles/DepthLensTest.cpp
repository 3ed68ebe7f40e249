// A camera's depth lens on a virtual display: the renderer draws a far square where the camera's own
// WorldToScreenPoint says it is (so a shot aimed by the one meets a ship drawn by the other), a near one
// where the plain view has it, and a far square that only the lens brings into view is drawn, not culled.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "tests/support/Headless.hpp"
#include "tests/support/OnDisplay.hpp"
#include "tests/support/ScreenPicture.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

// Red far, left of the middle and up; green near, right and down; blue far, beyond the plain view's top
// edge, so only the lens's shrinking brings it in.
constexpr glm::vec3 kFar{-6.0f, 12.0f, 100.0f};
constexpr glm::vec3 kNear{0.6f, -0.8f, 4.0f};
constexpr glm::vec3 kBeyond{0.0f, 64.0f, 100.0f};

void BuildScene() {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = false;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera->lens = {.nearDepth = 10.0f, .farDepth = 50.0f, .zoom = 0.7f, .shift = -0.2f, .depth = 100.0f};
    Square("Far", kFar, 6.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    Square("Near", kNear, 0.3f, {0.0f, 1.0f, 0.0f, 1.0f});
    Square("Beyond", kBeyond, 6.0f, {0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace

TEST(DepthLens, TheRendererDrawsWhereTheCameraSaysAndCullsNothingTheLensBringsIn) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    engine::Engine engine(HeadlessOptions());
    engine.RegisterScene("lens", BuildScene);
    const auto reader = PlayInWindow(engine, "lens", 360, 640);
    ASSERT_NE(reader, nullptr);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Camera::DepthLens lens = camera->lens;
    for (auto [name, at, channel] : {std::tuple{"far", kFar, 0}, std::tuple{"near", kNear, 1},
                                     std::tuple{"beyond the plain view", kBeyond, 2}}) {
        SCOPED_TRACE(name);
        const auto [drawn, pixels] = reader->CentreOf(channel);
        EXPECT_GT(pixels, 20);
        const glm::vec3 said = camera->WorldToScreenPoint(at);
        EXPECT_NEAR(drawn.x, said.x, 1.5f);
        EXPECT_NEAR(drawn.y, said.y, 1.5f);
    }
    // Without the lens the square beyond lies above the top edge.
    camera->lens = {};
    EXPECT_GT(camera->WorldToScreenPoint(kBeyond).y, 640.0f);
    camera->lens = lens;
    const glm::vec3 nearPlain = [&] {
        camera->lens = {};
        return camera->WorldToScreenPoint(kNear);
    }();
    camera->lens = lens;
    EXPECT_NEAR(camera->WorldToScreenPoint(kNear).x, nearPlain.x, 1e-3f) << "the lens leaves the near field";
}
