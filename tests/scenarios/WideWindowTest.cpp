// The game in a landscape desktop window on a virtual display: every screen keeps its portrait layout in
// the middle of the window, the sky fills the sides, and the mouse is read in the game's own area.

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/ui/RectTransform.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "testkit/WindowEvents.hpp"
#include "tests/support/GameRun.hpp"
#include "tests/support/Headless.hpp"
#include "tests/support/OnDisplay.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

constexpr int kWidth = 960, kHeight = 540;

struct ScreenRect {
    glm::vec2 min, max;
    glm::vec2 At(float fx, float fy) const { return min + (max - min) * glm::vec2(fx, fy); }
};

// Where the layout puts a shown object, in game-area pixels.
ScreenRect RectOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    auto corners = engine::RectTransform::Of(go)->worldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

// A hand at the window system: it clicks the sky at the left of the menu's play button, then the button
// itself, pushing the presses and releases into SDL's event queue at window points, then closes the
// window. It notes what each click opened.
class Hand : public engine::FrameService {
public:
    static constexpr int kSideClick = 30, kPlayClick = 50, kHold = 3, kSettle = 10;
    engine::GameWindow* window = nullptr;
    bool menuAfterSideClick = false, worldsAfterSideClick = true, worldsAfterPlayClick = false;

    void EndFrame(engine::Engine& engine) override {
        const int frame = int(engine.frameCount());
        const engine::ScreenRect& area = engine.gameArea();
        if (frame == kSideClick || frame == kPlayClick) play = RectOf("PlayButton").At(0.5f, 0.5f);
        if (frame == kSideClick || frame == kSideClick + kHold) {
            Push(frame == kSideClick ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                 {float(area.x) * 0.5f, float(area.y) + play.y});
        } else if (frame == kSideClick + kSettle) {
            menuAfterSideClick = GameObject::Find("MainCanvas") != nullptr;
            worldsAfterSideClick = GameObject::Find("WorldSelectionCanvas") != nullptr;
        } else if (frame == kPlayClick || frame == kPlayClick + kHold) {
            Push(frame == kPlayClick ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                 glm::vec2(float(area.x), float(area.y)) + play);
        } else if (frame == kPlayClick + kSettle) {
            worldsAfterPlayClick = GameObject::Find("WorldSelectionCanvas") != nullptr;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    glm::vec2 play{0.0f};  // the play button's centre in the game area

    // `pixel`: drawable pixels of the window from its bottom left.
    void Push(Uint32 type, glm::vec2 pixel) { testkit::PushMouseButton(*window, type, pixel); }
};

}  // namespace

TEST(WideWindow, TheMenuKeepsItsPortraitLayoutInTheMiddleAndTheSidesShowTheSky) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Picture picture;
    ASSERT_TRUE(TakeScreenshot("--frames 60 --size 960x540", "mainmenu-wide.png", picture));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const engine::ScreenRect area = engine::Engine::GameAreaOf(kWidth, kHeight);

    // The layout of the area on its own, worked out headless, is where the window shows it.
    engine::Engine engine(HeadlessOptions());
    engine.SetScreenSize(area.width, area.height);
    content::RegisterAll(engine);
    ASSERT_TRUE(engine.LoadSceneNow("mainmenu"));
    engine.RunFrames(2);
    const glm::vec2 offset(float(area.x), float(area.y));
    const ScreenRect play = RectOf("PlayButton");
    glm::vec3 face = picture.At(offset + play.At(0.12f, 0.5f));
    EXPECT_GT(face.b, 200.0f);
    EXPECT_GT(face.g, 150.0f);
    EXPECT_LT(face.r, 120.0f);
    EXPECT_LT(play.max.x - play.min.x, float(area.width)) << "the button fits the portrait area";

    // Both sides: the night's blue and violet with stars, never the bare black of an undrawn screen.
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        const float x0 = side == 0 ? 0.0f : float(area.x + area.width),
                    x1 = side == 0 ? float(area.x) : kWidth;
        int samples = 0, sky = 0, stars = 0;
        for (float y = 0.0f; y < kHeight; y += 1.0f) {
            for (float x = x0; x < x1; x += 1.0f) {
                glm::vec3 c = picture.At({x, y});
                ++samples;
                sky += c.r + c.g + c.b > 6.0f;
                stars += Luminance(c) > 120.0f;
            }
        }
        EXPECT_GT(sky, samples * 9 / 10);
        EXPECT_GT(stars, 20);
    }
}

TEST(WideWindow, AClickOnTheSidesDoesNothingAndOneOnAButtonPressesIt) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    engine::EngineOptions options = HeadlessOptions();
    options.mute = true;
    engine::Engine engine(options);
    content::RegisterAll(engine);
    engine::WindowOptions windowOptions;
    windowOptions.width = kWidth;
    windowOptions.height = kHeight;
    windowOptions.fps = 0;
    windowOptions.fixedStep = true;
    windowOptions.frames = 600;  // a bound, should the hand never close the window
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(engine, windowOptions, &error);
    ASSERT_NE(window, nullptr) << error;
    const engine::ScreenRect area = engine.gameArea();
    EXPECT_EQ(area.width, 304);
    EXPECT_EQ(area.x, (kWidth - 304) / 2);
    EXPECT_EQ(engine.screenWidth(), 304);
    auto hand = std::make_shared<Hand>();
    hand->window = window.get();
    engine.AddFrameService(hand);
    ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));

    EXPECT_EQ(window->Run(), 0);
    EXPECT_LT(engine.frameCount(), 600) << "the window closed by the frame bound, not by the hand";
    EXPECT_TRUE(hand->menuAfterSideClick);
    EXPECT_FALSE(hand->worldsAfterSideClick) << "a click on the sky beside the play button pressed it";
    EXPECT_TRUE(hand->worldsAfterPlayClick) << "the click on the play button missed it";
    window.reset();
}
