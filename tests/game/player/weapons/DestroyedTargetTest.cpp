#include <functional>

#include <gtest/gtest.h>

#include "tests/game/player/ShipFixture.hpp"

namespace {

using engine::GameObject;
using engine::Ref;
using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

// A boss picked as a target shortly before the fleet removes it: its object is destroyed while shots at
// it are still under way. Those shots end without touching it; every other shot goes on.
class DestroyedTargetTest : public ShipFixture {
protected:
    void SetUp() override { AddAudioHandler(); }
};

template <typename W, typename List>
std::function<size_t(game::Weapon&)> Count(List W::*list) {
    return [list](game::Weapon& weapon) { return (dynamic_cast<W&>(weapon).*list).size(); };
}

TEST_F(DestroyedTargetTest, ShotsAtAVanishedEnemyEndQuietlyAndTheOthersGoOn) {
    struct Case {
        const char* name;
        // The laser is not a slot weapon: the queue fires it directly.
        bool laser;
        WeaponType slotWeapon;
        int chargesPerShot;
        // Lasers and turret tracers hit the enemy of their weapon's latest firing; the others their own.
        bool hitsGoToLatest;
        std::function<size_t(game::Weapon&)> inFlight;
    };
    const Case cases[] = {
        {"laser", true, WeaponType::MISSILE, 1, true, Count(&game::LaserScript::laserShots)},
        {"missile", false, WeaponType::MISSILE, 5, false, Count(&game::MissileScript::launchedMissiles)},
        {"orange beam", false, WeaponType::ORANGE_BEAM, 5, false, Count(&game::OrangeBeamScript::beamShots)},
        {"plasma", false, WeaponType::PLASMA_BEAM, 3, false, Count(&game::PlasmaScript::plasmaShots)},
        {"turret", false, WeaponType::TURRET, 3, true, Count(&game::TurretScript::turretShots)},
    };
    laserA->projectileSpeed = 4.0f;  // slow bolts, so the laser's are under way too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boss far off, the other enemy nearer, so every shot is still under way when the boss goes.
        TargetShip* boss = Enemy("Boss", {0.0f, 0.0f, 80.0f});
        TargetShip* other = Enemy("Other", {0.0f, 0.0f, -40.0f});
        game::Weapon* weapon = c.laser ? static_cast<game::Weapon*>(laserA) : ArmSlot1(c.slotWeapon);
        Step();
        auto fire = [&](TargetShip* target) {
            if (c.laser) {
                laserA->ShootFromTo(glm::vec3(0.0f), target->gameObject());
            } else {
                ChargeSlot1(c.chargesPerShot, target->gameObject());
            }
        };
        // The boss's shot is the one whose enemy vanishes; where hits follow the latest firing, it is
        // fired last.
        fire(c.hitsGoToLatest ? other : boss);
        fire(c.hitsGoToLatest ? boss : other);
        ASSERT_EQ(c.inFlight(*weapon), 2u);
        Step();
        const float otherBefore = other->Health;
        engine::Object::Destroy(boss->gameObject());
        Step(250);

        EXPECT_EQ(c.inFlight(*weapon), 0u) << "every shot has ended";
        if (c.hitsGoToLatest) {
            EXPECT_FLOAT_EQ(other->Health, otherBefore) << "the hits belonged to the vanished boss";
        } else {
            EXPECT_LT(other->Health, otherBefore) << "the other shot went on hitting";
        }
        EXPECT_EQ(GameObject::Find("LaserShot"), nullptr);
        EXPECT_EQ(GameObject::Find("TurretShot"), nullptr);
        EXPECT_FALSE(ah->playingBeam);

        engine::Object::Destroy(other->gameObject());
        if (!c.laser) engine::Object::Destroy(slot1->weapon.get());
        Step();
    }
}

TEST_F(DestroyedTargetTest, TheLastBeamEndingWithItsEnemyStopsTheBeamSound) {
    for (WeaponType type : {WeaponType::ORANGE_BEAM, WeaponType::PLASMA_BEAM}) {
        SCOPED_TRACE(int(type));
        TargetShip* boss = Enemy("Boss", {0.0f, 0.0f, 30.0f});
        game::Weapon* weapon = ArmSlot1(type);
        ChargeSlot1(weapon->gridItemsRequiredToShoot, boss->gameObject());
        Step(5);
        ASSERT_TRUE(ah->playingBeam);
        Ref<GameObject> beam = type == WeaponType::ORANGE_BEAM
                                   ? dynamic_cast<game::OrangeBeamScript*>(weapon)->beamShots.at(0).GO
                                   : dynamic_cast<game::PlasmaScript*>(weapon)->plasmaShots.at(0).GO;
        ASSERT_TRUE(beam);
        engine::Object::Destroy(boss->gameObject());
        // The boss goes at the end of the next frame; the beam notices in the step after.
        Step(2);
        EXPECT_FALSE(ah->playingBeam);
        EXPECT_FALSE(beam);
        engine::Object::Destroy(slot1->weapon.get());
        Step();
    }
}

TEST_F(DestroyedTargetTest, TheRailgunSlugWhoseEnemyVanishedEndsWithoutAHit) {
    TargetShip* boss = Enemy("Boss", {0.0f, 0.0f, 80.0f});
    TargetShip* other = Enemy("Other", {0.0f, 0.0f, 80.0f});
    ArmSlot1(WeaponType::RAILGUN);
    Ref<GameObject> slug = slot1->weapon;
    ChargeSlot1(1, boss->gameObject());
    Step(2);
    engine::Object::Destroy(boss->gameObject());
    Step(20);
    EXPECT_FALSE(slug);
    EXPECT_FLOAT_EQ(other->Health, 100.0f);
    ChargeSlot1(2, other->gameObject());
    Step(20);
    EXPECT_FLOAT_EQ(other->Health, 100.0f);
}

}  // namespace
