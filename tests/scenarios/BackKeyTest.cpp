// The back key (Escape, a phone's back button) on the real battle scene: a stray press in battle only
// pauses, a second one leaves for the main menu as the pause's MAIN MENU does; on the win popup and the
// game-over screen it goes to the level selection. The win popup's buttons ignore presses at first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"

#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::GameObject;
using namespace testing_support;

namespace {

class BackKey : public ::testing::Test {
protected:
    void SetUp() override {
        battle.reset();
        battle = std::make_unique<engine::Engine>(BattleOptions(BattleLaunch(3).Prefs(prefs)));
        ASSERT_TRUE(OpenBattle(*battle));
        ASSERT_TRUE(RunUntil(*battle, BoardReady, 10.0));
        game = Battle();
    }

    // Pressed in one frame, released in the next.
    void PressBack() {
        battle->input().KeyDown(engine::KeyCode::Escape);
        battle->Frame(1.0 / 60.0);
        battle->input().KeyUp(engine::KeyCode::Escape);
        battle->Frame(1.0 / 60.0);
    }

    std::string SceneName() { return battle->activeScene().name(); }

    TempDir dir;  // declared first, so it outlives the battle that writes into it
    fs::path prefs = dir / "prefs.sqlite3";
    std::unique_ptr<engine::Engine> battle;
    game::TheGame* game = nullptr;
};

}  // namespace

TEST_F(BackKey, InBattleOnePressPausesAndASecondLeavesForTheMainMenuWithTheSave) {
    auto* pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    const int money = game->playerData->MONEY;
    for (int i = 0; i < 3; ++i) game->CollectMoney();

    PressBack();
    EXPECT_EQ(SceneName(), "gamescene") << "one press throws nothing away";
    EXPECT_TRUE(battle->paused());
    EXPECT_TRUE(Shown(pause->PausePanel));
    EXPECT_NE(StoredInt(prefs, "Money"), money + 3) << "nothing saved yet";

    PressBack();
    EXPECT_EQ(SceneName(), "mainmenu");
    EXPECT_FALSE(battle->paused());
    EXPECT_EQ(StoredInt(prefs, "Money"), money + 3);
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 2) << "the level is still to be won";
}

TEST_F(BackKey, OnTheWinPopupAndTheGameOverScreenItGoesToTheLevelSelection) {
    const std::pair<const char*, std::function<engine::Ref<GameObject>()>> panels[] = {
        {"win popup",
         [&] {
             game->WonRound();
             return game->WinCanvas;
         }},
        {"game over",
         [&] {
             game->Died();
             return game->GameOverCanvas;
         }},
    };
    for (const auto& [name, reach] : panels) {
        SCOPED_TRACE(name);
        SetUp();
        const engine::Ref<GameObject> panel = reach();
        ASSERT_TRUE(RunUntil(
            *battle, [&] { return Shown(panel); }, 10.0));
        battle->RunFor(game::WinScript::kPressGuardSeconds);
        PressBack();
        EXPECT_EQ(SceneName(), "levelselectionworld1");
        EXPECT_FALSE(battle->paused()) << "the back key only pauses a round still on";
    }
}

TEST_F(BackKey, TheWinPopupIgnoresAPressInItsFirstMoments) {
    game->WonRound();
    ASSERT_TRUE(RunUntil(
        *battle, [&] { return Shown(game->WinCanvas); }, 10.0));
    auto* win = game->WinCanvas->GetComponent<game::WinScript>();
    GameObject* next = win->BackButton->gameObject();

    // A tap meant for the board, landing as the popup grows in; and a stray back press.
    battle->input().Click(CentreOf(next));
    battle->RunFrames(3);
    PressBack();
    battle->RunFor(game::WinScript::kPressGuardSeconds - 0.2);
    battle->input().Click(CentreOf(next));
    battle->RunFrames(3);
    EXPECT_EQ(SceneName(), "gamescene");

    battle->RunFor(0.2);
    battle->input().Click(CentreOf(next));
    battle->RunFrames(3);
    EXPECT_EQ(SceneName(), "levelselectionworld1");
}
