/*
 * Steps a position sway through a headless engine and checks where it puts its object. Each 1/60 s
 * frame first adds the speed to the phase, then places the object at the centre plus the amounts
 * times the sine of the new phase, so one frame at speed 0.5 already shows sin(0.5). The tests set
 * the speed, run frames and compare through the fixture's shared check.
 */
#include <cmath>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/visual_effects/SinusoidalMovement.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::SinusoidalMovement;
using testing_support::HeadlessOptions;

namespace {

constexpr float kTwoPi = 6.2831855f;

struct SwayFixture : ::testing::Test {
    Engine engine{HeadlessOptions()};
    const glm::vec3 centre{1.0f, 2.0f, 3.0f};
    SinusoidalMovement* sway = nullptr;

    SwayFixture() {
        auto* ship = GameObject::Create("Fighter");
        // Placed before the component is added and before any frame runs, since the tests expect
        // this point as the sway's centre without calling UpdateOrigPosition.
        ship->transform()->localPosition = centre;
        sway = ship->AddComponent<SinusoidalMovement>();
        sway->MOVEMENT_AMOUNT_X = 1.0f;
        sway->MOVEMENT_AMOUNT_Y = 2.0f;
        sway->MOVEMENT_AMOUNT_Z = 3.0f;
    }

    glm::vec3 at() const { return sway->transform()->localPosition; }
    void ExpectPhase(float phase, const glm::vec3& around) {
        // The phase needs its own check: at 0 and at 2 pi the sine puts the object in the same
        // place, so the position alone can't show a wrap.
        EXPECT_NEAR(sway->count, phase, 1e-5f);
        const glm::vec3 expected = around + glm::vec3(1.0f, 2.0f, 3.0f) * std::sin(phase);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(at(), expected, 1e-4f)))
            << at().x << "," << at().y << "," << at().z << " at phase " << phase;
    }
};

}  // namespace

TEST_F(SwayFixture, PhaseAdvancesPerFrameAndWrapsToZeroOnlyPastAFullTurn) {
    struct Case {
        float speed;
        float phases[5];  // after each frame
    };
    const Case cases[] = {
        {2.0f, {2.0f, 4.0f, 6.0f, 0.0f, 2.0f}},                        // 8 wraps to 0, not to 8 - 2 pi
        {kTwoPi / 2, {kTwoPi / 2, kTwoPi, 0.0f, kTwoPi / 2, kTwoPi}},  // exactly 2 pi is not past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
        // Both cases share one sway, and the first leaves its phase at 2.
        sway->count = 0.0f;
        sway->MOVEMENT_SPEED = c.speed;
        for (float phase : c.phases) {
            engine.Frame(1.0 / 60.0);
            ExpectPhase(phase, centre);
        }
    }
}

TEST_F(SwayFixture, PauseHoldsThePlaceAndResumeGoesOnFromTheSamePhase) {
    sway->MOVEMENT_SPEED = 0.5f;
    sway->PauseMovement();  // as the fleet does to a fresh ship, before its first frame
    engine.RunFrames(3);
    EXPECT_EQ(at(), centre);
    EXPECT_EQ(sway->count, 0.0f);

    sway->ResumeMovement();
    engine.RunFrames(2);
    ExpectPhase(1.0f, centre);
    const glm::vec3 held = at();
    sway->paused = true;  // as the upgrade shop does
    engine.RunFrames(3);
    EXPECT_EQ(at(), held);
    sway->ResumeMovement();
    engine.Frame(1.0 / 60.0);
    ExpectPhase(1.5f, centre);
}

TEST_F(SwayFixture, UpdateOrigPositionRecentresTheSwayWhereTheShipStands) {
    sway->MOVEMENT_SPEED = 0.5f;
    engine.Frame(1.0 / 60.0);
    const glm::vec3 arrival{-4.0f, 0.0f, 9.0f};
    sway->transform()->localPosition = arrival;
    // Moves the centre but keeps the phase: the frame before reached 0.5, so the next one gives
    // 1.0 around the arrival point.
    sway->UpdateOrigPosition();
    engine.Frame(1.0 / 60.0);
    ExpectPhase(1.0f, arrival);
}

TEST_F(SwayFixture, KeepsFacingItsLookAtTarget) {
    auto* target = GameObject::Create("Target");
    // Straight ahead on z and out of reach: the sway keeps z between 0 and 6, so the direction to
    // normalize never has zero length.
    target->transform()->localPosition = {1.0f, 2.0f, 30.0f};
    sway->LOOK_AT_TARGET = target;
    sway->MOVEMENT_SPEED = 0.7f;
    for (int frame = 0; frame < 5; ++frame) {
        engine.Frame(1.0 / 60.0);
        const glm::vec3 towards = glm::normalize(target->transform()->position() - at());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(sway->transform()->forward(), towards, 1e-4f)));
    }
}
