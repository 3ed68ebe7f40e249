/*
 * Tests the laser by calling ShootFromTo directly on the fixture's laserA, without a weapon slot.
 * A shot adds a bolt to laserShots; the following frames move it until it takes health from its
 * enemy and leaves the list. A step has to run before the first shot, because the laser sets its
 * power and firing position there.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using engine::GameObject;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class LaserScriptTest : public ShipFixture {};

TEST_F(LaserScriptTest, SetUpHidesTheOwnLineAndFiresFromWhereTheLaserStands) {
    auto* line = laserA->gameObject()->AddComponent<engine::LineRenderer>();
    laserA->power = 9.0f;  // a scene value the laser's own strength overrides
    Step();
    EXPECT_FALSE(line->enabled());
    EXPECT_FLOAT_EQ(laserA->power, 1.5f);
    EXPECT_EQ(laserA->laserOrigPos, glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(laserA->PDO.get(), profile->gameObject());

    // The queue hands over the zero vector; the bolt leaves from the laser all the same.
    TargetShip* enemy = Enemy("Enemy", {-1.0f, 0.0f, 30.0f});
    laserA->ShootFromTo(glm::vec3(0.0f), enemy->gameObject());
    ASSERT_EQ(laserA->laserShots.size(), 1u);
    EXPECT_EQ(laserA->laserShots[0].Begin, glm::vec3(-1.0f, 0.0f, 0.0f));
}

// Runs on an engine of its own, without the fixture, whose profile the laser would find. Here the
// first frame finds none, so the laser creates the PDO object itself and logs it.
TEST(LaserScriptSetUp, MakesTheProfileWhenNoScreenHasYet) {
    engine::Engine engine{testing_support::HeadlessOptions()};
    engine::LogCapture log;
    GameObject::Create("LaserA")->AddComponent<game::LaserScript>();
    engine.Frame(1.0 / 60.0);
    GameObject* pdo = GameObject::Find("PDO");
    ASSERT_NE(pdo, nullptr);
    EXPECT_NE(pdo->GetComponent<game::PDOScript>(), nullptr);
    EXPECT_TRUE(log.contains("creating PDO in LaserScript"));
}

// A bolt is at most 10 units long, moves 12 units a frame and hits when its tail arrives.
TEST_F(LaserScriptTest, ABoltHitsWhenItsTailReachesTheEnemy) {
    struct Case {
        float distance;
        float lengthWhenFired;
        int hitFrame;
    };
    // The bolt is as long as the distance, up to 10, and its tail starts at the laser. At 12 units
    // a frame the tail covers 6 units in one frame, 30 in three (30 / 12 = 2.5) and 50 in five
    // (4.17).
    const Case cases[] = {{6.0f, 6.0f, 1}, {30.0f, 10.0f, 3}, {50.0f, 10.0f, 5}};
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        TargetShip* enemy = Enemy("Enemy", laserA->laserOrigPos + glm::vec3(0.0f, 0.0f, c.distance));
        Step();
        laserA->ShootFromTo(glm::vec3(0.0f), enemy->gameObject());
        ASSERT_EQ(laserA->laserShots.size(), 1u);
        // A copy, since the list's entry is gone after the hit while shot.GO is still read below.
        const game::LaserShot shot = laserA->laserShots[0];
        EXPECT_FLOAT_EQ(glm::distance(shot.Begin, shot.End), c.lengthWhenFired);
        ASSERT_TRUE(shot.Line && shot.Line->enabled());
        EXPECT_EQ(shot.Line->GetPosition(1), shot.End);

        int frames = 0;
        while (!laserA->laserShots.empty() && frames < 20) {
            engine.Frame(1.0 / 60.0);
            ++frames;
        }
        EXPECT_EQ(frames, c.hitFrame);
        EXPECT_FLOAT_EQ(enemy->Health, 98.5f);
        EXPECT_FALSE(shot.GO) << "the bolt's object goes with the hit";
        engine::Object::Destroy(enemy->gameObject());
    }
}

TEST_F(LaserScriptTest, TheLaserUpgradeScalesTheHitAtTheEnemy) {
    // Level 4 doubles the hit: 1.5 × (4 div 4 + 1) = 3, which leaves 97 of 100. At 6 units the
    // bolt arrives within the single step below.
    profile->WEAPON_UPGRADE_LEVEL = 4;
    TargetShip* enemy = Enemy("Enemy", {-1.0f, 0.0f, 6.0f});
    Step();
    laserA->ShootFromTo(glm::vec3(0.0f), enemy->gameObject());
    Step();
    EXPECT_FLOAT_EQ(enemy->Health, 97.0f);
}

TEST_F(LaserScriptTest, AChargeWithoutATargetCountsAndTheNextOneFires) {
    laserA->gridItemsRequiredToShoot = 2;
    TargetShip* enemy = Enemy("Enemy", {-1.0f, 0.0f, 6.0f});
    Step();
    // A null target fires nothing, yet the charge is kept as 1 of 2. The next charge completes the
    // pair, fires and sets the count back to 0.
    laserA->ShootFromTo(glm::vec3(0.0f), nullptr);
    EXPECT_EQ(laserA->collectedGridItems, 1);
    EXPECT_TRUE(laserA->laserShots.empty());
    laserA->ShootFromTo(glm::vec3(0.0f), enemy->gameObject());
    EXPECT_EQ(laserA->collectedGridItems, 0);
    EXPECT_EQ(laserA->laserShots.size(), 1u);
}

}  // namespace
