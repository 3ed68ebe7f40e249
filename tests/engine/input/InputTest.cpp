/*
 * Drives the input state with simulated keys, clicks and touches, then reads it back through the
 * static Input queries. An event fed in between frames becomes visible in the next Frame call, and
 * the down and up queries hold for one frame, so each check must follow the right number of
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"

#include "tests/support/Headless.hpp"

using engine::Input;
using engine::KeyCode;

TEST(Input, KeysArePressedHeldAndReleasedFrameByFrame) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.input().KeyDown(KeyCode::Q);
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyDown("q"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(Input::GetKeyDown("q"));
    EXPECT_TRUE(Input::GetKey("q"));
    engine.input().KeyUp(KeyCode::Q);
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyUp("q"));
    EXPECT_FALSE(Input::GetKey("q"));
    // An unrecognised key name reads as not released instead of failing.
    EXPECT_FALSE(Input::GetKeyUp("unknown key"));
}

TEST(Input, APressAndReleaseWithinOneFrameAreBothSeen) {
    engine::Engine engine(testing_support::HeadlessOptions());
    // Click presses and releases in one call; the release is held back a frame so that both edges
    // can be seen.
    engine.input().Click({100, 200});
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(Input, TouchesCarryTheirPhases) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto& in = engine.input();
    in.TouchDown(1, {10, 10});
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    in.TouchMove(1, {20, 15});
    in.TouchDown(2, {300, 300});
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    // (20,15) minus the earlier (10,10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 5));
    in.TouchUp(1, {20, 15});
    in.TouchCancel(2);
    engine.Frame(1.0 / 60.0);
    // A finished touch stays listed for one frame with its final phase, then drops out.
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Canceled);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Input::touchCount(), 0);
}
