/*
 * Checks that three charges start one burst of three tracers. The first leaves at once and the
 * others follow by themselves in later steps; the start times of the TURRET voices show when each
 * one was fired.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/player/ShipFixture.hpp"

namespace {

using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class TurretScriptTest : public ShipFixture {};

TEST_F(TurretScriptTest, OneFiringIsABurstOfThreeTracersAQuarterSecondApart) {
    AddAudioHandler();
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 20.0f});
    auto* turret = dynamic_cast<game::TurretScript*>(ArmSlot1(WeaponType::TURRET));
    ASSERT_NE(turret, nullptr);
    ChargeSlot1(2, enemy->gameObject());
    EXPECT_TRUE(turret->turretShots.empty());
    const double firedAt = engine.time();
    ChargeSlot1(1, enemy->gameObject());
    ASSERT_EQ(turret->turretShots.size(), 1u);
    // A copy, so the tracer's object can be checked after the list has emptied.
    const game::TurretShot tracer = turret->turretShots[0];
    ASSERT_TRUE(tracer.Line);
    EXPECT_EQ(tracer.Line->material, turretMaterial);
    EXPECT_FLOAT_EQ(glm::distance(tracer.Begin, tracer.End), 5.0f);

    // Fifty steps are long enough for all three tracers to leave and arrive: 3 × 3.5 = 10.5
    // health, leaving 89.5.
    Step(50);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f - 3 * 3.5f);
    EXPECT_TRUE(turret->turretShots.empty());
    EXPECT_FALSE(tracer.GO);

    std::vector<double> sounds;
    for (const auto& voice : audio().voices()) {
        if (voice.clip == "TURRET") sounds.push_back(voice.startedAt);
    }
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_DOUBLE_EQ(sounds[0], firedAt);
    // Each tracer comes in the first step once its quarter second after the previous one is up.
    for (size_t i = 1; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        // A quarter second is no whole number of 0.02 second steps: twelve make 0.24, so the
        // tracer comes with the thirteenth, at 0.26. The small allowance below 0.25 is for
        // rounding.
        EXPECT_GE(sounds[i] - sounds[i - 1], 0.25 - 1e-5);
        EXPECT_LT(sounds[i] - sounds[i - 1], 0.25 + kStep);
    }
}

}  // namespace
