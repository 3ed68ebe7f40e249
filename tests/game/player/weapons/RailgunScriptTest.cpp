/*
 * Tests the railgun, whose slug is the weapon object in the slot itself. One charge sets the
 * target, the slug flies 7.5 units a step, and the strike destroys it, so each further shot needs
 * the slot armed again.
 */
#include <gtest/gtest.h>

#include "tests/game/player/ShipFixture.hpp"

namespace {

using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

class RailgunScriptTest : public ShipFixture {};

TEST_F(RailgunScriptTest, PowerGrowsEveryFiveLaserLevelsAndTheEnemyScalesItAgain) {
    struct Case {
        int level;
        float power;
        float damage;  // power × (level div 4 + 1)
    };
    // At level 5 the power is 0.5 × (5 div 5 + 1) = 1, and the enemy doubles it to 2. At level 10
    // it is 1.5, tripled to 4.5.
    const Case cases[] = {
        {0, 0.5f, 0.5f}, {4, 0.5f, 1.0f}, {5, 1.0f, 2.0f}, {7, 1.0f, 2.0f}, {10, 1.5f, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before arming, because the power is checked right after ArmSlot1 with no step
        // between.
        profile->WEAPON_UPGRADE_LEVEL = c.level;
        TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 30.0f});
        auto* railgun = dynamic_cast<game::RailgunScript*>(ArmSlot1(WeaponType::RAILGUN));
        ASSERT_NE(railgun, nullptr);
        EXPECT_FLOAT_EQ(railgun->power, c.power);
        EXPECT_FLOAT_EQ(railgun->projectileSpeed, 7.5f);
        engine::Ref<engine::GameObject> slug = slot1->weapon;

        ChargeSlot1(1, enemy->gameObject());
        EXPECT_TRUE(railgun->targetSet);
        Step(3);
        EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
        ASSERT_TRUE(slug);
        // Three steps of 7.5 make 22.5; the fourth reaches the enemy at 30.
        EXPECT_FLOAT_EQ(slug->transform()->position().z, 22.5f);
        Step();
        EXPECT_FLOAT_EQ(enemy->Health, 100.0f - c.damage);
        EXPECT_FALSE(slug) << "the slug is gone after its strike";
        engine::Object::Destroy(enemy->gameObject());
    }
}

TEST_F(RailgunScriptTest, AChargeWhileTheSlugFliesReaimsIt) {
    TargetShip* first = Enemy("First", {0.0f, 0.0f, 30.0f});
    TargetShip* second = Enemy("Second", {0.0f, 0.0f, -15.0f});
    ArmSlot1(WeaponType::RAILGUN);
    ChargeSlot1(1, first->gameObject());
    Step();
    // The slug is at z 7.5 by now and has 22.5 units back to the second enemy, three steps, so ten
    // are ample.
    ChargeSlot1(1, second->gameObject());
    Step(10);
    EXPECT_FLOAT_EQ(first->Health, 100.0f);
    EXPECT_FLOAT_EQ(second->Health, 99.5f);
}

}  // namespace
