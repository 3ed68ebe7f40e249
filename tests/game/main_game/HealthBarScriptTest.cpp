#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"

#include "game/main_game/HealthBarScript.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using ship_tests::ShipFixture;

// A ship whose profile has a base hull of 100 and three shield upgrades, run for its first frame.
class HealthBarScriptTest : public ShipFixture {
protected:
    void SetUp() override {
        profile->MAX_HEALTH = 100.0f;
        profile->SHIELD_UPGRADE_LEVEL = 3;
        // The scene's own scale of the bar, which stays until the first change.
        healthScalingBar->transform()->localScale = {0.5f, 1.0f, 1.0f};
        healthBar->healthText = hullText =
            Child(healthBar->gameObject(), "HullText")->AddComponent<engine::Text>();
        Step();
    }
    float barScale() const { return healthScalingBar->transform()->localScale.x; }
    engine::Text* hullText = nullptr;
};

TEST_F(HealthBarScriptTest, ShieldLevelsRaiseTheMaximumAndTheStartingHealth) {
    EXPECT_FLOAT_EQ(healthBar->maxHealth, 130.0f);
    EXPECT_FLOAT_EQ(healthBar->currentHealth, 130.0f);
    EXPECT_FLOAT_EQ(ship->GetHealth(), 130.0f);
    EXPECT_FLOAT_EQ(barScale(), 0.5f);
}

TEST_F(HealthBarScriptTest, RepairAddsAShareOfTheMaximumByRepairLevelUpToTheMaximum) {
    struct Case {
        int repairLevel;
        float before;
        float after;
    };
    const Case cases[] = {
        {0, 100.0f, 101.3f},                         // one per cent of 130
        {9, 100.0f, 101.3f},                         // still one per cent
        {10, 100.0f, 102.6f},                        // two per cent from level 10 on
        {25, 100.0f, 103.9f}, {10, 129.0f, 130.0f},  // capped at the maximum
        {0, 130.0f, 130.0f},                         // a repair at full health changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "repair level " << c.repairLevel << " from " << c.before);
        profile->REPAIR_TILE_UPGRADE_LEVEL = c.repairLevel;
        healthBar->currentHealth = c.before;
        ship->AddHealth();
        EXPECT_NEAR(ship->GetHealth(), c.after, 1e-4f);
        EXPECT_NEAR(barScale(), c.after / 130.0f, 1e-6f);
    }
}

TEST_F(HealthBarScriptTest, TheKillingHitOvershootsAndReportsTheDefeatOnce) {
    ship->GotHit(127.0f);
    EXPECT_FLOAT_EQ(ship->GetHealth(), 3.0f);
    EXPECT_EQ(game->died, 0);

    ship->GotHit(5.0f);
    EXPECT_FLOAT_EQ(ship->GetHealth(), -2.0f);
    EXPECT_FLOAT_EQ(barScale(), -2.0f / 130.0f);
    EXPECT_EQ(game->died, 1);

    ship->GotHit(5.0f);
    healthBar->RemoveAllHealth();
    EXPECT_FLOAT_EQ(ship->GetHealth(), -2.0f);
    EXPECT_EQ(game->died, 1);
}

TEST_F(HealthBarScriptTest, RemovingAllHealthDestroysTheShip) {
    healthBar->RemoveAllHealth();
    EXPECT_FLOAT_EQ(ship->GetHealth(), 0.0f);
    EXPECT_EQ(game->died, 1);
}

TEST_F(HealthBarScriptTest, RebirthRestoresTheMaximumOfTheBattlesStart) {
    ship->GotHit(200.0f);
    ASSERT_EQ(game->died, 1);
    // A shield bought meanwhile does not count until the next battle.
    profile->SHIELD_UPGRADE_LEVEL = 5;
    ship->Rebirth();
    EXPECT_FLOAT_EQ(ship->GetHealth(), 130.0f);
    EXPECT_FLOAT_EQ(barScale(), 1.0f);

    // Alive again, so the next defeat is reported too.
    ship->GotHit(131.0f);
    EXPECT_EQ(game->died, 2);
}

TEST_F(HealthBarScriptTest, TheHullsNumberFollowsTheHull) {
    EXPECT_EQ(hullText->text, "130 / 130") << "from the battle's start";
    // What each change leaves the text showing: a part of a point left counts as a whole one until it
    // is gone, and a repair that sums to a whole number shows that number.
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* shown;
    };
    const Case cases[] = {
        {"a hit of 57.5", [&] { ship->GotHit(57.5f); }, "73 / 130"},
        {"a hit of 0.5", [&] { ship->GotHit(0.5f); }, "72 / 130"},
        {"a repair of 1.3", [&] { ship->AddHealth(); }, "74 / 130"},
        {"nine repairs more",
         [&] {
             for (int i = 0; i < 9; ++i) ship->AddHealth();
         },
         "85 / 130"},
        {"a hit leaving 0.4", [&] { ship->GotHit(ship->GetHealth() - 0.4f); }, "1 / 130"},
        {"the killing hit", [&] { ship->GotHit(5.0f); }, "0 / 130"},
        {"a rebirth", [&] { ship->Rebirth(); }, "130 / 130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(hullText->text, c.shown);
        EXPECT_EQ(healthBar->HealthCaption(), c.shown);
    }
}

}  // namespace
