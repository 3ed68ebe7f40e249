#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/visual_effects/ShakeScript.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::ShakeScript;
using testing_support::HeadlessOptions;

namespace {

constexpr double kFrame = 0.01;

// The battle's camera with the shaker, and the ship it shakes, placed under a parent so that the rest
// position is a local one.
struct ShakeFixture : ::testing::Test {
    Engine engine{HeadlessOptions()};
    const glm::vec3 rest{1.0f, -2.0f, 3.0f};
    GameObject* ship = nullptr;
    ShakeScript* shaker = nullptr;

    ShakeFixture() {
        auto* fleet = GameObject::Create("Player");
        fleet->transform()->localPosition = {10.0f, 0.0f, 0.0f};
        ship = GameObject::Create("PlayerShip", fleet->transform());
        ship->transform()->localPosition = rest;
        shaker = GameObject::Create("Main Camera")->AddComponent<ShakeScript>();
        engine.Frame(kFrame);
    }

    glm::vec3 offset() const { return ship->transform()->localPosition - rest; }
    float biggestOffset() const {
        const glm::vec3 d = glm::abs(offset());
        return std::max({d.x, d.y, d.z});
    }
};

}  // namespace

TEST_F(ShakeFixture, AmplitudeFallsByATenthEveryJoltAndTheShipReturnsToRest) {
    ASSERT_EQ(shaker->shakeTarget.get(), ship);
    EXPECT_EQ(shaker->origPos, rest);

    shaker->Shake(30.0f);  // the defeat shake
    EXPECT_NEAR(shaker->amount, 0.9f, 1e-5f);
    float previous = shaker->amount;
    int jolts = 1;
    float biggest = biggestOffset();
    while (shaker->amount > 0.0f && engine.time() < 2.0) {
        EXPECT_LE(biggestOffset(), shaker->amount + 1e-6f);
        engine.Frame(kFrame);
        if (shaker->amount != previous) {
            EXPECT_NEAR(previous - shaker->amount, 0.1f, 1e-5f);
            previous = shaker->amount;
            if (shaker->amount > 0.0f) ++jolts;
            biggest = std::max(biggest, biggestOffset());
        }
        EXPECT_LE(engine.routineCount(), 1);
    }
    // 0.9 down to 0 in tenths: nine jolts 0.05 s apart (a tenth of float rounding may leave a last tiny one).
    EXPECT_GE(jolts, 9);
    EXPECT_LE(jolts, 10);
    EXPECT_NEAR(engine.time(), 0.01 + jolts * 0.05, 0.011);
    EXPECT_GT(biggest, 0.3f);
    EXPECT_EQ(ship->transform()->localPosition, rest);
    EXPECT_EQ(shaker->amount, 0.0f);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(ShakeFixture, AShakeDuringAShakeOnlyRaisesTheAmplitude) {
    shaker->Shake(10.0f);
    engine.RunFor(0.06, kFrame);  // one jolt has passed: 0.3 - 0.1
    ASSERT_NEAR(shaker->amount, 0.2f, 1e-5f);
    shaker->Shake(10.0f);
    EXPECT_NEAR(shaker->amount, 0.5f, 1e-5f);
    EXPECT_EQ(engine.routineCount(), 1);
    engine.RunFor(0.26, kFrame);  // five more jolts
    EXPECT_EQ(ship->transform()->localPosition, rest);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(ShakeFixture, ShakeOfNothingJoltsOnceInPlaceAndStillTakesALaterShake) {
    ship->transform()->localPosition = rest + glm::vec3(0.5f);  // wherever the ship was, it goes to rest
    shaker->Shake(0.0f);
    EXPECT_EQ(ship->transform()->localPosition, rest);
    EXPECT_EQ(engine.routineCount(), 1);
    engine.RunFor(0.06, kFrame);
    EXPECT_EQ(ship->transform()->localPosition, rest);
    EXPECT_EQ(engine.routineCount(), 0);

    // A hit during that single jolt's wait joins it instead of starting a second chain, which would
    // jolt twice as often and use the amplitude up twice as fast.
    shaker->Shake(0.0f);
    engine.Frame(kFrame);
    shaker->Shake(10.0f);
    EXPECT_EQ(engine.routineCount(), 1);
    int jolts = 0;
    float previous = shaker->amount;
    while (engine.routineCount() > 0 && engine.time() < 2.0) {
        engine.Frame(kFrame);
        EXPECT_LE(engine.routineCount(), 1);
        if (shaker->amount != previous) ++jolts;
        previous = shaker->amount;
    }
    // 0.3 after the first jolt's decay is 0.2: two more jolts, then rest.
    EXPECT_EQ(jolts, 3);
    EXPECT_EQ(ship->transform()->localPosition, rest);
}

TEST_F(ShakeFixture, StopShakingEndsTheRunningShakeAtRestAndForGood) {
    shaker->Shake(30.0f);
    engine.RunFor(0.12, kFrame);
    shaker->StopShaking();
    EXPECT_TRUE(shaker->stopped);
    EXPECT_EQ(shaker->amount, 0.0f);
    engine.RunFor(0.06, kFrame);
    EXPECT_EQ(ship->transform()->localPosition, rest);
    EXPECT_EQ(engine.routineCount(), 0);

    shaker->Shake(30.0f);
    EXPECT_EQ(shaker->amount, 0.0f);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST(ShakeScript, WithoutAPlayerShipTheShakeRunsOutHarmlessly) {
    Engine engine(HeadlessOptions());
    auto* shaker = GameObject::Create("Main Camera")->AddComponent<ShakeScript>();
    engine.Frame(kFrame);
    EXPECT_FALSE(shaker->shakeTarget);
    shaker->Shake(10.0f);
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(shaker->amount, 0.0f);
    EXPECT_EQ(engine.routineCount(), 0);
}
