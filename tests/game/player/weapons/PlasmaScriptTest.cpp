/*
 * Fires one plasma beam with three charges and follows it step by step, checking both the health
 * it takes and the moment it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class PlasmaScriptTest : public ShipFixture {};

TEST_F(PlasmaScriptTest, APlasmaBeamEndsAtTheFirstStepAfterASecond) {
    engine::LogCapture log;
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 20.0f});
    auto* weapon = dynamic_cast<game::PlasmaScript*>(ArmSlot1(WeaponType::PLASMA_BEAM));
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(log.contains("Instantiate plasma"));
    ChargeSlot1(2, enemy->gameObject());
    EXPECT_TRUE(weapon->plasmaShots.empty());
    ChargeSlot1(1, enemy->gameObject());
    ASSERT_EQ(weapon->plasmaShots.size(), 1u);
    const double firedAt = engine.time();

    int steps = 0;
    float health = enemy->Health;
    while (!weapon->plasmaShots.empty() && steps < 100) {
        Step();
        ++steps;
        // The step that removes the beam is counted too, so it still hurts the enemy in its last
        // step.
        EXPECT_NEAR(health - enemy->Health, 0.1f, 1e-4f) << "step " << steps;
        health = enemy->Health;
    }
    EXPECT_GT(engine.time(), firedAt + 1.0);
    // The end lies past one second but at most one step later; the small extra absorbs rounding.
    EXPECT_LE(engine.time(), firedAt + 1.0 + kStep + 1e-6);
    EXPECT_NEAR(100.0f - enemy->Health, 0.1f * float(steps), 1e-3f);
}

}  // namespace
