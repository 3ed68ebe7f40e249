/*
 * Follows missiles from the charge in slot 1 to the hit. Five charges put one missile into
 * launchedMissiles; each step speeds it up and turns it towards its enemy, and the hit takes 4
 * health and destroys its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class MissileScriptTest : public ShipFixture {};

// A missile leaves almost at rest and gains 0.04 units a step: 18.63 units after 30 steps, 19.871 after
// 31, and a motionless enemy 20 units away is hit in the 32nd.
TEST_F(MissileScriptTest, TheFifthChargeLaunchesAMissileThatAcceleratesOntoItsEnemy) {
    AddAudioHandler();
    engine::LogCapture log;
    TargetShip* enemy = Enemy("Enemy", {20.0f, 0.0f, 0.0f});
    auto* missiles = dynamic_cast<game::MissileScript*>(ArmSlot1(WeaponType::MISSILE));
    ASSERT_NE(missiles, nullptr);
    EXPECT_TRUE(log.contains("Instantiate missile"));
    ASSERT_TRUE(missiles->missile);
    // The weapon's own missile object stands at x -100, while a launched one starts from the
    // origin, as checked below.
    EXPECT_EQ(missiles->missile->transform()->localPosition, glm::vec3(-100.0f, 0.0f, 0.0f));

    ChargeSlot1(4, enemy->gameObject());
    EXPECT_TRUE(missiles->launchedMissiles.empty());
    ChargeSlot1(1, enemy->gameObject());
    ASSERT_EQ(missiles->launchedMissiles.size(), 1u);
    EXPECT_TRUE(log.contains("Missile start position is "));
    EXPECT_EQ(audio().PlayCount("MISSILE"), 1);
    // Kept as a Ref so it can still be asked after the hit has emptied the list.
    engine::Ref<engine::GameObject> flying = missiles->launchedMissiles[0].missile;
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->transform()->position(), glm::vec3(0.0f));

    // Step n moves 0.001 + 0.04 × n units, so 30 steps give 0.03 + 0.04 × 465 = 18.63. Step 31
    // adds 1.241 and leaves 0.129, less than the 1.281 the next step covers.
    Step(30);
    ASSERT_TRUE(flying) << "hit too early";
    EXPECT_NEAR(flying->transform()->position().x, 18.63f, 1e-3f);
    EXPECT_GT(flying->transform()->forward().x, 0.99f) << "it faces its enemy";
    Step();
    ASSERT_TRUE(flying) << "hit too early";
    EXPECT_NEAR(flying->transform()->position().x, 19.871f, 1e-3f);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    EXPECT_FALSE(log.contains("Hit with power"));

    Step();
    EXPECT_FLOAT_EQ(enemy->Health, 96.0f);
    EXPECT_TRUE(log.contains("Hit with power 4"));
    EXPECT_TRUE(missiles->launchedMissiles.empty());
    EXPECT_TRUE(missiles->markForRemoval.empty());
    EXPECT_FALSE(flying);
}

TEST_F(MissileScriptTest, AMissileHomesOnAMovingEnemy) {
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 20.0f});
    auto* missiles = dynamic_cast<game::MissileScript*>(ArmSlot1(WeaponType::MISSILE));
    ChargeSlot1(5, enemy->gameObject());
    Step(10);
    // The enemy jumps aside when the missile has covered only about 2.2 units. Flying straight on,
    // it would pass 8 units away.
    enemy->transform()->SetPosition({8.0f, 0.0f, 20.0f});
    int steps = 0;
    // The limit turns a missile that circles for ever into a failure instead of a hang.
    while (!missiles->launchedMissiles.empty() && steps < 200) {
        Step();
        ++steps;
    }
    EXPECT_LT(steps, 200);
    EXPECT_FLOAT_EQ(enemy->Health, 96.0f);
}

}  // namespace
