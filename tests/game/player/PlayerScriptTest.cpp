#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"

#include "game/player/PlayerScript.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using engine::GameObject;
using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

// One laser shot as the test saw it: which laser fired, when, and at which enemy's position.
struct LaserFiring {
    std::string laser;
    double time;
    glm::vec3 target;
};

// The ship with sound, its first frame run. The lasers' bolts stand still, so every bolt a laser has
// fired stays in its list and each firing can be read off.
class LaserQueueTest : public ShipFixture {
protected:
    TargetShip* near = nullptr;
    TargetShip* far = nullptr;
    std::vector<LaserFiring> firings;
    size_t seenA = 0;
    size_t seenB = 0;

    void SetUp() override {
        AddAudioHandler();
        near = Enemy("Near", {0.0f, 0.0f, 30.0f});
        far = Enemy("Far", {0.0f, 0.0f, 60.0f});
        laserA->projectileSpeed = 0.0f;
        laserB->projectileSpeed = 0.0f;
        Step();
    }

    // Notes the shots fired since the last look.
    void Record() {
        const double now = engine.time();
        for (; seenA < laserA->laserShots.size(); ++seenA)
            firings.push_back({"LaserA", now, laserA->laserShots[seenA].Target});
        for (; seenB < laserB->laserShots.size(); ++seenB)
            firings.push_back({"LaserB", now, laserB->laserShots[seenB].Target});
    }
    void RunRecording(double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end - 1e-9) {
            engine.Frame(1.0 / 60.0);
            Record();
        }
    }
};

TEST_F(LaserQueueTest, AMoveOfThreeLaserTilesFiresAlternatelyAFifthOfASecondApart) {
    const double start = engine.time();
    for (int i = 0; i < 3; ++i) ship->ShootLaser(near->gameObject());
    Record();
    RunRecording(0.7);

    ASSERT_EQ(firings.size(), 3u);
    const char* expected[] = {"LaserA", "LaserB", "LaserA"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firings[i].laser, expected[i]);
        // Each shot comes in the first frame once its fifth of a second is up.
        const double due = start + 0.2 * double(i);
        EXPECT_GE(firings[i].time, due - 1e-5);
        EXPECT_LT(firings[i].time, due + 1.0 / 60.0);
    }
    EXPECT_EQ(audio().PlayCount("LASER"), 3);
    EXPECT_TRUE(ship->targets.empty());

    // The alternation goes on in the next move.
    ship->ShootLaser(near->gameObject());
    Record();
    ASSERT_EQ(firings.size(), 4u);
    EXPECT_EQ(firings[3].laser, "LaserB");
    EXPECT_EQ(audio().PlayCount("LASER"), 4);
}

TEST_F(LaserQueueTest, LaserTilesOfALaterMoveFollowTheShotsAlreadyQueued) {
    ship->ShootLaser(near->gameObject());
    ship->ShootLaser(near->gameObject());
    Record();
    RunRecording(0.1);
    ship->ShootLaser(far->gameObject());
    Record();
    ASSERT_EQ(firings.size(), 1u) << "the late shot waits for its turn";
    RunRecording(0.6);

    ASSERT_EQ(firings.size(), 3u);
    EXPECT_EQ(firings[0].target, near->transform()->position());
    EXPECT_EQ(firings[1].target, near->transform()->position());
    EXPECT_EQ(firings[2].target, far->transform()->position());
    EXPECT_NEAR(firings[2].time - firings[1].time, 0.2, 1.0 / 60.0 + 1e-5);
}

TEST_F(LaserQueueTest, AnEnemyGoneBeforeItsTurnCostsTheTurnButNoBolt) {
    ship->ShootLaser(near->gameObject());
    ship->ShootLaser(far->gameObject());
    ship->ShootLaser(near->gameObject());
    engine::Object::Destroy(far->gameObject());
    Record();
    RunRecording(0.7);

    ASSERT_EQ(firings.size(), 2u);
    EXPECT_EQ(firings[0].laser, "LaserA");
    EXPECT_EQ(firings[1].laser, "LaserA") << "LaserB's turn went to the vanished enemy";
    EXPECT_NEAR(firings[1].time - firings[0].time, 0.4, 1.0 / 60.0 + 1e-5);
    EXPECT_EQ(audio().PlayCount("LASER"), 3);
}

class PlayerScriptTest : public ShipFixture {};

TEST_F(PlayerScriptTest, TheSlotsGetTheirWeaponsAndTheShipReportsReady) {
    engine::LogCapture log;
    Step();
    ship->PrepareWeaponSlots(WeaponType::PLASMA_BEAM, WeaponType::TURRET);
    ship->SetWeaponTargets(2, 1);
    ship->EnemiesReady();

    ASSERT_TRUE(slot1->weapon && slot2->weapon);
    EXPECT_EQ(slot1->weapon->name, "PlasmaGun");
    EXPECT_EQ(slot2->weapon->name, "Turret");
    EXPECT_NE(dynamic_cast<game::PlasmaScript*>(slot1->weaponInSlot.get()), nullptr);
    EXPECT_NE(dynamic_cast<game::TurretScript*>(slot2->weaponInSlot.get()), nullptr);
    EXPECT_TRUE(log.contains("Instantiate plasma"));
    EXPECT_TRUE(log.contains("Targets 2, 1"));
    EXPECT_EQ(game->readyToStart, 1);
}

TEST_F(PlayerScriptTest, EveryWeaponTypeSpawnsItsTemplateUnderItsName) {
    struct Case {
        WeaponType type;
        const char* name;
    };
    const Case cases[] = {
        {WeaponType::MISSILE, "Missile"},        {WeaponType::RAILGUN, "Railgun"},
        {WeaponType::ORANGE_BEAM, "OrangeBeam"}, {WeaponType::PLASMA_BEAM, "PlasmaGun"},
        {WeaponType::TURRET, "Turret"},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slot2->SetWeapon(c.type);
        ASSERT_TRUE(slot2->weapon);
        EXPECT_EQ(slot2->weapon->name, c.name);
        EXPECT_EQ(slot2->weaponInSlot->gameObject(), slot2->weapon.get());
        Step();
        // The previous weapon does not linger beside the new one.
        EXPECT_EQ(GameObject::Find(c.name), slot2->weapon.get());
    }
}

// Each slot weapon fires on its count of charges, at the enemy the slot's targeting rule picked, and
// not before.
TEST_F(PlayerScriptTest, ASlotWeaponFiresOnItsCountOfChargesAtThePickedEnemy) {
    struct Case {
        WeaponType type;
        int charges;
    };
    const Case cases[] = {
        {WeaponType::MISSILE, 5},     {WeaponType::RAILGUN, 1}, {WeaponType::ORANGE_BEAM, 5},
        {WeaponType::PLASMA_BEAM, 3}, {WeaponType::TURRET, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TargetShip* picked = Enemy("Picked", {0.0f, 0.0f, 12.0f});
        TargetShip* other = Enemy("Other", {0.0f, 0.0f, -12.0f});
        game->chosen[2] = other->gameObject();
        Step();
        slot1->SetWeapon(c.type);
        Step();
        game->targetRequests.clear();

        ChargeSlot1(c.charges - 1, picked->gameObject());
        Step(150);
        EXPECT_FLOAT_EQ(picked->Health, 100.0f) << "fired too early";

        ChargeSlot1(1, picked->gameObject());
        Step(150);
        EXPECT_LT(picked->Health, 100.0f);
        EXPECT_FLOAT_EQ(other->Health, 100.0f);
        EXPECT_EQ(game->targetRequests, std::vector<int>(size_t(c.charges), 1));

        engine::Object::Destroy(picked->gameObject());
        engine::Object::Destroy(other->gameObject());
        if (slot1->weapon) engine::Object::Destroy(slot1->weapon.get());
        Step();
    }
}

TEST_F(PlayerScriptTest, OnlySlotsOneAndTwoCanBeCharged) {
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 10.0f});
    game->chosen[1] = enemy->gameObject();
    game->chosen[2] = enemy->gameObject();
    ArmSlot1(WeaponType::RAILGUN);
    for (int slot : {0, 3, -1}) ship->ShootWeaponInSlot(slot);
    Step(20);
    EXPECT_TRUE(game->targetRequests.empty());
    EXPECT_EQ(slot1->weaponInSlot->collectedGridItems, 0);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
}

// The slot's bar shows the charges collected against the charges a shot needs and empties when the
// weapon fires; charges with no enemy left wait on a full bar.
TEST_F(PlayerScriptTest, TheSlotBarFollowsTheWeaponsCharge) {
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 10.0f});
    ArmSlot1(WeaponType::PLASMA_BEAM);
    auto fill = [&] { return bar1Scaling->transform()->localScale.x; };

    ChargeSlot1(1, enemy->gameObject());
    EXPECT_FLOAT_EQ(bar1->MaxEnergy, 3.0f);
    EXPECT_FLOAT_EQ(fill(), 1.0f / 3.0f);
    ChargeSlot1(1, enemy->gameObject());
    EXPECT_FLOAT_EQ(fill(), 2.0f / 3.0f);

    ChargeSlot1(1, nullptr);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    ChargeSlot1(1, nullptr);
    EXPECT_FLOAT_EQ(fill(), 1.0f) << "never beyond full";

    ChargeSlot1(1, enemy->gameObject());
    auto* plasma = dynamic_cast<game::PlasmaScript*>(slot1->weaponInSlot.get());
    ASSERT_NE(plasma, nullptr);
    EXPECT_EQ(plasma->plasmaShots.size(), 1u);
    EXPECT_FLOAT_EQ(bar1->currentEnergy, 0.01f);
    EXPECT_FLOAT_EQ(fill(), 0.01f / 3.0f);

    ChargeSlot1(1, enemy->gameObject());
    EXPECT_FLOAT_EQ(fill(), 1.0f / 3.0f);
    // The other slot's bar is not touched.
    EXPECT_FLOAT_EQ(bar2->currentEnergy, 0.01f);
}

// A slot bar shows one pip per charge a shot of the slot's weapon takes and lights one per charge
// collected; the row follows the weapon when the slot is filled anew.
TEST_F(PlayerScriptTest, TheSlotsPipsCountTheWeaponsChargesAndLightAsItCharges) {
    const glm::vec4 lit{0.2f, 0.8f, 1.0f, 1.0f}, unlit{0.2f, 0.8f, 1.0f, 0.2f};
    bar1->weaponSlot = slot1;
    bar1->litPipColor = lit;
    bar1->unlitPipColor = unlit;
    for (int i = 0; i < 5; ++i)
        bar1->pips.emplace_back(Child(bar1->gameObject(), "Pip")->AddComponent<engine::Image>());
    auto shown = [&] {
        return int(std::count_if(bar1->pips.begin(), bar1->pips.end(),
                                 [](const auto& pip) { return pip->gameObject()->activeSelf(); }));
    };
    auto litCount = [&] {
        return int(std::count_if(bar1->pips.begin(), bar1->pips.end(), [&](const auto& pip) {
            return pip->gameObject()->activeSelf() && pip->color == lit;
        }));
    };

    struct Case {
        WeaponType weapon;
        int charges;
    };
    const Case cases[] = {{WeaponType::MISSILE, 5},
                          {WeaponType::PLASMA_BEAM, 3},
                          {WeaponType::ORANGE_BEAM, 5},
                          {WeaponType::TURRET, 3},
                          {WeaponType::RAILGUN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.weapon));
        game::Weapon* weapon = ArmSlot1(c.weapon);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->gridItemsRequiredToShoot, c.charges);
        EXPECT_EQ(bar1->PipCount(), c.charges);
        EXPECT_EQ(shown(), c.charges);
        EXPECT_EQ(litCount(), 0);
        // Charges with no enemy left wait in the weapon, one short of a shot.
        ChargeSlot1(c.charges - 1, nullptr);
        Step();
        EXPECT_EQ(shown(), c.charges);
        EXPECT_EQ(litCount(), c.charges - 1);
    }
    // The railgun is gone after its strike: its slot shows no pips.
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 10.0f});
    ChargeSlot1(1, enemy->gameObject());
    Step(10);
    ASSERT_FALSE(slot1->weaponInSlot);
    EXPECT_EQ(shown(), 0);
}

TEST_F(PlayerScriptTest, TheRailgunsBarStaysEmptyAfterItsStrike) {
    TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 10.0f});
    ArmSlot1(WeaponType::RAILGUN);
    ChargeSlot1(1, enemy->gameObject());
    Step(10);
    const float afterStrike = enemy->Health;
    ASSERT_LT(afterStrike, 100.0f);
    ASSERT_FALSE(slot1->weaponInSlot);

    ChargeSlot1(3, enemy->gameObject());
    Step(10);
    EXPECT_FLOAT_EQ(enemy->Health, afterStrike);
    EXPECT_FLOAT_EQ(bar1->currentEnergy, 0.01f);
}

// A hull the profile gives no strength (base 100 less 200 from a shield level of -20, as a damaged save
// could once give) starts below 0, where the bar ignores hits: the ship must still be destroyable.
TEST_F(PlayerScriptTest, AHullWithoutStrengthIsLostAtTheFirstHitAndReportedOnce) {
    profile->MAX_HEALTH = 100.0f;
    profile->SHIELD_UPGRADE_LEVEL = -20;
    Step();
    ASSERT_FLOAT_EQ(ship->GetHealth(), -100.0f);

    ship->GotHit(0.5f);
    EXPECT_EQ(game->died, 1);
    ship->GotHit(0.5f);
    EXPECT_EQ(game->died, 1) << "the defeat is reported once";

    // A rebirth gives the same hull, lost again at its first hit.
    ship->Rebirth();
    ship->GotHit(0.5f);
    EXPECT_EQ(game->died, 2);
}

}  // namespace
