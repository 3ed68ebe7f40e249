// Runs the real game binary in a window on a virtual display and checks what it drew.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "content/Content.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/Headless.hpp"

using namespace testing_support;

TEST(GameWindow, ScreenshotShowsTheLitSphereWhereTheCameraPutsIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Picture picture;
    ASSERT_TRUE(TakeScreenshot("--scene rendertest --frames 20", "rendertest.png", picture));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The same scene, headless at the same size, says where the sphere must be.
    engine::EngineOptions options = testing_support::HeadlessOptions();
    options.width = picture.width;
    options.height = picture.height;
    engine::Engine engine(options);
    content::RegisterAll(engine);
    ASSERT_TRUE(engine.LoadSceneNow("rendertest"));
    auto* camera = engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    auto* sphere = engine::GameObject::Find("LitSphere")->GetComponent<engine::MeshRenderer>();
    auto* sun = engine::GameObject::Find("Sun")->GetComponent<engine::Light>();
    glm::vec3 centre = sphere->worldCenter();
    float radius = sphere->mesh->boundsMax().x;
    glm::vec2 middle(camera->WorldToScreenPoint(centre));
    // Towards the light and away from it, on the sphere's face as the camera sees it.
    glm::vec3 towardsLight = centre - sun->transform()->forward() * radius;
    glm::vec2 lightward = glm::normalize(glm::vec2(camera->WorldToScreenPoint(towardsLight)) - middle);
    float screenRadius =
        glm::length(glm::vec2(camera->WorldToScreenPoint(centre + glm::vec3(radius, 0, 0))) - middle);

    glm::vec3 atCentre = picture.At(middle);
    EXPECT_GT(atCentre.r, 120.0f);
    EXPECT_GT(atCentre.r, atCentre.g + 50.0f);
    EXPECT_GT(atCentre.r, atCentre.b + 50.0f);
    glm::vec3 lit = picture.At(middle + lightward * screenRadius * 0.6f);
    glm::vec3 shaded = picture.At(middle - lightward * screenRadius * 0.6f);
    EXPECT_GT(Luminance(lit), Luminance(shaded) + 30.0f) << "lit " << lit.r << " shaded " << shaded.r;
    // Just outside the sphere is the dark sky.
    glm::vec3 sky = picture.At(middle + glm::vec2(-1.3f, 0.0f) * screenRadius);
    EXPECT_LT(Luminance(sky), Luminance(atCentre) * 0.5f);

    EXPECT_GT(DistinctPixels(picture), 1000) << "the sky alone has stars and a nebula";
}

TEST(GameWindow, ReportsTheFrameTimeAndFailsWhenTheScreenshotCannotBeWritten) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    ShellRun run = Shell(kXvfb + Game("--scene clear --fps 0 --frames 10 --report-frame-time "
                                      "--screenshot /nonexistent-folder/shot.png"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Screenshot failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mean frame time: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" ms over 9 frames"), std::string::npos) << run.output;
}

TEST(GameWindow, WithoutADisplayItSaysSoInOneLineAndFails) {
    ShellRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Game("--frames 1"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No display: cannot open a window ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("try --headless, or run under xvfb-run"), std::string::npos) << run.output;
}

// A software rasteriser gets a plain back buffer (multisampling would cost it several frames' work, and
// asking for it first cost the start-up a second window); a GPU gets smooth edges.
TEST(GameWindow, MultisamplesOnlyOnAGraphicsCard) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    ShellRun run = Shell(kXvfb + Game("--scene clear --frames 2 --log-level info"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t at = run.output.find("Window ");
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    bool software = false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"}) {
        software = software || line.find(name) != std::string::npos;
    }
    EXPECT_NE(line.find(software ? "no multisampling" : "4x multisampled"), std::string::npos) << line;
}
