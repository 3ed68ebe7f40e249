#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/SdlInput.hpp"

#include "tests/support/Headless.hpp"

using engine::KeyCode;

namespace {

// A high-DPI window: 270 x 480 points, 540 x 960 pixels.
struct Window {
    engine::Engine engine{testing_support::HeadlessOptions()};
    engine::SdlInput sdl;
    Window() { sdl.SetSizes({270, 480}, {540, 960}); }

    void Feed(SDL_Event e) { sdl.Feed(e, engine.input()); }
    void Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        Feed(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Feed(e);
    }
    void Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = Uint8(repeat);
        Feed(e);
    }
};

}  // namespace

TEST(SdlInput, MousePointsBecomeDrawablePixelsFromTheBottomLeft) {
    Window w;
    w.Button(SDL_MOUSEBUTTONDOWN, 10, 0);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(w.engine.input().mousePosition(), glm::vec2(20.0f, 960.0f));
    w.Button(SDL_MOUSEBUTTONUP, 135, 480);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(w.engine.input().mousePosition(), glm::vec2(270.0f, 0.0f));
}

TEST(SdlInput, TouchesUseSmallFingerIdsAndTheirMouseCopiesAreIgnored) {
    Window w;
    w.Finger(SDL_FINGERDOWN, 9000001, 0.5f, 0.25f);
    w.Button(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    ASSERT_EQ(w.engine.input().touchCount(), 1);
    EXPECT_EQ(w.engine.input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(w.engine.input().GetTouch(0).position, glm::vec2(270.0f, 720.0f));

    // A second finger takes the next id; once the first lifts, a new finger reuses id 0.
    w.Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(w.engine.input().GetTouch(1).fingerId, 1);
    w.Finger(SDL_FINGERUP, 9000001, 0.5f, 0.25f);
    w.engine.Frame(1.0 / 60.0);
    w.engine.Frame(1.0 / 60.0);
    w.Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    w.engine.Frame(1.0 / 60.0);
    bool reused = false;
    for (const auto& t : w.engine.input().touches())
        reused |= t.fingerId == 0 && t.phase == engine::TouchPhase::Began;
    EXPECT_TRUE(reused);
}

TEST(SdlInput, KeysMapByNameAndRepeatsAreNotNewPresses) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (auto c : {Case{SDLK_q, KeyCode::Q}, Case{SDLK_0, KeyCode::Alpha0}, Case{SDLK_9, KeyCode::Alpha9},
                   Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_F12, KeyCode::F12},
                   Case{SDLK_LEFT, KeyCode::LeftArrow}, Case{SDLK_RCTRL, KeyCode::RightControl},
                   Case{SDLK_CAPSLOCK, KeyCode::None}}) {
        EXPECT_EQ(engine::KeyFromSdl(c.sdl), c.key) << c.sdl;
    }
    Window w;
    w.Key(SDL_KEYDOWN, SDLK_SPACE);
    w.engine.Frame(1.0 / 60.0);
    w.Key(SDL_KEYUP, SDLK_SPACE);
    w.Key(SDL_KEYDOWN, SDLK_SPACE, 1);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(engine::Input::GetKey(KeyCode::Space));
}

TEST(SdlInput, AWideWindowMapsIntoItsGameAreaAndIgnoresPressesOnTheSides) {
    // A high-DPI landscape window, 480 x 270 points and 960 x 540 pixels, its game area in the middle.
    Window w;
    w.sdl.SetSizes({480, 270}, {960, 540});
    const engine::ScreenRect area = engine::Engine::GameAreaOf(960, 540);
    w.sdl.SetGameArea({area.x, area.y}, {area.width, area.height});
    const float left = float(area.x) / 2.0f, right = float(area.x + area.width) / 2.0f;

    // A click on the sky at the left: neither the press nor its release reaches the game.
    w.Button(SDL_MOUSEBUTTONDOWN, 20, 100);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    w.Button(SDL_MOUSEBUTTONUP, int(left) + 10, 100);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));

    // A press in the area counts from the area's corner; dragged off to the right, its release lands on
    // the area's edge.
    w.Button(SDL_MOUSEBUTTONDOWN, int(left) + 10, 270);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(w.engine.input().mousePosition(), glm::vec2(20.0f, 0.0f));
    w.Button(SDL_MOUSEBUTTONUP, int(right) + 40, 0);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(w.engine.input().mousePosition(), glm::vec2(float(area.width), 540.0f));

    // A finger on the right side is never the game's, down, moving or up; one in the area is, and
    // follows the area to its edge.
    w.Finger(SDL_FINGERDOWN, 5, 0.95f, 0.5f);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(w.engine.input().touchCount(), 0);
    w.Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
    w.Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(w.engine.input().touchCount(), 0);
    w.Finger(SDL_FINGERDOWN, 6, 0.5f, 0.25f);
    w.engine.Frame(1.0 / 60.0);
    ASSERT_EQ(w.engine.input().touchCount(), 1);
    EXPECT_EQ(w.engine.input().GetTouch(0).position, glm::vec2(480.0f - float(area.x), 405.0f));
    w.Finger(SDL_FINGERMOTION, 6, 0.0f, 0.25f);
    w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(w.engine.input().GetTouch(0).position, glm::vec2(0.0f, 405.0f));
}
