/*
 * Runs two overlapping beams of one weapon against two enemies. Each beam has its own entry in
 * beamShots, with its own line, target and end time, while both share the handler's playingBeam
 * flag, which may fall only when the list is empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class OrangeBeamScriptTest : public ShipFixture {};

TEST_F(OrangeBeamScriptTest, TwoBeamsHurtTheirEnemiesEveryStepAndTheSoundEndsWithTheLast) {
    AddAudioHandler();
    engine::LogCapture log;
    TargetShip* first = Enemy("First", {-5.0f, 0.0f, 20.0f});
    TargetShip* second = Enemy("Second", {5.0f, 0.0f, 20.0f});
    // Away from the origin, so the line's start shows that the slot's launch position is used.
    slot1->ProjectileLaunchPosition = {0.0f, -2.0f, 0.0f};
    auto* weapon = dynamic_cast<game::OrangeBeamScript*>(ArmSlot1(WeaponType::ORANGE_BEAM));
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(log.contains("Instantiate orange beam"));

    ChargeSlot1(4, first->gameObject());
    EXPECT_TRUE(weapon->beamShots.empty());
    ChargeSlot1(1, first->gameObject());
    ASSERT_EQ(weapon->beamShots.size(), 1u);
    EXPECT_TRUE(ah->playingBeam);
    // A copy that outlives the list's entry; its Line and GO still refer to the live objects, so
    // later moves and the removal show through it.
    const game::OrangeBeamShot beam = weapon->beamShots[0];
    ASSERT_TRUE(beam.Line);
    EXPECT_TRUE(beam.Line->enabled());
    EXPECT_EQ(beam.Line->GetPosition(0), glm::vec3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(beam.Line->GetPosition(1), first->transform()->position());
    EXPECT_NEAR(beam.RemoveAt, engine.time() + 1.4, 1e-4);

    // Sets the second beam ten steps behind, so there is a stretch in which it burns alone.
    Step(10);
    ChargeSlot1(5, second->gameObject());
    ASSERT_EQ(weapon->beamShots.size(), 2u);
    float before[] = {first->Health, second->Health};
    Step();
    // Each enemy loses the full 0.2 to its own beam; two beams do not split the damage.
    EXPECT_NEAR(before[0] - first->Health, 0.2f, 1e-4f);
    EXPECT_NEAR(before[1] - second->Health, 0.2f, 1e-4f);

    // The beam's far end follows its enemy.
    first->transform()->SetPosition({-6.0f, 1.0f, 20.0f});
    Step();
    EXPECT_EQ(beam.Line->GetPosition(1), glm::vec3(-6.0f, 1.0f, 20.0f));
    EXPECT_EQ(beam.Line->GetPosition(0), glm::vec3(0.0f, -2.0f, 0.0f));

    while (weapon->beamShots.size() == 2) Step();
    EXPECT_FALSE(beam.GO) << "the first beam's object goes when it ends";
    EXPECT_TRUE(ah->playingBeam) << "the second beam still fires";
    while (!weapon->beamShots.empty()) Step();
    EXPECT_FALSE(ah->playingBeam);
    // 70 steps of 0.2 for each beam, plus the step in which it ends.
    EXPECT_NEAR(100.0f - first->Health, 71 * 0.2f, 0.21f);
    // 71 × 0.2 = 14.2 health. The tolerance of 0.21 lets the end fall one step earlier or later
    // through rounding of the time.
    EXPECT_NEAR(100.0f - second->Health, 71 * 0.2f, 0.21f);
}

}  // namespace
