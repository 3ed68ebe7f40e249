/*
 * Steps a rotation sway through a headless engine and checks both the angles it adds and the
 * resulting local rotation. Each frame uses the current phase and leaves it advanced for the next,
 * so the first frame shows phase 0 and n frames at speed 0.5 show (n - 1) * 0.5. The sway turns
 * around zero angles until UpdateOrigRotation takes over the object's own.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/visual_effects/SinusoidalRotation.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::SinusoidalRotation;
using testing_support::HeadlessOptions;

namespace {

constexpr float kQuarterTurn = 1.5707964f;

struct RotationFixture : ::testing::Test {
    Engine engine{HeadlessOptions()};
    SinusoidalRotation* sway = nullptr;

    RotationFixture() {
        auto* ship = GameObject::Create("Fighter");
        ship->transform()->SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
        sway = ship->AddComponent<SinusoidalRotation>();
        sway->ROTATION_AMOUNT_X = 2.0f;
        sway->ROTATION_AMOUNT_Y = 15.0f;
        sway->ROTATION_AMOUNT_Z = 0.0f;
        sway->ROTATION_SPEED = 0.5f;
    }

    // The object's local rotation is the centre turned by the sway of phase p.
    void ExpectPhase(float p, const glm::vec3& centre) {
        // cos(p + pi/2) equals -sin(p), so y swings against x: at p = 1.5 x is about 2.0 and y
        // about -15.0. The factors repeat the constructor's amounts.
        const glm::vec3 mod{std::sin(p) * 2.0f, std::cos(p + kQuarterTurn) * 15.0f, 0.0f};
        const glm::quat expected = engine::EulerToQuat(centre + mod);
        // Compared as an angle between quaternions, because different Euler triples can describe
        // the same rotation.
        EXPECT_LT(engine::AngleBetween(sway->transform()->localRotation, expected), 1e-3f) << "phase " << p;
        EXPECT_NEAR(sway->modRotation.x, mod.x, 1e-4f);
        EXPECT_NEAR(sway->modRotation.y, mod.y, 1e-4f);
    }
};

}  // namespace

TEST_F(RotationFixture, UsesThePhaseBeforeAdvancingItAndYRunsAgainstX) {
    for (float p : {0.0f, 0.5f, 1.0f, 1.5f}) {
        engine.Frame(1.0 / 60.0);
        ExpectPhase(p, glm::vec3(0.0f));
        EXPECT_NEAR(sway->count, p + 0.5f, 1e-5f);
    }
    // At p = 1.5 both sways are near their peaks, in opposite directions.
    EXPECT_GT(sway->modRotation.x, 0.0f);
    EXPECT_LT(sway->modRotation.y, 0.0f);
}

TEST_F(RotationFixture, ResumedWithoutUpdateOrigRotationSwaysAroundZero) {
    sway->PauseMovement();  // as the fleet does when it adds the component
    engine.RunFrames(3);
    EXPECT_LT(engine::AngleBetween(sway->transform()->localRotation, engine::EulerToQuat({10, 20, 30})),
              1e-4f);

    sway->ResumeMovement();
    engine.RunFrames(3);
    // Three frames use phases 0, 0.5 and 1.0; the starting angles of 10, 20 and 30 are gone, as
    // the centre was never set from them.
    ExpectPhase(1.0f, glm::vec3(0.0f));
}

TEST_F(RotationFixture, UpdateOrigRotationCentresTheSwayOnTheCurrentAngles) {
    sway->PauseMovement();
    engine.Frame(1.0 / 60.0);
    // Has to come before the resume: a running frame would already have replaced these angles with
    // a sway around zero.
    sway->UpdateOrigRotation();
    EXPECT_LT(
        engine::AngleBetween(engine::EulerToQuat(sway->origRotation), engine::EulerToQuat({10, 20, 30})),
        1e-4f);
    sway->ResumeMovement();
    engine.RunFrames(2);
    ExpectPhase(0.5f, sway->origRotation);
}

TEST_F(RotationFixture, PhaseWrapsToZeroBeforeItIsUsed) {
    sway->ROTATION_SPEED = 2.0f;
    // The fourth frame uses 6; the next phase would be 8, past 2 pi, so the fifth uses 0.
    for (float p : {0.0f, 2.0f, 4.0f, 6.0f, 0.0f, 2.0f}) {
        engine.Frame(1.0 / 60.0);
        ExpectPhase(p, glm::vec3(0.0f));
    }
}

TEST_F(RotationFixture, StartPausedHoldsUntilResumed) {
    // Set after the component is added but before its first frame, which is still early enough to
    // hold it.
    sway->StartPaused = true;
    engine.RunFrames(3);
    EXPECT_TRUE(sway->paused);
    EXPECT_EQ(sway->count, 0.0f);
    sway->ResumeMovement();
    engine.RunFrames(2);
    ExpectPhase(0.5f, glm::vec3(0.0f));
}
