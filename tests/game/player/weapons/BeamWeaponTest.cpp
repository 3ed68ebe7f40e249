/*
 * Checks that the player's orange beam and plasma and an enemy's plasma share one beam sound,
 * which holds while either side burns and stops after the last beam. Fire starts a beam, Step
 * moves time on, and the tests then compare three things: the weapons' shot lists, the handler's
 * playingBeam flag and the voice itself. The second test destroys the weapon or the emitter
 * mid-beam, where no beam reaches its own end.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.hpp"

#include "game/enemies/weapons/EnemyPlasmaScript.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using engine::GameObject;
using engine::Ref;
using game::WeaponType;
using ship_tests::ShipFixture;
using ship_tests::TargetShip;

// The ship's slots, the sound handler and an enemy's plasma emitter aimed at the ship, so the player's
// beams and the enemy's plasma burn at the same time.
class BeamWeaponTest : public ShipFixture {
protected:
    void SetUp() override {
        AddAudioHandler();
        GameObject* emitter = GameObject::Create("Plasma");
        enemyPlasma = emitter->AddComponent<game::EnemyPlasmaScript>();
        emitter->AddComponent<engine::LineRenderer>()->SetEnabled(false);
        Step();
    }

    // Fires the enemy's plasma or a beam of the weapon in slot 1 at the target.
    void Fire(bool enemy, game::Weapon* weapon, TargetShip* target) {
        // The enemy's shot ignores weapon and target and runs from z 30 to the ship at the origin.
        // The player's shot hands over a full charge at once, so one call makes one beam.
        if (enemy) {
            enemyPlasma->ShootFromTo(glm::vec3(0.0f, 0.0f, 30.0f), glm::vec3(0.0f));
        } else {
            ChargeSlot1(weapon->gridItemsRequiredToShoot, target->gameObject());
        }
    }

    // False as well while the handler has no beam voice yet. This asks the audio, not the flag:
    // the voice may outlast playingBeam for a few steps, so the tests wait ten steps before they
    // expect silence.
    bool BeamSounding() { return ah->beam && audio().IsPlaying(ah->beam->id()); }

    game::EnemyPlasmaScript* enemyPlasma = nullptr;
};

// Takes the two beam weapons only: whatever is not an orange beam is read as plasma.
size_t Beams(game::Weapon* weapon) {
    if (auto* orange = dynamic_cast<game::OrangeBeamScript*>(weapon)) return orange->beamShots.size();
    return dynamic_cast<game::PlasmaScript*>(weapon)->plasmaShots.size();
}

TEST_F(BeamWeaponTest, ThePlayersBeamsAndTheEnemyPlasmaHoldTheBeamSoundUntilTheLastEnds) {
    struct Case {
        WeaponType weapon;
        bool enemyFirst;
    };
    // Both orders are run for each weapon, so the sound passes from player to enemy and from enemy
    // to player.
    const Case cases[] = {
        {WeaponType::ORANGE_BEAM, false},
        {WeaponType::PLASMA_BEAM, false},
        {WeaponType::ORANGE_BEAM, true},
        {WeaponType::PLASMA_BEAM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.weapon == WeaponType::ORANGE_BEAM ? "orange beam" : "plasma")
                                          << (c.enemyFirst ? ", the enemy's plasma first" : " first"));
        TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 30.0f});
        game::Weapon* weapon = ArmSlot1(c.weapon);
        // Reads the live shot lists, so the loops below can ask for the first or the second beam
        // through enemyFirst.
        auto burning = [&](bool enemyBeam) {
            return enemyBeam ? !enemyPlasma->plasmaShots.empty() : Beams(weapon) > 0;
        };
        Fire(c.enemyFirst, weapon, enemy);
        // The gap makes the two beams end apart. It must stay shorter than the first beam's life,
        // which for the player's plasma is about 50 steps.
        Step(25);
        Fire(!c.enemyFirst, weapon, enemy);
        ASSERT_TRUE(burning(true) && burning(false));
        // Counts across both loops, up to 200 and then 400 steps in total, so a beam that never
        // ends cannot hang the test.
        int steps = 0;
        while (burning(c.enemyFirst) && steps++ < 200) Step();
        ASSERT_TRUE(burning(!c.enemyFirst)) << "the second still burns when the first ends";

        // The sound holds at its firing volume for as long as the other burns.
        Step(3);
        EXPECT_TRUE(ah->playingBeam);
        EXPECT_TRUE(BeamSounding());
        // A voice can still be playing while it grows quieter, so the volume is checked as well.
        EXPECT_GE(ah->beam->volume, 0.9f);

        while (burning(!c.enemyFirst) && steps++ < 400) Step();
        EXPECT_FALSE(ah->playingBeam);
        Step(10);
        EXPECT_FALSE(BeamSounding());

        engine::Object::Destroy(enemy->gameObject());
        engine::Object::Destroy(slot1->weapon.get());
        Step();
    }
}

TEST_F(BeamWeaponTest, AWeaponOrEmitterGoneWhileItsBeamsBurnTakesThemAndTheirSoundWithIt) {
    for (WeaponType type : {WeaponType::ORANGE_BEAM, WeaponType::PLASMA_BEAM}) {
        SCOPED_TRACE(int(type));
        TargetShip* enemy = Enemy("Enemy", {0.0f, 0.0f, 30.0f});
        game::Weapon* weapon = ArmSlot1(type);
        Fire(false, weapon, enemy);
        Fire(false, weapon, enemy);
        ASSERT_EQ(Beams(weapon), 2u);
        // Held as a Ref because it is read after the weapon and its list are gone; it turns false
        // once the beam's object is destroyed.
        Ref<GameObject> beam = type == WeaponType::ORANGE_BEAM
                                   ? dynamic_cast<game::OrangeBeamScript*>(weapon)->beamShots[0].GO
                                   : dynamic_cast<game::PlasmaScript*>(weapon)->plasmaShots[0].GO;
        Step(5);
        ASSERT_TRUE(ah->playingBeam);

        // The weapon leaves with the battle, its beams mid-way.
        engine::Object::Destroy(slot1->weapon.get());
        Step();
        EXPECT_FALSE(beam) << "no beam is left drawn";
        EXPECT_FALSE(ah->playingBeam);
        Step(10);
        EXPECT_FALSE(BeamSounding());
        engine::Object::Destroy(enemy->gameObject());
        Step();
    }

    // The enemy's ship is shot down while its plasma burns.
    enemyPlasma->ShootFromTo(glm::vec3(0.0f, 0.0f, 30.0f), glm::vec3(0.0f));
    Step(5);
    ASSERT_TRUE(ah->playingBeam);
    // Comes last because SetUp makes the emitter once for the whole test, and enemyPlasma cannot
    // fire after this.
    engine::Object::Destroy(enemyPlasma->gameObject());
    Step();
    EXPECT_FALSE(ah->playingBeam);
    Step(10);
    EXPECT_FALSE(BeamSounding());
}

}  // namespace
