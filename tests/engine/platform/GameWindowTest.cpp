// Runs the real game binary in a window on a virtual display and checks what it drew.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/support/Headless.hpp"

namespace {

constexpr const char* kXvfb = "xvfb-run -a -s \"-screen 0 1080x1920x24\" ";

struct ShellRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HaveXvfb() { return Shell("command -v xvfb-run").exitCode == 0; }

std::string Game(const std::string& arguments) {
    std::string prefs = (std::filesystem::path(testing::TempDir()) / "window-test-prefs.sqlite3").string();
    return std::string(STARBOARD_BINARY) + " --mute --no-analytics --prefs " + prefs + " " + arguments;
}

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Pixel at screen coordinates (origin bottom left, like the engine's).
    glm::vec3 At(glm::vec2 screen) const {
        int x = int(screen.x), y = height - 1 - int(screen.y);
        const stbi_uc* p = pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
};

float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

TEST(GameWindow, ScreenshotShowsTheLitSphereWhereTheCameraPutsIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    auto path = std::filesystem::path(testing::TempDir()) / "rendertest.png";
    std::filesystem::remove(path);
    ShellRun run = Shell(kXvfb + Game("--scene rendertest --frames 20 --screenshot " + path.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 3));
    ASSERT_TRUE(picture.pixels) << "cannot read " << path;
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
    float screenRadius = glm::length(glm::vec2(camera->WorldToScreenPoint(centre + glm::vec3(radius, 0, 0))) - middle);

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

    // Not one flat colour: the sky alone has stars and a nebula.
    int distinct = 0;
    glm::vec3 first = picture.At({0, 0});
    for (int y = 0; y < picture.height; y += 7) {
        for (int x = 0; x < picture.width; x += 7) distinct += picture.At({x, y}) != first;
    }
    EXPECT_GT(distinct, 1000);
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
