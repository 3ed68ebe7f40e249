// The game area: the portrait rectangle of a window the game is laid out and drawn in.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"

#include "tests/support/Headless.hpp"

TEST(GameArea, IsTheLargestCentredPortraitRectangleOfAWideWindowAndAllOfANarrowOne) {
    struct Case {
        int width, height;
        engine::ScreenRect area;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the phone's own shape
        {1080, 1920, {0, 0, 1080, 1920}},  //
        {540, 1200, {0, 0, 540, 1200}},    // a taller phone: all of it, the layouts stretch upwards
        {960, 540, {328, 0, 304, 540}},    // a desktop window turned landscape
        {1920, 1080, {656, 0, 608, 1080}}, {1000, 1000, {218, 0, 563, 1000}},  // square; 562.5 rounds to 563
        {541, 960, {0, 0, 540, 960}},  // a pixel wider: the spare pixel stays at the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::ScreenRect area = engine::Engine::GameAreaOf(c.width, c.height);
        EXPECT_EQ(area.x, c.area.x);
        EXPECT_EQ(area.y, c.area.y);
        EXPECT_EQ(area.width, c.area.width);
        EXPECT_EQ(area.height, c.area.height);
    }
}

TEST(GameArea, IsTheScreenTheGameSeesWhileTheWindowKeepsItsSize) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->matchWidthOrHeight = 0.5f;

    engine.SetWindowSize(960, 540);
    EXPECT_EQ(engine::Screen::width(), 304);
    EXPECT_EQ(engine::Screen::height(), 540);
    EXPECT_EQ(engine.windowWidth(), 960);
    EXPECT_EQ(engine.windowHeight(), 540);
    // The canvas lays out for the portrait area, not the landscape window.
    EXPECT_LT(canvas->size().x, canvas->size().y);

    // Headless runs and tests set the screen itself: it is the whole window.
    engine.SetScreenSize(960, 540);
    EXPECT_EQ(engine::Screen::width(), 960);
    EXPECT_EQ(engine.gameArea().x, 0);
    EXPECT_EQ(engine.windowWidth(), 960);
}
