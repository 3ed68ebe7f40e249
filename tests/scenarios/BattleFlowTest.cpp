// A battle as a player meets it, headless on the real battle scene: the ship plays itself to a victory
// (a fleet, then a boss), a defeat by the development key, the rewarded continue after it, and what the
// preference file holds afterwards.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

#include "content/scenes/BattleStage.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::GameObject;
using namespace testing_support;

namespace {

// Generous bounds of game time for the ship to win a battle on its own.
constexpr double kBattleSeconds = 900.0;

class BattleFlow : public ::testing::Test {
protected:
    void Open(const BattleLaunch& launch) {
        engine_ = std::make_unique<engine::Engine>(BattleOptions(launch));
        ASSERT_TRUE(OpenBattle(*engine_));
        engine_->Frame(1.0 / 60.0);
        game = Battle();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->playerData);
    }

    // A fresh preference file in the test's temporary folder.
    fs::path FreshPrefs(const std::string& name) const { return folder / name; }

    bool Until(const std::function<bool()>& done, double seconds) {
        return RunUntil(*engine_, done, seconds);
    }
    void Run(double seconds) { engine_->RunFor(seconds); }
    double Now() const { return engine_->time(); }

    // The player stops playing (the demo driver is switched off), so nothing presses a button behind the
    // test's back.
    void StopAutoPlayer() {
        if (GameObject* driver = GameObject::Find("AutoPlayer")) driver->SetActive(false);
    }

    // The development key that destroys the hull (the battle opened with DevKeys): pressed in one frame,
    // released in the next.
    void PressQ() {
        engine_->input().KeyDown(engine::KeyCode::Q);
        engine_->Frame(1.0 / 60.0);
        engine_->input().KeyUp(engine::KeyCode::Q);
        engine_->Frame(1.0 / 60.0);
    }

    void Click(GameObject* element) {
        ASSERT_NE(element, nullptr);
        engine_->input().Click(CentreOf(element));
        engine_->RunFrames(2);
    }

    game::PDOScript& profile() { return *game->playerData; }
    std::string WinText() { return game->WinCanvas->GetComponent<game::WinScript>()->WinText->text; }
    game::GameOverScript& gameOver() { return *game->GameOverCanvas->GetComponent<game::GameOverScript>(); }
    game::HealthBarScript& hull() { return *game->playerScript->health; }
    engine::LocalAds& localAds() { return static_cast<engine::LocalAds&>(engine_->ads()); }

    TempDir folder;  // built first, so it outlives the engine that writes into it
    // Built before the engine, so it hears the start of the battle too.
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
    game::TheGame* game = nullptr;
};

}  // namespace

TEST_F(BattleFlow, TheShipWinsLevelOneTheAdvanceIsSavedAndThePopupTypesTheReward) {
    const fs::path prefs = FreshPrefs("battle-win.sqlite3");
    ASSERT_NO_FATAL_FAILURE(Open(BattleLaunch(1).Autoplay().Prefs(prefs)));
    ASSERT_EQ(profile().CURRENT_LEVEL, 0);

    ASSERT_TRUE(Until([&] { return game->roundWon(); }, kBattleSeconds));
    StopAutoPlayer();
    const double wonAt = Now();
    EXPECT_EQ(profile().CURRENT_LEVEL, 1);
    EXPECT_EQ(profile().UNLOCKED_LEVELS, 2);
    EXPECT_FALSE(Shown(game->ResetGridButton));
    // Saved at once, before any popup: the file holds the advance and the money as the profile has it.
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 1);
    EXPECT_EQ(StoredInt(prefs, "UnlockedLevels"), 2);
    EXPECT_EQ(StoredInt(prefs, "Money"), profile().MONEY);
    EXPECT_GE(profile().MONEY, 10);

    ASSERT_TRUE(Until([&] { return Shown(game->WinCanvas); }, 3.0));
    EXPECT_GE(Now() - wonAt, 1.95);
    EXPECT_LE(Now() - wonAt, 2.05);

    // Level 1 is the newest open one: it pays ten times its number. No income upgrade, no bonus sentence.
    const game::EnemyClan& clan = game->levelsData->GetEnemyClan(1);
    const bool single = game->levelsData->GetEnemies(0).size() == 1;
    const std::string expected = "You successfully defeated the " + (single ? clan.Singular : clan.Plural) +
                                 "!\n\n$10 reward has been added to your account!";
    // Typed a letter at a time: part of it first, then all of it.
    ASSERT_TRUE(Until([&] { return !WinText().empty(); }, 1.5));
    EXPECT_LT(WinText().size(), expected.size());
    EXPECT_EQ(expected.substr(0, WinText().size()), WinText());
    EXPECT_TRUE(Until([&] { return WinText() == expected; }, 10.0)) << WinText();
    EXPECT_TRUE(log.contains("CURRENT WORLD is 1"));
}

TEST_F(BattleFlow, TheBossFallsAfterItsSixExplosionsAndThePopupNamesItsClan) {
    ASSERT_NO_FATAL_FAILURE(Open(BattleLaunch(10).Autoplay()));
    auto* fleet = GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>();
    ASSERT_TRUE(fleet->BossLevel());

    ASSERT_TRUE(Until([&] { return fleet->explosions > 0 || game->roundWon(); }, kBattleSeconds));
    EXPECT_FALSE(game->roundWon()) << "won before the boss's explosions";
    const double firstStep = Now();
    ASSERT_TRUE(Until([&] { return game->roundWon(); }, 30.0));
    StopAutoPlayer();
    EXPECT_EQ(fleet->explosions, 6);
    // Six steps of at least 0.8 s each; the first has already been waited out when the counter moves.
    EXPECT_GE(Now() - firstStep, 5 * 0.8);
    EXPECT_EQ(profile().CURRENT_LEVEL, 10);
    EXPECT_EQ(profile().UNLOCKED_LEVELS, 11);

    const std::string expected =
        "You successfully defeated the Boss of " + game->levelsData->GetEnemyClan(1).Name +
        " and the next Target is now unlocked!\n\n$100 reward has been added to your "
        "account!";
    EXPECT_TRUE(Until([&] { return WinText() == expected; }, 15.0)) << WinText();
}

TEST_F(BattleFlow, ADefeatSavesTheMoneyKeepsTheLevelAndShowsTheGameOverScreen) {
    const fs::path prefs = FreshPrefs("battle-defeat.sqlite3");
    {
        // What earlier play left in the file.
        engine::PrefsStore store(prefs);
        store.SetInt("Money", 40);
        store.SetInt("UnlockedLevels", 5);
        ASSERT_TRUE(store.Save());
    }
    ASSERT_NO_FATAL_FAILURE(Open(BattleLaunch(3).Autoplay().Prefs(prefs).DevKeys()));
    ASSERT_EQ(profile().MONEY, 40);
    ASSERT_EQ(profile().CURRENT_LEVEL, 2);

    // Some money comes in, then the player stops and the board settles.
    ASSERT_TRUE(Until([&] { return profile().MONEY > 40; }, kBattleSeconds));
    StopAutoPlayer();
    ASSERT_TRUE(Until(BoardReady, 20.0));
    const int money = profile().MONEY;

    PressQ();
    const double diedAt = Now();
    EXPECT_LE(hull().currentHealth, 0.0f);
    EXPECT_TRUE(game->dontReact);
    EXPECT_FALSE(Shown(game->ResetGridButton));
    EXPECT_FALSE(Shown(game->GameOverCanvas));
    EXPECT_EQ(StoredInt(prefs, "Money"), money);
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 2);
    EXPECT_EQ(StoredInt(prefs, "UnlockedLevels"), 5);

    ASSERT_TRUE(Until([&] { return Shown(game->GameOverCanvas); }, 5.0));
    EXPECT_GE(Now() - diedAt, 2.5);
    EXPECT_LE(Now() - diedAt, 3.0);
    EXPECT_EQ(TileCount(*game->gameGrid), 0) << "the board is emptied before the screen shows";
    EXPECT_TRUE(game->cameraToLosePosition);
    EXPECT_EQ(profile().CURRENT_LEVEL, 2);
    EXPECT_FALSE(game->roundWon());
}

TEST_F(BattleFlow, TheLocalAdRebirthsTheShipOnlyWhenWatchedToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Open(BattleLaunch(1).DevKeys()));
    ASSERT_TRUE(Until(BoardReady, 10.0));
    const glm::quat homeRotation = game->transform()->rotation();
    PressQ();
    ASSERT_TRUE(Until([&] { return Shown(game->GameOverCanvas); }, 5.0));
    ASSERT_TRUE(Shown(gameOver().RewardButton));
    Run(game::WinScript::kPressGuardSeconds);

    // Closed early: no reward, the ship stays beaten and the screen stays.
    Click(gameOver().RewardButton.get());
    ASSERT_NE(localAds().card(), nullptr);
    Run(2.0);
    Click(localAds().card()->transform()->Find("CloseButton")->gameObject());
    EXPECT_EQ(localAds().card(), nullptr);
    Run(6.0);
    EXPECT_EQ(log.count("GOT REWARD"), 0);
    EXPECT_EQ(log.count("REBIRTH"), 0);
    EXPECT_TRUE(Shown(game->GameOverCanvas));
    EXPECT_LE(hull().currentHealth, 0.0f);

    // Watched to the end: the card closes itself after its five seconds, and one rebirth follows.
    Click(gameOver().RewardButton.get());
    ASSERT_NE(localAds().card(), nullptr);
    const double shownAt = Now();
    ASSERT_TRUE(Until([&] { return localAds().card() == nullptr; }, 6.0));
    EXPECT_GE(Now() - shownAt, engine::LocalAds::kWatchSeconds - 0.05);
    EXPECT_LE(Now() - shownAt, engine::LocalAds::kWatchSeconds + 0.1);
    ASSERT_TRUE(Until([&] { return log.contains("REBIRTH"); }, 0.5));
    EXPECT_FALSE(Shown(game->GameOverCanvas));

    ASSERT_TRUE(Until([&] { return !game->doRebirth && BoardReady(); }, 10.0));
    EXPECT_EQ(log.count("GOT REWARD"), 1);
    EXPECT_EQ(log.count("REBIRTH"), 1);
    EXPECT_LT(glm::distance(game->transform()->position(), content::stage::kCameraPosition), 0.01f);
    EXPECT_LT(glm::distance(game->GameCamera->transform()->position(), content::stage::kCameraPosition),
              0.01f);
    EXPECT_GT(std::abs(glm::dot(game->transform()->rotation(), homeRotation)), 0.99999f);
    EXPECT_GT(hull().maxHealth, 0.0f);
    EXPECT_EQ(game->playerScript->GetHealth(), hull().maxHealth);
    EXPECT_EQ(TileCount(*game->gameGrid), 36);
    EXPECT_TRUE(Shown(game->ResetGridButton));

    // The reward loaded the next advertisement: a second defeat offers it again.
    PressQ();
    ASSERT_TRUE(Until([&] { return Shown(game->GameOverCanvas); }, 5.0));
    EXPECT_TRUE(Shown(gameOver().RewardButton));
}

TEST_F(BattleFlow, WithoutAnAdvertisementTheGameOverScreenOffersNoReward) {
    for (const char* mode : {"fail", "off"}) {
        SCOPED_TRACE(mode);
        const int failedLoads = log.count("Rewarded ad failed to load an ad with error : ");
        ASSERT_NO_FATAL_FAILURE(Open(BattleLaunch(1).Ads(mode).DevKeys()));
        ASSERT_TRUE(Until(BoardReady, 10.0));
        PressQ();
        ASSERT_TRUE(Until([&] { return Shown(game->GameOverCanvas); }, 5.0));
        EXPECT_FALSE(Shown(gameOver().RewardButton));
        EXPECT_NE(GameObject::Find("RetryButton"), nullptr);
        EXPECT_EQ(log.count("Rewarded ad failed to load an ad with error : "), failedLoads + 1);
        engine_.reset();
    }
}
