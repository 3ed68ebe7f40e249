// The sky drawn behind everything on a virtual display: a starfield camera and a battle camera over it
// share one depth buffer cleared once a frame, so the later camera must still win over the earlier one's
// nearer surfaces, and the sky must still fill every pixel nobody drew, in portrait (where the sky goes
// in last) and in a window with sides (where it goes in first).

#include <cmath>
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

constexpr int kSkyLayer = 5;
constexpr float kNearZ = 5.0f;
const glm::vec4 kBackground{0.0f, 0.0f, 0.6f, 1.0f};

// The sky camera sees a green square near it in the middle; the battle camera over it sees a smaller red
// one far behind that, and nothing near the top.
void BuildScene() {
    auto* sky = GameObject::Create("Sky")->AddComponent<engine::Camera>();
    sky->drawStarfield = true;
    sky->backgroundColor = kBackground;
    sky->cullingMask = 1 << kSkyLayer;
    sky->depth = 0;
    auto* battle = GameObject::Create("Battle")->AddComponent<engine::Camera>();
    battle->isMain = true;
    battle->clearColor = false;
    battle->cullingMask = ~(1 << kSkyLayer);
    battle->depth = 1;
    Square("Near", {0.0f, 0.0f, kNearZ}, 2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, kSkyLayer);
    Square("Far", {0.0f, 0.0f, 50.0f}, 10.0f, {1.0f, 0.0f, 0.0f, 1.0f}, 0);
}

}  // namespace

TEST(SkyBehind, ALaterCameraWinsOverNearerSurfacesAndTheSkyFillsTheRest) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    for (auto [width, height] : {std::pair{360, 640}, std::pair{640, 360}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Engine engine(HeadlessOptions());
        engine.RegisterScene("sky", BuildScene);
        const auto reader = PlayInWindow(engine, "sky", width, height);
        ASSERT_NE(reader, nullptr);

        // Shares of the window across, from the game area's.
        const engine::ScreenRect area = engine.gameArea();
        auto across = [&](float share) { return (float(area.x) + share * float(area.width)) / float(width); };
        const glm::ivec3 middle = reader->At(0.5f, 0.5f);
        EXPECT_GT(middle.r, 240) << "the battle camera's far square, over the sky camera's near one";
        EXPECT_LT(middle.g + middle.b, 20);
        // Past the far square's side, 0.8 from the middle at the near square's distance (60 degrees high).
        const float halfWidth =
            kNearZ * std::tan(glm::radians(30.0f)) * float(area.width) / float(area.height);
        const glm::ivec3 near = reader->At(across(0.5f + 0.4f / halfWidth), 0.5f);
        EXPECT_GT(near.g, 240) << "the sky camera's own square";
        EXPECT_LT(near.r + near.b, 20);
        const glm::ivec3 sky = reader->At(across(0.1f), 0.05f);
        EXPECT_GT(sky.b, 100) << "the sky's background where nothing is drawn";
        EXPECT_LT(sky.r, 100);
        EXPECT_LT(sky.g, 100);
    }
}
