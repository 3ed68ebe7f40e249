// A window wider than the game's shape on a virtual display: the scene fades out at the game area's
// sides instead of ending in a cut, and a panel's dimming covers the whole window, sides included.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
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

#include "game/main_game/PauseScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/GameRun.hpp"
#include "tests/support/Headless.hpp"
#include "tests/support/OnDisplay.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

// The window's picture, read at the end of a frame before the swap.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The size comes from the window, not the game area, so columns count from the window's left
    // edge and include the sides.
    void Read(engine::Engine& engine) {
        width = engine.windowWidth();
        height = engine.windowHeight();
        rgba = engine::GlesRenderer::ReadScreen(width, height);
    }
    // Red of a pixel, `x` from the left of a middle row.
    int RedAt(int x) const { return rgba[(size_t(height / 2) * size_t(width) + size_t(x)) * 4]; }
    // The mean luminance of the columns [x0, x1).
    float MeanLuminance(int x0, int x1) const {
        double sum = 0.0;
        for (int y = 0; y < height; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Four bytes per pixel, rows one after another: in a 960-wide picture, x = 2 on
                // row 1 starts at byte (960 + 2) * 4 = 3848.
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                sum += Luminance({p[0], p[1], p[2]});
            }
        }
        // Needs x1 > x0 and a picture already read; an empty range would divide zero by zero.
        return float(sum / (double(height) * double(x1 - x0)));
    }
};

// Each frame overwrites the one before, so after the run `screen` holds the last frame drawn.
class Reader : public engine::FrameService {
public:
    Screen screen;
    void EndFrame(engine::Engine& engine) override { screen.Read(engine); }
};

std::unique_ptr<engine::GameWindow> OpenWindow(engine::Engine& engine, int width, int height, int frames) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.fps = 0;
    options.fixedStep = true;
    options.frames = frames;
    std::string error;
    auto window = engine::GameWindow::Open(engine, options, &error);
    // A function that returns a value can't use ASSERT, so a failure is only recorded here and
    // null goes back; callers must check again before using the window.
    EXPECT_NE(window, nullptr) << error;
    return window;
}

// A camera looking at a white unlit wall wider than any window's view.
void BuildWall() {
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->isMain = true;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-100.0f, -100.0f, 10.0f},
                      {100.0f, -100.0f, 10.0f},
                      {100.0f, 100.0f, 10.0f},
                      {-100.0f, 100.0f, 10.0f}};
    // Two triangles sharing the diagonal from corner 0 to corner 2 make up the square.
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh->RecalculateNormals();
    // Unlit, because the scene has no light: any darkening the test measures then comes from the
    // fade and not from shading.
    auto material = std::make_shared<engine::Material>(engine::MaterialMode::Unlit);
    material->cull = false;
    GameObject::Create("Wall")->AddComponent<engine::MeshRenderer>(mesh, material);
}

}  // namespace

TEST(LandscapeWindow, TheSceneFadesOutAtTheAreaSidesAndIsUntouchedInTheMiddleAndInPortrait) {
    // Without a display the test runs itself again under a virtual one and only checks that this
    // second run passed; the second run skips this block and does the real work.
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    struct Case {
        int width, height;
        bool sides;
    };
    for (const Case& c : {Case{960, 540, true}, Case{540, 960, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Engine engine(HeadlessOptions());
        engine.RegisterScene("wall", BuildWall);
        auto window = OpenWindow(engine, c.width, c.height, 3);
        ASSERT_NE(window, nullptr);
        // Shared with the engine, so the picture can still be read here once the run has ended.
        auto reader = std::make_shared<Reader>();
        engine.AddFrameService(reader);
        ASSERT_TRUE(engine.LoadSceneNow("wall"));
        EXPECT_EQ(window->Run(), 0);
        const Screen& s = reader->screen;
        const engine::ScreenRect area = engine.gameArea();
        // At 960x540 the area is 304 wide from x = 328, so left = 328, right = 631 and band = 304
        // / 25 = 12. The fade is then sampled at columns 334 and 625, and the wall past it at 352.
        const int left = area.x, right = area.x + area.width - 1, band = area.width / 25;
        EXPECT_GT(s.RedAt(s.width / 2), 250) << "the middle of the area keeps the wall's colour";
        if (c.sides) {
            EXPECT_LT(s.RedAt(left), 40) << "the area's first column";
            EXPECT_LT(s.RedAt(right), 40) << "the area's last column";
            EXPECT_NEAR(s.RedAt(left + band / 2), 128, 50) << "half way through the fade";
            EXPECT_NEAR(s.RedAt(right - band / 2), 128, 50) << "half way through the fade";
            EXPECT_GT(s.RedAt(left + 2 * band), 250) << "past the fade";
            // Read only when there are sides: with an area starting at column 0 this would be
            // column -1, outside the row.
            EXPECT_EQ(s.RedAt(left - 1), 0) << "nothing of the scene on the sides";
        } else {
            EXPECT_GT(s.RedAt(left), 250) << "a window without sides has no fade";
            EXPECT_GT(s.RedAt(right), 250) << "a window without sides has no fade";
        }
        window.reset();
    }
}

namespace {

// Once the board is ready, notes the picture, pauses the battle and notes it again a few frames on.
class Pauser : public engine::FrameService {
public:
    // Frames between the pause and the second picture, giving the panel time to appear: paused at
    // frame 120, it is read at frame 125.
    static constexpr int kSettle = 5;
    Screen before, after;
    // Stays -1 until the pause, which both selects the step in EndFrame and tells the test whether
    // the board ever got ready.
    int pausedAt = -1;

    void EndFrame(engine::Engine& engine) override {
        const int frame = int(engine.frameCount());
        if (pausedAt < 0) {
            if (!BoardReady()) return;
            // Must come before Pause(), so that this picture shows the sides undimmed.
            before.Read(engine);
            GameObject::Find("Pause")->GetComponent<game::PauseScript>()->Pause();
            pausedAt = frame;
        } else if (frame == pausedAt + kSettle) {
            after.Read(engine);
            SDL_Event quit{};
            // Ends the run as soon as both pictures are taken instead of playing on to the frame
            // bound.
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

}  // namespace

TEST(LandscapeWindow, ThePausePanelDimsTheSkyOnBothSides) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    engine::EngineOptions options = BattleOptions(BattleLaunch(1));
    options.mute = true;
    engine::Engine engine(options);
    content::RegisterAll(engine);
    // The 3000 frames are a bound, should the board never get ready; the checks after the run tell
    // that ending from a finished one.
    auto window = OpenWindow(engine, 960, 540, 3000);
    ASSERT_NE(window, nullptr);
    auto pauser = std::make_shared<Pauser>();
    engine.AddFrameService(pauser);
    ASSERT_TRUE(content::OpenFirstScene(engine, "gamescene"));
    EXPECT_EQ(window->Run(), 0);
    ASSERT_GE(pauser->pausedAt, 0) << "the board never settled";
    // A pause within the last few frames before the bound would leave this picture empty, and the
    // luminance below would index into nothing.
    ASSERT_FALSE(pauser->after.rgba.empty());

    const engine::ScreenRect area = engine.gameArea();
    // One past the area's last column, unlike `right` in the test above, because MeanLuminance
    // takes half-open ranges. With the area at 328 and 304 wide, the sides are [0, 328) and [632,
    // 960).
    const int right = area.x + area.width;
    for (auto [x0, x1, where] : {std::tuple{0, area.x, "left"}, std::tuple{right, 960, "right"}}) {
        SCOPED_TRACE(where);
        const float lit = pauser->before.MeanLuminance(x0, x1), dimmed = pauser->after.MeanLuminance(x0, x1);
        // Guards the ratio below, which would mean little on a side that was almost black to begin
        // with.
        EXPECT_GT(lit, 3.0f) << "the sky is drawn";
        // Relative to the same side before the pause, so it doesn't depend on how bright the sky
        // is: a mean of 20 has to fall below 12.
        EXPECT_LT(dimmed, lit * 0.6f) << "the panel's shade covers it";
    }
    window.reset();
}
