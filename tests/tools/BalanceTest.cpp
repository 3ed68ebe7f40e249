// The balance run (tools/balance) on two levels: the autoplayer wins them on a new profile, the CSV holds
// one well-formed row per try, and each shop step bought what the policy says at the shop's prices with
// the money the profile really carried from battle to battle. With rewarded continues a defeat is
// answered by the advertisement and the battle goes on, and the row counts the continues.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/UpgradeType.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;

namespace {

const std::string kHeader =
    "seed,level,try,won,money_before,upgrades_bought,battle_seconds,laser_level,shield_level,continues";

struct Row {
    int seed, level, tryNumber, won, moneyBefore, bought;
    double seconds;
    int laser, shield, continues;
};

// The rows of a balance CSV; a failure names the first line that is not a row of ten numbers.
::testing::AssertionResult ReadRows(const std::filesystem::path& path, std::vector<Row>& rows) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line) || line != kHeader)
        return ::testing::AssertionFailure() << "header: " << line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        Row row{};
        char c[9] = {};
        fields >> row.seed >> c[0] >> row.level >> c[1] >> row.tryNumber >> c[2] >> row.won >> c[3] >>
            row.moneyBefore >> c[4] >> row.bought >> c[5] >> row.seconds >> c[6] >> row.laser >> c[7] >>
            row.shield >> c[8] >> row.continues;
        const bool commas = std::all_of(std::begin(c), std::end(c), [](char x) { return x == ','; });
        if (!fields || !commas || fields.peek() != EOF)
            return ::testing::AssertionFailure() << "row: " << line;
        rows.push_back(row);
    }
    return ::testing::AssertionSuccess();
}

int LaserPrice(int level) { return game::UpgradeScreen::UpgradePrice(game::UpgradeType::LASER, level); }
int ShieldPrice(int level) { return game::UpgradeScreen::UpgradePrice(game::UpgradeType::SHIELD, level); }

// What the upgrades from one pair of levels to another cost.
int Cost(int laserFrom, int laserTo, int shieldFrom, int shieldTo) {
    int cost = 0;
    for (int l = laserFrom; l < laserTo; ++l) cost += LaserPrice(l);
    for (int s = shieldFrom; s < shieldTo; ++s) cost += ShieldPrice(s);
    return cost;
}

std::string Balance(const std::string& arguments) {
    return "env ASAN_OPTIONS=detect_leaks=0 " + std::string(STARBOARD_BALANCE_BINARY) + " " + arguments;
}

}  // namespace

TEST(BalanceRun, TwoLevelsFromANewProfileOneRowPerTryAndTheShopSpendsTheCarriedMoney) {
    TempDir folder;
    const auto csv = folder / "balance.csv";
    const auto profile = folder / "profile.sqlite3";
    // Money to start with, so the first shop step has something to buy.
    const ShellRun run = Shell(Balance("--seed 7 --levels 1-2 --money 500 --max-tries 3 --csv " +
                                       csv.string() + " --profile " + profile.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<Row> rows;
    ASSERT_TRUE(ReadRows(csv, rows));
    ASSERT_FALSE(rows.empty());

    // Shield $50, laser $75, shield $200: $325 of the 500; the next (laser $250, shield $450) is beyond it.
    EXPECT_EQ(rows[0].moneyBefore, 500);
    EXPECT_EQ(rows[0].bought, 3);
    EXPECT_EQ(rows[0].laser, 1);
    EXPECT_EQ(rows[0].shield, 2);

    int expectedLevel = 1, expectedTry = 1, laser = 0, shield = 0, moneyLeft = 500;
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " try " + std::to_string(row.tryNumber));
        EXPECT_EQ(row.seed, 7);
        EXPECT_EQ(row.level, expectedLevel);
        EXPECT_EQ(row.tryNumber, expectedTry);
        EXPECT_GT(row.seconds, 0.0);
        EXPECT_EQ(row.continues, 0) << "no advertisements unless asked for";
        // The money came through the battle before: kills pay while it lasts, a win adds the reward.
        EXPECT_GE(row.moneyBefore, moneyLeft);
        // The shop raised laser and shield only, by what it says it bought, and paid for it.
        EXPECT_GE(row.laser, laser);
        EXPECT_GE(row.shield, shield);
        EXPECT_EQ(row.bought, row.laser - laser + row.shield - shield);
        const int cost = Cost(laser, row.laser, shield, row.shield);
        ASSERT_LE(cost, row.moneyBefore);
        moneyLeft = row.moneyBefore - cost;
        // It stopped only when neither next level was within reach.
        EXPECT_LT(moneyLeft, std::min(LaserPrice(row.laser), ShieldPrice(row.shield)));
        laser = row.laser;
        shield = row.shield;
        if (row.won) {
            moneyLeft += 10 * row.level;  // the newest open level pays ten times its number
            ++expectedLevel, expectedTry = 1;
        } else {
            ++expectedTry;
        }
    }
    EXPECT_EQ(expectedLevel, 3) << "both levels won";
    // The battles kept their advance in the profile the shop edits.
    EXPECT_EQ(StoredInt(profile, "UnlockedLevels"), 3);
    EXPECT_EQ(StoredInt(profile, "LaserUpgradeLevel"), laser);
    EXPECT_EQ(StoredInt(profile, "ShieldUpgradeLevel"), shield);
}

TEST(BalanceRun, ADefeatIsContinuedWithAnAdvertisementUpToTheCapAndWithoutOneEveryTryIsLost) {
    // The hull breaks a few seconds into every battle: without advertisements every try is lost, with
    // them the one rewarded continue brings the battle back and the autoplayer wins it. Level 21 on a new
    // profile beats it again and again: the try ends lost at the cap of continues.
    struct Case {
        std::string arguments;
        std::vector<int> won;  // per row
        int continues;         // in each row
    };
    for (const Case& c :
         {Case{"--levels 1 --max-tries 2", {0, 0}, 0}, Case{"--levels 1 --max-tries 2 --continues 3", {1}, 1},
          Case{"--levels 21 --max-tries 1 --continues 2", {0}, 2}}) {
        SCOPED_TRACE(c.arguments);
        TempDir folder;
        const auto csv = folder / "balance.csv";
        const auto profile = folder / "profile.sqlite3";
        const ShellRun run = Shell(Balance("--seed 7 --break-hull 3 " + c.arguments + " --csv " +
                                           csv.string() + " --profile " + profile.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<Row> rows;
        ASSERT_TRUE(ReadRows(csv, rows));
        ASSERT_EQ(rows.size(), c.won.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].tryNumber, int(i) + 1);
            EXPECT_EQ(rows[i].won, c.won[i]);
            EXPECT_EQ(rows[i].continues, c.continues);
        }
        if (c.won.back()) {
            EXPECT_EQ(StoredInt(profile, "UnlockedLevels"), 2) << "the win was saved";
        }
    }
}

TEST(BalanceRun, RefusesLevelsOutsideTheCampaignAndAMissingCsv) {
    TempDir folder;
    const std::string csv = " --csv " + (folder / "x.csv").string();
    for (const std::string& arguments : {"--levels 0-2" + csv, "--levels 3-2" + csv, "--levels 30-31" + csv,
                                         "--levels two" + csv, std::string("--levels 1-2"), "--seed" + csv}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Shell(Balance(arguments)).exitCode, 2);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.csv"));
}
