/*
 * Checks the level catalogue held by LevelsDOScript, both as pinned data and through its lookups.
 * A fixture gives the catalogue tests a fresh engine and a newly added catalogue, which they read
 * through GetEnemies, GetEnemyClan and getGridModel without running a frame. World totals catch a
 * drift anywhere in the data, while case tables pin single enemies and the rules for odd indices.
 * The last test leaves the catalogue's data aside: it drives three exits back to level selection
 * and checks which scene is active one frame later.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

namespace {

using game::Enemy;
using game::LevelsDOScript;

constexpr int kLevelCount = 30;
// Level indices count from 0 through the whole catalogue, so world 2 holds 10 to 19 and world 3
// holds 20 to 29.
constexpr int kLevelsPerWorld = 10;

// The catalogue as the fleet meets it: added to "PDO" and read at once, before any frame has run.
class LevelsDOScriptTest : public ::testing::Test {
protected:
    // Must stay above the catalogue: members are built in declaration order, and
    // GameObject::Create is handed no engine, so one has to exist by then.
    engine::Engine engine{engine::EngineOptions{}};
    LevelsDOScript* catalogue = engine::GameObject::Create("PDO")->AddComponent<LevelsDOScript>();
};

// The pinned bosses have types 101 and 102, the pinned fighters 10 at most.
bool IsBoss(const Enemy& e) { return e.Type > 100; }

TEST_F(LevelsDOScriptTest, WorldTotalsPinEveryEnemyOfTheCatalogue) {
    struct WorldTotals {
        int world;
        int enemies;
        int typeSum;
        double health;
        double intervalMin;
        double intervalMax;
        double power;
        // Health weighted by the place in the level's list (1 for the first ship), so order shows too.
        double placedHealth;
    };
    // A boss weighs heavily in its world's type sum: of world 1's 142, its boss of type 101 makes
    // up 101, leaving 41 for the other 26 ships.
    const std::vector<WorldTotals> expected = {
        {1, 27, 142, 3195, 27.2, 63.6, 25.1, 6225},
        {2, 38, 285, 7010, 43.7, 91.3, 51.9, 14260},
        {3, 50, 365, 17290, 30.5, 59.7, 234.1, 48940},
    };
    // Stops here on a wrong count, because GetEnemies moves an index past the end to the last
    // level, and a short catalogue would then be summed with that level repeated.
    ASSERT_EQ(catalogue->enemies.size(), size_t(kLevelCount));
    for (const WorldTotals& w : expected) {
        WorldTotals got{w.world, 0, 0, 0, 0, 0, 0, 0};
        for (int level = (w.world - 1) * kLevelsPerWorld; level < w.world * kLevelsPerWorld; ++level) {
            // Starts again for each level, so the weight is a ship's place in its own list.
            int place = 0;
            for (const Enemy& e : catalogue->GetEnemies(level)) {
                ++got.enemies;
                // Ships of 80 and 50 health add 1 * 80 + 2 * 50 = 180; swapped they add 210,
                // though the plain sum is 130 both ways.
                got.placedHealth += ++place * double(e.MaxHealth);
                got.typeSum += e.Type;
                got.health += e.MaxHealth;
                got.intervalMin += e.ShootingFrequencyMin;
                got.intervalMax += e.ShootingFrequencyMax;
                got.power += e.Power;
            }
        }
        EXPECT_EQ(got.enemies, w.enemies) << "world " << w.world;
        EXPECT_EQ(got.typeSum, w.typeSum) << "world " << w.world;
        EXPECT_NEAR(got.health, w.health, 1e-3) << "world " << w.world;
        // Values such as 0.4f are not exact in binary, so their sums are compared within a
        // tolerance.
        EXPECT_NEAR(got.intervalMin, w.intervalMin, 1e-4) << "world " << w.world;
        EXPECT_NEAR(got.intervalMax, w.intervalMax, 1e-4) << "world " << w.world;
        EXPECT_NEAR(got.power, w.power, 1e-4) << "world " << w.world;
        EXPECT_NEAR(got.placedHealth, w.placedHealth, 1e-3) << "world " << w.world;
    }
}

TEST_F(LevelsDOScriptTest, EnemiesStandInTheirLevelsInPlacementOrder) {
    struct Case {
        int level;
        size_t position;
        size_t count;
        Enemy enemy;
    };
    // Level and position both count from 0: {8, 4, 5, ...} is the fifth and last ship of the ninth
    // level.
    const std::vector<Case> cases = {
        {0, 0, 1, Enemy(1, 80, 1, 2, 1, 0.5f)},         {1, 1, 2, Enemy(1, 50, 0.4f, 1, 1, 0.2f)},
        {8, 4, 5, Enemy(2, 70, 2.3f, 5.3f, 1, 0.5f)},   {9, 0, 1, Enemy(101, 800, 0.5f, 1.5f, 0.5f, 1.5f)},
        {14, 1, 4, Enemy(6, 200, 0.5f, 1.5f, 1, 1.6f)}, {19, 0, 1, Enemy(102, 1500, 1, 2.5f, 0.5f, 3.5f)},
        {20, 4, 5, Enemy(3, 180, 0.9f, 1.5f, 1, 2.2f)}, {29, 0, 5, Enemy(10, 500, 0.2f, 0.5f, 1, 7)},
    };
    for (const Case& c : cases) {
        const std::vector<Enemy>& level = catalogue->GetEnemies(c.level);
        // Guards the indexing below, which would read past the end of a shorter list.
        ASSERT_EQ(level.size(), c.count) << "level " << c.level;
        const Enemy& e = level[c.position];
        SCOPED_TRACE("level " + std::to_string(c.level) + ", enemy " + std::to_string(c.position));
        EXPECT_EQ(e.Type, c.enemy.Type);
        EXPECT_FLOAT_EQ(e.MaxHealth, c.enemy.MaxHealth);
        EXPECT_FLOAT_EQ(e.ShootingFrequencyMin, c.enemy.ShootingFrequencyMin);
        EXPECT_FLOAT_EQ(e.ShootingFrequencyMax, c.enemy.ShootingFrequencyMax);
        EXPECT_FLOAT_EQ(e.ShootStartDelay, c.enemy.ShootStartDelay);
        EXPECT_FLOAT_EQ(e.Power, c.enemy.Power);
    }
}

TEST_F(LevelsDOScriptTest, WorldsEndWithALoneBossExceptTheThird) {
    for (int level = 0; level < kLevelCount; ++level) {
        const std::vector<Enemy>& enemies = catalogue->GetEnemies(level);
        // Level 29 is left out on purpose, so the check below demands that the third world's last
        // level holds fighters only.
        const bool bossLevel = level == 9 || level == 19;
        if (bossLevel) {
            ASSERT_EQ(enemies.size(), 1u) << "level " << level;
        }
        for (const Enemy& e : enemies) {
            // Works both ways: a boss among ordinary levels fails, and so does a fighter in a boss
            // level.
            EXPECT_EQ(IsBoss(e), bossLevel) << "level " << level;
            // Bosses open fire sooner than fighters.
            EXPECT_FLOAT_EQ(e.ShootStartDelay, IsBoss(e) ? 0.5f : 1.0f) << "level " << level;
            EXPECT_LE(e.ShootingFrequencyMin, e.ShootingFrequencyMax) << "level " << level;
        }
    }
}

// The rules tie in with the pinned samples: level 20 ends with type 3 at 180 health, so its lead
// must be type 7 with 260 to 300 health, four steps of 20 to 30 higher.
TEST_F(LevelsDOScriptTest, ThirdWorldStepsDownAlongEachLevelAndUpFromLevelToLevel) {
    // Null for level 20, which has no earlier level of this world to be measured against.
    const Enemy* previousLead = nullptr;
    for (int level = 2 * kLevelsPerWorld; level < kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<Enemy>& enemies = catalogue->GetEnemies(level);
        ASSERT_EQ(enemies.size(), 5u);
        for (size_t i = 1; i < enemies.size(); ++i) {
            EXPECT_EQ(enemies[i].Type, enemies[i - 1].Type - 1);
            const float step = enemies[i - 1].MaxHealth - enemies[i].MaxHealth;
            EXPECT_GE(step, 20.0f);
            EXPECT_LE(step, 30.0f);
        }
        const Enemy& lead = enemies.front();
        if (previousLead) {
            EXPECT_GT(lead.MaxHealth, previousLead->MaxHealth);
            EXPECT_GT(lead.Power, previousLead->Power);
            // Health and power must grow strictly from lead to lead, but the shooting interval may
            // also stay the same.
            EXPECT_LE(lead.ShootingFrequencyMin, previousLead->ShootingFrequencyMin);
            EXPECT_LE(lead.ShootingFrequencyMax, previousLead->ShootingFrequencyMax);
        }
        // The pointer outlives this pass of the loop because it points into the catalogue's own
        // list, not into a copy.
        previousLead = &lead;
    }
}

TEST_F(LevelsDOScriptTest, CallersGetTheCataloguesOwnListEveryTime) {
    const std::vector<Enemy>& first = catalogue->GetEnemies(1);
    // Addresses are compared, not contents, so a list rebuilt for each call would fail even with
    // equal values.
    EXPECT_EQ(&first, &catalogue->GetEnemies(1));
    EXPECT_EQ(&first, &catalogue->enemies[1]);
    // The two ships of level 2 are alike, each with a record of its own.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].MaxHealth, first[1].MaxHealth);
    EXPECT_EQ(first[0].Power, first[1].Power);
}

TEST_F(LevelsDOScriptTest, LevelIndexOutsideTheCatalogueIsLoggedAndMovedToTheNearestLevel) {
    struct Case {
        int index;
        int used;
    };
    // The two extreme integers would expose arithmetic done on the index before its range is
    // checked.
    const std::vector<Case> cases = {{-1, 0}, {30, 29}, {1000, 29}, {INT_MIN, 0}, {INT_MAX, 29}};
    for (const Case& c : cases) {
        // A new capture for each case, so the single line expected below comes from this lookup
        // alone.
        engine::LogCapture capture;
        const std::vector<Enemy>& enemies = catalogue->GetEnemies(c.index);
        EXPECT_EQ(&enemies, &catalogue->enemies[c.used]) << "index " << c.index;
        const std::vector<std::string> lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << "index " << c.index;
        // The message must name the index that was asked for, such as 1000, not the 29 used
        // instead.
        EXPECT_NE(lines[0].find(std::to_string(c.index)), std::string::npos) << lines[0];
    }

    // The first and last valid indices must pass without a message, which fixes the exact edges of
    // the range.
    engine::LogCapture capture;
    catalogue->GetEnemies(0);
    catalogue->GetEnemies(29);
    EXPECT_TRUE(capture.lines().empty());
}

// Unlike a level index, an unknown world is not moved to the nearest one: 6 gives clan 1, not clan
// 5.
TEST_F(LevelsDOScriptTest, EachWorldHasItsClanAndUnknownWorldsFallBackToTheFirst) {
    struct Case {
        int worldId;
        int world;
        const char* name;
        const char* singular;
        const char* plural;
    };
    const std::vector<Case> cases = {
        {1, 1, "Solar Blunderers", "blunderer", "blunderers"},
        {2, 2, "Nebula Raiders", "raider", "raiders"},
        {3, 3, "The Iron Armada", "armada member", "armada members"},
        {4, 4, "Plunderborn", "plunderborner", "plunderborners"},
        {5, 5, "Astro Privateers", "privateer", "privateers"},
        {0, 1, "Solar Blunderers", "blunderer", "blunderers"},
        {6, 1, "Solar Blunderers", "blunderer", "blunderers"},
        {-3, 1, "Solar Blunderers", "blunderer", "blunderers"},
    };
    ASSERT_EQ(catalogue->clans.size(), 5u);
    for (const Case& c : cases) {
        const game::EnemyClan& clan = catalogue->GetEnemyClan(c.worldId);
        EXPECT_EQ(clan.World, c.world) << "world " << c.worldId;
        EXPECT_EQ(clan.Name, c.name) << "world " << c.worldId;
        EXPECT_EQ(clan.Singular, c.singular) << "world " << c.worldId;
        EXPECT_EQ(clan.Plural, c.plural) << "world " << c.worldId;
    }
}

TEST_F(LevelsDOScriptTest, GridModelIsAPlayableSquareInARingOfEmptyCellsNewOnEveryCall) {
    auto model = catalogue->getGridModel();
    ASSERT_EQ(model.size(), 8u);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Rows and columns 1 to 6 give 36 playable cells, and the ring around them has 28.
            const bool playable = row >= 1 && row <= 6 && col >= 1 && col <= 6;
            EXPECT_EQ(model[row][col], playable ? 1 : 0) << "cell (" << row << ", " << col << ")";
        }
    }

    // Writes into one model, then asks for another: the untouched 1 there shows that callers share
    // no grid.
    model[3][3] = -1;
    EXPECT_EQ(catalogue->getGridModel()[3][3], 1);
}

// The battle controller and the shop with nothing around them: only their ways out are used.
class BareGame : public game::TheGame {
public:
    // With Start and Update empty, nothing looks up the profile, so the test sets playerData by
    // hand.
    void Start() override {}
    void Update() override {}
};
class BareShop : public game::UpgradeScreen {
public:
    void Start() override {}
    void Update() override {}
};

TEST(LevelSelectionScene, EveryWayBackTakesAWorldWithoutLevelsToTheNearestWorldWithLevels) {
    struct Way {
        const char* name;
        std::function<void(game::PDOScript*)> leave;
    };
    // Each entry only stores its steps; they run later, once the case has its own engine and
    // profile.
    const std::vector<Way> ways = {
        {"the win's CONTINUE",
         [](game::PDOScript* profile) {
             auto* game = engine::GameObject::Create("Main Camera")->AddComponent<BareGame>();
             game->playerData = profile;
             game->ContinueToNextRound();
         }},
        {"the game over's LEVELS",
         [](game::PDOScript* profile) {
             auto* screen =
                 engine::GameObject::Create("GameOverCanvas")->AddComponent<game::GameOverScript>();
             screen->playerData = profile;
             screen->LoadLevelSelection();
         }},
        {"the shop's BACK",
         [](game::PDOScript* profile) {
             auto* shop = engine::GameObject::Create("UpgradeScreen")->AddComponent<BareShop>();
             shop->playerDataScript = profile;
             shop->LoadLevelSelection();
         }},
    };
    struct Case {
        int world;
        int shown;
    };
    // World 4 has a clan but no levels, so it leads to world 3, while 0 and below lead to world 1.
    const std::vector<Case> cases = {{1, 1},  {2, 2},       {3, 3}, {0, 1},
                                     {-1, 1}, {INT_MIN, 1}, {4, 3}, {INT_MAX, 3}};
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << way.name << " from world " << c.world);
            // Rebuilt for each pair of exit and world, so a scene left active by an earlier case
            // cannot satisfy this one.
            engine::Engine engine{engine::EngineOptions{}};
            for (int world = 1; world <= LevelsDOScript::kWorldCount; ++world) {
                engine.RegisterScene("levelselectionworld" + std::to_string(world), [] {});
            }
            auto* profile = engine::GameObject::Create("PDO")->AddComponent<game::PDOScript>();
            // Set before leaving, since the exit picks its scene from this value.
            profile->CURRENT_WORLD = c.world;
            way.leave(profile);
            engine.Frame(1.0 / 60.0);
            EXPECT_EQ(engine.activeScene().name(), "levelselectionworld" + std::to_string(c.shown));
        }
    }
}

}  // namespace
