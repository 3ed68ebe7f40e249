/*
 * Flies enemy bolts at the camera one fixed step at a time and reads the outcome from the
 * recording controller's hit list. The Bolt helper places each bolt at a chosen distance straight
 * beyond the aim point, so the number of steps to impact follows from distance divided by SPEED.
 * The tests cover the landing step, the fixed aim, a frame of several steps and a missing camera.
 */
#include <gtest/gtest.h>

#include "game/enemies/weapons/EnemyBulletScript.hpp"

#include "tests/game/enemies/FleetFixture.hpp"

using engine::GameObject;
using engine::Ref;
using fleet_testing::RecordingGame;

namespace {

// One fixed step per frame, so a frame is a step of the bolt.
constexpr double kStep = 0.02;
constexpr glm::vec3 kCamera{0.0f, 10.0f, -30.0f};
constexpr glm::vec3 kAim = kCamera + glm::vec3(0.0f, -2.0f, 0.0f);

// A battle controller on "Main Camera" and a bolt flying at SPEED 8 from a point beyond the aim point.
class EnemyBulletScriptTest : public ::testing::Test {
protected:
    engine::Engine engine{testing_support::HeadlessOptions()};
    GameObject* camera = GameObject::Create("Main Camera");
    RecordingGame* game = camera->AddComponent<RecordingGame>();

    EnemyBulletScriptTest() { camera->transform()->localPosition = kCamera; }

    // The result is a Ref because the tests outlive the bolt: it turns false once the bolt is
    // destroyed, where a raw pointer would dangle.
    Ref<GameObject> Bolt(float distance, float power = 0.7f) {
        GameObject* bolt = GameObject::Create("Bolt");
        bolt->transform()->localPosition = kAim + glm::vec3(0.0f, 0.0f, distance);
        auto* script = bolt->AddComponent<game::EnemyBulletScript>();
        script->POWER = power;
        script->SPEED = 8.0f;
        return bolt;
    }
};

}  // namespace

TEST_F(EnemyBulletScriptTest, FromFortyUnitsABoltLandsOnItsFifthStepWithOneShakingHit) {
    Ref<GameObject> bolt = Bolt(40.0f);
    engine.RunFrames(4, kStep);
    EXPECT_TRUE(game->hits.empty());
    // SPEED counts units per step: four steps cover 32 of the 40 units and leave 8 for the fifth.
    EXPECT_NEAR(glm::distance(bolt->transform()->position(), kAim), 8.0f, 1e-3f);
    engine.Frame(kStep);
    ASSERT_EQ(game->hits.size(), 1u);
    EXPECT_FLOAT_EQ(game->hits[0].power, 0.7f);
    EXPECT_FALSE(game->hits[0].noShake);
    EXPECT_FALSE(bolt);
    engine.RunFrames(10, kStep);
    EXPECT_EQ(game->hits.size(), 1u);
}

TEST_F(EnemyBulletScriptTest, TheAimPointIsFixedWhenTheBoltFirstRuns) {
    Ref<GameObject> bolt = Bolt(40.0f);
    engine.Frame(kStep);
    camera->transform()->localPosition += glm::vec3(30.0f, 0.0f, 0.0f);
    engine.RunFrames(3, kStep);
    EXPECT_NEAR(glm::distance(bolt->transform()->position(), kAim), 8.0f, 1e-3f);
    engine.Frame(kStep);
    EXPECT_EQ(game->hits.size(), 1u);
}

TEST_F(EnemyBulletScriptTest, ALongFrameOfManyStepsLandsABoltOnlyOnce) {
    Ref<GameObject> bolt = Bolt(16.0f);
    // A frame of 0.1 seconds holds several steps of 0.02, while 16 units need only two.
    engine.Frame(0.1);
    EXPECT_EQ(game->hits.size(), 1u);
    EXPECT_FALSE(bolt);
}

TEST_F(EnemyBulletScriptTest, WithoutACameraABoltGoesAwayHarmlessly) {
    engine::Object::Destroy(camera);
    engine.Frame(kStep);
    Ref<GameObject> bolt = Bolt(40.0f);
    engine.RunFrames(2, kStep);
    EXPECT_FALSE(bolt);
}
