/*
 * Checks fleets that EnemiesScript builds from level records: where the ships start and head,
 * which ship is offered as a target, how deaths are staged and when the round counts as won. Most
 * tests feed records in with SetLevel, build them with CreateEnemies(0) and then step the clock by
 * frames, because deaths, announcements and removals happen as frames run and not in the call that
 * causes them. The fixture's battle controller notes the times at which the fleet is reported up
 * and the round won, and the tests compare those lists with the fleet's own list of ships. A dead
 * ship leaves that list before its object is gone, so objects read late are held by Ref.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"

#include "game/visual_effects/SinusoidalRotation.hpp"

#include "tests/game/enemies/FleetFixture.hpp"

using engine::GameObject;
using fleet_testing::FleetFixture;
using fleet_testing::kFrame;
using game::EnemyFighterShip;

namespace {

// Target points by place in the fleet. Places 4 to 7 repeat the x and y of places 0 to 3 farther
// back, for example z 110 becomes 130 for the first, so ships on the same line stay apart in
// depth.
constexpr glm::vec3 kFormation[] = {{20, 50, 110}, {-20, 66, 90},  {-10, 35, 100}, {10, 60, 80},
                                    {20, 50, 130}, {-20, 66, 120}, {-10, 35, 140}, {10, 60, 110}};

// Compares axis by axis, so a failure names the axis, and the tolerance holds for each axis and
// not for the distance.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

using EnemiesScriptTest = FleetFixture;

}  // namespace

// Levels 0, 9 and 19 hold one ship each. It starts 170 above and 500 behind its target point, and
// the scale is 1.75 for a fighter against 2.1 for a boss.
TEST_F(EnemiesScriptTest, LoneShipsComeFromFarBehindAndBossesAreBigger) {
    struct Case {
        int level;
        const char* templateName;
        float scale;
        bool boss;
    };
    for (const Case& c :
         {Case{0, "Fighter1", 1.75f, false}, Case{9, "Boss1", 2.1f, true}, Case{19, "Boss2", 2.1f, true}}) {
        SCOPED_TRACE(c.level);
        // Each case gets a fleet of its own, so that index 0 is the ship just built.
        auto* f = GameObject::Create("Fleet")->AddComponent<game::EnemiesScript>();
        f->CreateEnemies(c.level);
        ASSERT_EQ(f->enemyFighters.size(), 1u);
        GameObject* go = f->enemyFighters[0].get();
        auto* ship = go->GetComponent<EnemyFighterShip>();
        // The expected values are read from the catalogue, so the test checks that they are copied
        // to the ship and holds when a level is rebalanced.
        const game::Enemy& record = catalogue->GetEnemies(c.level)[0];
        EXPECT_EQ(go->name, c.templateName);
        EXPECT_EQ(go->transform()->parent(), nullptr);
        // No frame has run since CreateEnemies, so this is still the starting point and not a
        // point on the way in.
        ExpectNear(go->transform()->position(), {0, 220, 600});
        ExpectNear(ship->TargetPosition, {0, 50, 100});
        ExpectNear(go->transform()->localScale, glm::vec3(c.scale));
        EXPECT_EQ(ship->IsBoss, c.boss);
        EXPECT_EQ(f->BossLevel(), c.boss);
        EXPECT_EQ(ship->MaxHealth, record.MaxHealth);
        EXPECT_EQ(ship->ShootingFrequencyMin, record.ShootingFrequencyMin);
        EXPECT_EQ(ship->ShootingFrequencyMax, record.ShootingFrequencyMax);
        EXPECT_EQ(ship->ShootStartDelay, record.ShootStartDelay);
        EXPECT_EQ(ship->Power, record.Power);
        // Ship and fleet are destroyed separately, since the ship has no parent that would take it
        // along. The frame after that clears them away before the next case.
        engine::Object::Destroy(go);
        engine::Object::Destroy(f->gameObject());
        engine.Frame(kFrame);
    }
}

// Both starts lie (i + 1) * 100 behind the target in z, and in x and y they are 200 apart. Ship 0
// with target (20, 50, 110) starts at (120, 150, 210) or (-80, -50, 210). Ship 1 with target (-20,
// 66, 90) starts at (180, 266, 290) or (-20, 66, 290).
TEST_F(EnemiesScriptTest, FiveFightersTakeFormationPointsFromEitherStartOffset) {
    // Level index 8: five fighters of types 3, 1, 1, 3, 2.
    const std::vector<std::string> names = {"Fighter3", "Fighter1", "Fighter1", "Fighter3", "Fighter2"};
    std::set<std::pair<int, bool>> seen;  // (place, came from the far corner)
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Fixed seeds make the random side and sway repeatable, so the check after the loop gives
        // the same answer on every run.
        engine.random().Seed(seed);
        auto* f = GameObject::Create("Fleet")->AddComponent<game::EnemiesScript>();
        f->CreateEnemies(8);
        ASSERT_EQ(f->enemyFighters.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            GameObject* go = f->enemyFighters[size_t(i)].get();
            auto* ship = go->GetComponent<EnemyFighterShip>();
            EXPECT_EQ(go->name, names[size_t(i)]);
            ExpectNear(ship->TargetPosition, kFormation[i]);
            ExpectNear(go->transform()->localScale, glm::vec3(1.75f));
            const float k = float(i + 1) * 100.0f;
            const float shifted = float(i - 1) * 100.0f;
            const glm::vec3 start = go->transform()->position();
            // The two candidates are 200 apart in x and y, so at most one of these flags can be
            // true.
            const bool far = glm::distance(start, kFormation[i] + glm::vec3(k)) < 1e-3f;
            const bool near = glm::distance(start, kFormation[i] + glm::vec3(shifted, shifted, k)) < 1e-3f;
            EXPECT_TRUE(far || near) << "ship " << i;
            // A start that matches neither point is stored as the near side, but the expectation
            // above has already failed by then.
            seen.insert({i, far});

            // Sway and rotation are paused until arrival and differ from ship to ship within their bounds.
            auto* sway = go->GetComponent<game::SinusoidalMovement>();
            auto* rotation = go->GetComponent<game::SinusoidalRotation>();
            ASSERT_NE(rotation, nullptr);
            EXPECT_TRUE(sway->paused);
            EXPECT_TRUE(rotation->paused);
            EXPECT_GE(sway->MOVEMENT_AMOUNT_X, 1.0f);
            EXPECT_LE(sway->MOVEMENT_AMOUNT_X, 5.0f);
            EXPECT_GE(sway->MOVEMENT_AMOUNT_Z, 1.0f);
            EXPECT_LE(sway->MOVEMENT_AMOUNT_Z, 50.0f);
            EXPECT_GE(sway->MOVEMENT_SPEED, 0.001f);
            EXPECT_LE(sway->MOVEMENT_SPEED, 0.005f);
            EXPECT_GE(rotation->ROTATION_AMOUNT_Y, 5.0f);
            EXPECT_LE(rotation->ROTATION_AMOUNT_Y, 20.0f);
            // The amount about z is fixed at zero, unlike the other values here, which are drawn
            // from a range.
            EXPECT_EQ(rotation->ROTATION_AMOUNT_Z, 0.0f);
            EXPECT_GE(rotation->ROTATION_SPEED, 0.003f);
            EXPECT_LE(rotation->ROTATION_SPEED, 0.01f);
        }
        EXPECT_FALSE(f->BossLevel());
        for (auto& go : f->enemyFighters) engine::Object::Destroy(go.get());
        engine::Object::Destroy(f->gameObject());
        engine.Frame(kFrame);
    }
    // All ten pairs of ship and side must have turned up within the twelve seeds. A side chosen
    // once and for good for some ship would pass the position checks and fail here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(seen.count({i, true}) && seen.count({i, false})) << "ship " << i << " used one side only";
    }
}

// Samples on both sides of 1.5 s: nothing after 1.45 s, one entry after 1.55 s, and still one
// after 4.55 s, which rules out a repeating announcement.
TEST_F(EnemiesScriptTest, TheBattleControllerHearsOnceThatTheFleetIsUpAfterOneAndAHalfSeconds) {
    fleet->CreateEnemies(3);
    engine.RunFor(1.45, kFrame);
    EXPECT_TRUE(game->created.empty());
    engine.RunFor(0.1, kFrame);
    ASSERT_EQ(game->created.size(), 1u);
    EXPECT_NEAR(game->created[0], 1.5f, kFrame);
    engine.RunFor(3.0, kFrame);
    EXPECT_EQ(game->created.size(), 1u);
}

// Both choices must keep the first ship found when a later one is equal, so a comparison that also
// accepts equal values would return ship 2 and fail.
TEST_F(EnemiesScriptTest, TargetChoicesBreakTiesTowardTheEarliestShip) {
    // Powers 2, 5, 5 and health 40, 30, 30 after the hits below: ships 1 and 2 tie on both.
    SetLevel({Fighter(60, 2), Fighter(30, 5), Fighter(30, 5)});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    // 60 - 20 leaves 40, still above the 30 of the other two. The plain subtraction relies on a
    // laser upgrade too low to multiply hits.
    Ship(0)->GotHit(20.0f);
    EXPECT_EQ(fleet->getMostPowerfulFighterGO(), fleet->enemyFighters[1].get());
    EXPECT_EQ(fleet->getWeakestFighterGO(), fleet->enemyFighters[1].get());

    // Absolute health counts, not health relative to MaxHealth.
    Ship(0)->GotHit(11.0f);
    // Ship 0 is now at 40 - 11 = 29 of 60, about 48 percent, while ships 1 and 2 are at 30 of 30.
    // It is the weakest by either measure, but only just by the absolute one.
    EXPECT_EQ(fleet->getWeakestFighterGO(), fleet->enemyFighters[0].get());

    std::set<GameObject*> drawn;
    // With three ships and an even draw, the chance of missing one in 200 draws is practically
    // zero, so the exact set can be demanded.
    for (int i = 0; i < 200; ++i) drawn.insert(fleet->getRandomFighterGO());
    EXPECT_EQ(drawn, (std::set<GameObject*>{fleet->enemyFighters[0].get(), fleet->enemyFighters[1].get(),
                                            fleet->enemyFighters[2].get()}));
    EXPECT_EQ(fleet->GetEnemyTransform(), fleet->enemyFighters[0]->transform());
}

// A normal ship leaves the list in the frame after the fatal hit, while its object stays for about
// 4 s to be read by others. The round is won when the list becomes empty, not when the objects
// disappear.
TEST_F(EnemiesScriptTest, AFighterDeathIsStagedAndTheLastOneWinsTheRoundOnce) {
    SetLevel({Fighter(), Fighter()});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    // A plain pointer is enough here, because it is last read in the frame of the death, long
    // before the object is removed.
    GameObject* first = fleet->enemyFighters[0].get();
    // Held by Ref because the test asks at the end whether the object is gone, which a plain
    // pointer could not tell.
    engine::Ref<GameObject> second = fleet->enemyFighters[1].get();
    engine::Ref<GameObject> firstBar = first->transform()->Find("HealthBar")->gameObject();

    // The hit only lowers the health. The frame that follows notices it and carries out the death.
    Ship(0)->GotHit(1000.0f);
    engine.Frame(kFrame);
    ASSERT_EQ(fleet->enemyFighters.size(), 1u);
    EXPECT_EQ(fleet->enemyFighters[0], second);
    // The bar goes in the frame of the death, well ahead of the ship it hung on.
    EXPECT_FALSE(firstBar);
    EXPECT_EQ(profile->enemiesNeutralized, 1);
    EXPECT_TRUE(game->won.empty());
    std::vector<GameObject*> explosions = ObjectsNamed("EnemyExplosion");
    ASSERT_EQ(explosions.size(), 1u);
    ExpectNear(explosions[0]->transform()->position(), first->transform()->position());
    // The explosion has no parent, so neither moving nor removing the ship affects it.
    EXPECT_EQ(explosions[0]->transform()->parent(), nullptr);

    // Reached through the Ref, since the list moved up when the first ship left and its indexes no
    // longer match the original places.
    second->GetComponent<EnemyFighterShip>()->GotHit(1000.0f);
    engine.Frame(kFrame);
    const float secondDiedAt = engine::Time::time();
    EXPECT_EQ(game->won.size(), 1u);
    // The last dead ship can still be asked for after the list is empty, while the target queries
    // below all return null.
    EXPECT_EQ(fleet->GetLastBlownEnemyTransform(), second->transform());
    EXPECT_EQ(fleet->getRandomFighterGO(), nullptr);
    EXPECT_EQ(fleet->getMostPowerfulFighterGO(), nullptr);
    EXPECT_EQ(fleet->getWeakestFighterGO(), nullptr);
    EXPECT_EQ(fleet->GetEnemyTransform(), nullptr);

    // Only the burst: the steady stream of the template is off, also after the explosion first ran.
    explosions = ObjectsNamed("EnemyExplosion");
    ASSERT_EQ(explosions.size(), 2u);
    engine::Ref<engine::ParticleSystem> sparks = explosions[1]->GetComponent<engine::ParticleSystem>();
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(sparks->particleCount(), 20);
    EXPECT_FALSE(sparks->isPlaying());

    // A further hit on a dead ship neither counts again nor ends the round again.
    second->GetComponent<EnemyFighterShip>()->GotHit(5.0f);
    // Runs to a point counted from the death, so the 0.5 s already spent on the sparks is not
    // added on top. At 3.9 s the objects must still be there.
    engine.RunFor(secondDiedAt + 3.9 - engine::Time::time(), kFrame);
    EXPECT_TRUE(second);
    EXPECT_EQ(ObjectsNamed("EnemyExplosion").size(), 2u);
    EXPECT_EQ(profile->enemiesNeutralized, 2);
    EXPECT_EQ(game->won.size(), 1u);
    // Explosion copies and ships are gone 4 s after their death.
    engine.RunFor(0.1 + kFrame, kFrame);
    // The extra frame carries the clock past 4 s in spite of rounding. The first ship died
    // earlier, so its explosion is gone by now as well.
    EXPECT_TRUE(ObjectsNamed("EnemyExplosion").empty());
    EXPECT_FALSE(second);
}

TEST_F(EnemiesScriptTest, TheExplosionLightBlinksTwiceThenDimsByFourAndGoesOut) {
    // The second ship stays alive, so that the first death does not also win the round.
    SetLevel({Fighter(), Fighter()});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    Ship(0)->GotHit(1000.0f);
    engine.Frame(kFrame);
    auto* light = ObjectsNamed("EnemyExplosion").at(0)->GetComponent<engine::Light>();
    const float start = engine::Time::time();
    struct Sample {
        float at;
        bool on;
        float intensity;
    };
    // Between the steps of the flicker: on, off, on, off, on, then 0.5 dimmer every 0.05 s.
    const std::vector<Sample> samples = {{0.05f, true, 5.0f},  {0.2f, false, 5.0f}, {0.35f, true, 5.0f},
                                         {0.45f, false, 5.0f}, {0.52f, true, 5.0f}, {0.575f, true, 4.5f},
                                         {0.925f, true, 1.0f}, {1.1f, false, 1.0f}};
    // Samples lie between the steps and not on them. At 0.575 s one dimming step is done, 5.0 -
    // 0.5 = 4.5, and at 0.925 s eight are, 5.0 - 8 * 0.5 = 1.0. At 1.1 s the light is off but
    // keeps its last intensity.
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Frames of 1 ms are used because some samples are only hundredths of a second away from a
        // step. The target time is counted from the start, so rounding does not add up from sample
        // to sample.
        engine.RunFor(start + s.at - engine::Time::time(), 0.001);
        EXPECT_EQ(light->enabled(), s.on);
        EXPECT_NEAR(light->intensity, s.intensity, 1e-4f);
    }
}

// Unlike a fighter, a dead boss stays in the list and remains a target until its last explosion is
// over. Only then is it removed and the round won.
TEST_F(EnemiesScriptTest, ABossExplodesInSixGrowingStepsAndWinsOnlyAtTheEnd) {
    engine.random().Seed(2024);
    fleet->CreateEnemies(9);
    engine.Frame(kFrame);
    engine::Ref<GameObject> boss = fleet->enemyFighters[0].get();
    Ship(0)->GotHit(1e6f);
    engine.Frame(kFrame);
    const float diedAt = engine::Time::time();
    EXPECT_EQ(fleet->enemyFighters.size(), 1u);
    EXPECT_EQ(fleet->getRandomFighterGO(), boss.get());
    EXPECT_FALSE(boss->transform()->Find("HealthBar"));

    // One explosion as found in the frame it first appears: its particle count, the time, the
    // fleet's counter at that moment, and whether hull fragments exist.
    struct Step {
        int burst;
        float at;
        int explosionsCounter;
        bool hullSplit;
    };
    std::vector<Step> steps;
    // Held by Ref: a new copy may take the place in memory of one that is gone.
    std::vector<engine::Ref<GameObject>> known;
    // The limit of 20 s ends the loop if the round is never won, so the checks below report it and
    // the test does not hang.
    while (game->won.empty() && engine::Time::time() < diedAt + 20.0f) {
        for (GameObject* go : ObjectsNamed("EnemyExplosion")) {
            if (std::any_of(known.begin(), known.end(), [&](const auto& r) { return r.get() == go; }))
                continue;
            known.emplace_back(go);
            steps.push_back({go->GetComponent<engine::ParticleSystem>()->particleCount(),
                             engine::Time::time(), fleet->explosions, !ObjectsNamed("Fragment").empty()});
            EXPECT_TRUE(game->won.empty());
        }
        // The frame comes after the search, so the state left by the frame of death is examined
        // too and a first explosion in it is not missed.
        if (game->won.empty()) engine.Frame(kFrame);
    }
    ASSERT_EQ(steps.size(), 6u);
    // Step n throws from 5n + 20 up to 5n + 29 particles, so 20 to 29 at first and 45 to 54 at the
    // last. The counter still reads n when the explosion is seen and reaches 6 after the last, and
    // the hull is in pieces only from step 5 on.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(steps[size_t(n)].explosionsCounter, n);
        EXPECT_GE(steps[size_t(n)].burst, 5 * n + 20);
        EXPECT_LT(steps[size_t(n)].burst, 5 * n + 30);
        EXPECT_EQ(steps[size_t(n)].hullSplit, n == 5);
    }
    ASSERT_EQ(game->won.size(), 1u);
    EXPECT_EQ(fleet->explosions, 6);
    EXPECT_TRUE(fleet->enemyFighters.empty());
    // The win waits at least 2.8 s after the last explosion. The small allowance covers the
    // rounding of float times.
    EXPECT_GE(game->won[0] - steps[5].at, 2.8f - 1e-3f);
    EXPECT_GE(game->won[0] - diedAt, 6.8f);
    EXPECT_LE(game->won[0] - diedAt, 14.0f + kFrame);
    EXPECT_EQ(profile->enemiesNeutralized, 1);
}

// The fatal hit lands while the fleet is stopped. The health is lost at once, but the death waits
// for the first frame after the resume.
TEST_F(EnemiesScriptTest, AStoppedFleetHoldsFireAndDeathsUntilItResumes) {
    SetLevel({Fighter(), Fighter()});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    fleet->StopFighting();
    Ship(0)->GotHit(1000.0f);
    EXPECT_TRUE(fleet->enemyFighters[0]->GetComponent<game::SinusoidalRotation>()->paused);
    engine.RunFor(5.0, kFrame);
    EXPECT_TRUE(ObjectsNamed("Muzzle0(Clone)").empty());
    EXPECT_EQ(fleet->enemyFighters.size(), 2u);
    EXPECT_FALSE(Ship(0)->isDead);

    fleet->ResumeFighting();
    EXPECT_FALSE(fleet->enemyFighters[1]->GetComponent<game::SinusoidalRotation>()->paused);
    engine.Frame(kFrame);
    // The held-back death happens now, which leaves one ship to fire.
    EXPECT_EQ(fleet->enemyFighters.size(), 1u);
    // The survivor fires again one interval (1.5 s) after the resume.
    engine.RunFor(1.4, kFrame);
    EXPECT_TRUE(ObjectsNamed("Muzzle0(Clone)").empty());
    // 1.6 s after the resume one shot is due and the next, at about 3 s, is not, so exactly one
    // bolt is expected.
    engine.RunFor(0.2, kFrame);
    EXPECT_EQ(ObjectsNamed("Muzzle0(Clone)").size(), 1u);
}

// The resume walks the list in order and ends at the first entry whose object is gone, so ship 0
// fights again while ship 2 stays stopped.
TEST_F(EnemiesScriptTest, ResumingAFleetWithAGoneShipLogsAndStops) {
    SetLevel({Fighter(), Fighter(), Fighter()});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    fleet->StopFighting();
    // Destroyed directly and not through a fatal hit, so the entry stays in the list and index 2
    // still means the third ship.
    engine::Object::Destroy(fleet->enemyFighters[1].get());
    engine.Frame(kFrame);

    engine::LogCapture log;
    fleet->ResumeFighting();
    EXPECT_EQ(log.count("Failed to resume fighting"), 1);
    EXPECT_FALSE(Ship(0)->FightIsOver);
    EXPECT_TRUE(Ship(2)->FightIsOver);
    // One more frame shows that a partly resumed fleet can still be updated.
    engine.Frame(kFrame);
}

// Ships that cannot be placed are left out, the rest are built, and all problems of a level share
// a single log line.
TEST_F(EnemiesScriptTest, ALevelBeyondTheFleetsLimitsPlacesWhatItCanWithOneLine) {
    struct Case {
        const char* name;
        std::vector<game::Enemy> records;
        size_t placed;
        const char* logged;
    };
    // The logged text is a part of the line. In the last case it spans the end of one complaint
    // and the start of the next, which proves that both stand in the same line.
    const std::vector<Case> cases = {
        {"ten records", std::vector<game::Enemy>(10, Fighter()), 8, "the fleet has 8 places"},
        {"unknown type",
         {Fighter(), game::Enemy(42, 50, 1, 2, 1, 1), Fighter()},
         2,
         "no ship template \"Enemies/Fighter42\""},
        {"two unknown types",
         {game::Enemy(42, 50, 1, 2, 1, 1), Fighter(), game::Enemy(43, 50, 1, 2, 1, 1)},
         1,
         "\"Enemies/Fighter42\" for enemy type 42, no ship template \"Enemies/Fighter43\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(c.records);
        auto* f = GameObject::Create("Fleet")->AddComponent<game::EnemiesScript>();
        engine::LogCapture log;
        f->CreateEnemies(0);
        ASSERT_EQ(f->enemyFighters.size(), c.placed);
        EXPECT_EQ(log.count(c.logged), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        for (size_t i = 0; i < c.placed; ++i) {
            // A ship without a place would keep a target at the origin, so this shows that a
            // skipped record leaves no placed ship without a point.
            EXPECT_NE(f->enemyFighters[i]->GetComponent<EnemyFighterShip>()->TargetPosition, glm::vec3(0.0f));
        }
        // Long enough to pass the 1.5 s at which the fleet is reported up, so a reduced fleet is
        // tried beyond its creation.
        engine.RunFor(2.0, kFrame);
        for (auto& go : f->enemyFighters) engine::Object::Destroy(go.get());
        engine::Object::Destroy(f->gameObject());
        engine.Frame(kFrame);
    }

    // A level index past the catalogue is moved to the last level by the catalogue.
    auto* f = GameObject::Create("Fleet")->AddComponent<game::EnemiesScript>();
    f->CreateEnemies(99);
    EXPECT_EQ(f->enemyFighters.size(), 5u);
}

// With no ship there is no death that could end the round, so the win is given when the fleet is
// reported up, at 1.5 s, and not inside CreateEnemies.
TEST_F(EnemiesScriptTest, AFleetWithNothingPlacedWinsTheRoundOnceItWouldBeUp) {
    struct Case {
        const char* name;
        std::vector<game::Enemy> records;
    };
    const std::vector<Case> cases = {
        {"every type unknown",
         {game::Enemy(42, 50, 1, 2, 1, 1), game::Enemy(43, 50, 1, 2, 1, 1), game::Enemy(42, 50, 1, 2, 1, 1)}},
        {"no record", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(c.records);
        // The controller is shared by the cases, so its notes are emptied before each one to make
        // the counts below start at zero.
        game->created.clear();
        game->won.clear();
        auto* f = GameObject::Create("Fleet")->AddComponent<game::EnemiesScript>();
        engine::LogCapture log;
        f->CreateEnemies(0);
        EXPECT_TRUE(f->enemyFighters.empty());
        engine.RunFor(1.45, kFrame);
        EXPECT_TRUE(game->won.empty()) << "won before the fleet would be up";
        // Runs on to 6.45 s, far past the win, so that a second win or report would show up in the
        // counts.
        engine.RunFor(5.0, kFrame);
        ASSERT_EQ(game->created.size(), 1u);
        ASSERT_EQ(game->won.size(), 1u);
        EXPECT_NEAR(game->won[0], game->created[0], kFrame);
        EXPECT_EQ(log.count("the round is won at once"), 1);
        EXPECT_EQ(log.lines().size(), 1u) << "one line for the level, not one per record";
        engine::Object::Destroy(f->gameObject());
        engine.Frame(kFrame);
    }
}

TEST_F(EnemiesScriptTest, AProfileWithoutCatalogueGetsOneAndLevelOneIsBuilt) {
    // Removed immediately, because CreateEnemies follows without a frame in between. The fixture's
    // pointer is then cleared, as it no longer points to anything.
    engine::Object::DestroyImmediate(catalogue);
    catalogue = nullptr;
    // Level index 8 is asked for, but with a newly added catalogue index 1 is built, as the size
    // and health below show.
    fleet->CreateEnemies(8);
    auto* added = GameObject::Find("PDO")->GetComponent<game::LevelsDOScript>();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(fleet->enemyFighters.size(), added->GetEnemies(1).size());
    EXPECT_EQ(Ship(0)->MaxHealth, added->GetEnemies(1)[0].MaxHealth);
}

TEST_F(EnemiesScriptTest, WithoutABattleControllerTheFleetStillComesUpAndDies) {
    // The controller goes with the camera, so the fixture's notes of it are not read after this.
    // The test looks at the fleet alone.
    engine::Object::Destroy(GameObject::Find("Main Camera"));
    engine.Frame(kFrame);
    SetLevel({Fighter()});
    fleet->CreateEnemies(0);
    // Passes the moment at which the fleet would report itself up, with nobody there to hear it.
    engine.RunFor(2.0, kFrame);
    Ship(0)->GotHit(1000.0f);
    engine.RunFor(5.0, kFrame);
    EXPECT_TRUE(fleet->enemyFighters.empty());
}

// Two paths lead to a win, the end of the boss sequence and the emptying of the list. Here both
// are reached in one round, and only the first may count.
TEST_F(EnemiesScriptTest, TheRoundIsWonOnceEvenWhenABossFliesWithFighters) {
    SetLevel({game::Enemy(101, 100, 1, 2, 0.5f, 1), Fighter()});
    fleet->CreateEnemies(0);
    engine.Frame(kFrame);
    EXPECT_TRUE(fleet->BossLevel());
    Ship(0)->GotHit(1e6f);
    // The boss sequence takes up to 14 s, so 15 s is enough for it to finish.
    engine.RunFor(15.0, kFrame);
    // The boss sequence wins the round whatever else is left.
    ASSERT_EQ(game->won.size(), 1u);
    ASSERT_EQ(fleet->enemyFighters.size(), 1u);
    // The boss has left the list, so index 0 is now the fighter. Its death empties the list.
    Ship(0)->GotHit(1e6f);
    engine.Frame(kFrame);
    EXPECT_TRUE(fleet->enemyFighters.empty());
    EXPECT_EQ(game->won.size(), 1u);
}
