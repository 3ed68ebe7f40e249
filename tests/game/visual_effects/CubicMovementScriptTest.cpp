/*
 * Steps a mover round a rectangle from -1 to 1 on both axes, one fixed step per rendered frame,
 * and reads its local position and direction after each step. Directions 0 to 3 mean right, down,
 * left and up, and a bound is noticed only once the mover has passed it. The tests set the public
 * fields directly, which works because the component reads them again at each step.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/visual_effects/CubicMovementScript.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::CubicMovementScript;
using testing_support::HeadlessOptions;

namespace {

// One fixed step per frame, so each frame shows one step of the path.
constexpr double kStep = Engine::kFixedStep;

// Creates the mover with its bounds and direction in place before a frame has run, so its first
// step already uses them.
CubicMovementScript* Mover(const glm::vec3& at, int direction) {
    auto* object = GameObject::Create("Trail");
    object->transform()->localPosition = at;
    auto* mover = object->AddComponent<CubicMovementScript>();
    mover->direction = direction;
    mover->MIN_X = -1.0f;
    mover->MAX_X = 1.0f;
    mover->MIN_Y = -1.0f;
    mover->MAX_Y = 1.0f;
    return mover;
}

}  // namespace

TEST(CubicMovementScript, EachCornerIsTurnedOneStepLateStillMovingTheOldWay) {
    struct Case {
        int direction;
        glm::vec3 start;
        glm::vec3 after[3];  // local position after each of three steps
        int turnedTo;
    };
    // Take direction 0 from x 0.95: step one reaches 1.05, past the bound of 1. Step two notices
    // this and turns, yet still moves right to 1.15. Step three is the first to go down, to y 0.4.
    // The other axis starts at 0.5 or -0.5 and stays inside its bounds, so no second turn
    // interferes.
    const Case cases[] = {
        {0, {0.95f, 0.5f, 0}, {{1.05f, 0.5f, 0}, {1.15f, 0.5f, 0}, {1.15f, 0.4f, 0}}, 1},
        {1, {0.5f, -0.95f, 0}, {{0.5f, -1.05f, 0}, {0.5f, -1.15f, 0}, {0.4f, -1.15f, 0}}, 2},
        {2, {-0.95f, 0.5f, 0}, {{-1.05f, 0.5f, 0}, {-1.15f, 0.5f, 0}, {-1.15f, 0.6f, 0}}, 3},
        {3, {0.5f, 0.95f, 0}, {{0.5f, 1.05f, 0}, {0.5f, 1.15f, 0}, {0.6f, 1.15f, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction);
        Engine engine(HeadlessOptions());
        auto* mover = Mover(c.start, c.direction);
        for (int step = 0; step < 3; ++step) {
            engine.Frame(kStep);
            const glm::vec3 at = mover->transform()->localPosition;
            EXPECT_NEAR(at.x, c.after[step].x, 1e-5f) << "step " << step;
            EXPECT_NEAR(at.y, c.after[step].y, 1e-5f) << "step " << step;
        }
        EXPECT_EQ(mover->direction, c.turnedTo);
    }
}

TEST(CubicMovementScript, GoesRoundTheRectangleRightDownLeftUp) {
    Engine engine(HeadlessOptions());
    auto* mover = Mover({-1.0f, 1.0f, 0.0f}, 0);
    // Seeded with the starting direction, so nine entries mean eight turns: two full laps, ending
    // on direction 0 again.
    std::vector<int> turns{0};
    // A side of 2 at 0.1 a step takes 21 or 22 steps, so two laps fit well within 200 steps.
    for (int step = 0; step < 200 && turns.size() < 9; ++step) {
        engine.Frame(kStep);
        if (mover->direction != turns.back()) turns.push_back(mover->direction);
        const glm::vec3 at = mover->transform()->localPosition;
        // Less than two steps past any bound.
        EXPECT_LT(std::abs(at.x), 1.0f + 2 * mover->SPEED);
        EXPECT_LT(std::abs(at.y), 1.0f + 2 * mover->SPEED);
    }
    EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(CubicMovementScript, AnUnknownDirectionKeepsTheLastMove) {
    Engine engine(HeadlessOptions());
    auto* mover = Mover({0.0f, 0.0f, 0.0f}, 7);
    // Direction 7 matches no side, so this preset move is never replaced: four steps of 0.25 add
    // up to z 1.0.
    mover->movement = {0.0f, 0.0f, 0.25f};
    engine.RunFrames(4, kStep);
    EXPECT_FLOAT_EQ(mover->transform()->localPosition.z, 1.0f);
    EXPECT_EQ(mover->direction, 7);
}

TEST(CubicMovementScript, FasterSpeedSetFromOutsideTakesEffectAtTheNextStep) {
    Engine engine(HeadlessOptions());
    auto* mover = Mover({0.0f, 0.0f, 0.0f}, 0);
    engine.Frame(kStep);
    mover->SPEED = 0.2f;  // as a tile marked for special removal does to its trail
    engine.Frame(kStep);
    // One step at 0.1 and one at 0.2 give 0.3; a speed cached at the start would give 0.2.
    EXPECT_NEAR(mover->transform()->localPosition.x, 0.3f, 1e-6f);
}
