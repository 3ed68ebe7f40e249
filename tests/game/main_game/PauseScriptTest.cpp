// The battle's pause on the real battle scene: the "II" button and a lost focus stop game time, so the
// fleet, the bolts, the enemy fire and the board's routines stand still while the panel answers; RESUME
// lets everything go on, and MAIN MENU saves as a defeat saves.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"

#include "game/grid/GameGrid.hpp"
#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using engine::GameObject;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Where everything in the battle stands: one entry per object of the scene.
std::vector<glm::vec3> Poses(engine::Scene& scene) {
    std::vector<glm::vec3> poses;
    std::vector<engine::Transform*> open;
    for (GameObject* root : scene.GetRootGameObjects()) open.push_back(root->transform());
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        poses.push_back(t->position());
        poses.push_back(t->eulerAngles());
        for (engine::Transform* child : t->children()) open.push_back(child);
    }
    return poses;
}

class BattlePause : public ::testing::Test {
protected:
    void SetUp() override { Open(BattleLaunch(1)); }

    void Open(const BattleLaunch& launch) {
        battle = std::make_unique<engine::Engine>(BattleOptions(launch));
        ASSERT_TRUE(OpenBattle(*battle));
        ASSERT_TRUE(RunUntil(*battle, BoardReady, 10.0));
        game = Battle();
        pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    }

    void Click(const engine::Ref<GameObject>& button) {
        ASSERT_TRUE(Shown(button));
        battle->input().Click(CentreOf(button.get()));
        battle->RunFrames(3);
    }
    void Click(const char* panelButton) {
        Click(engine::Ref<GameObject>(
            pause->PausePanel->transform()->Find(std::string("Panel/") + panelButton)->gameObject()));
    }

    TempDir dir;  // declared first, so it outlives the battle that may write into it
    std::unique_ptr<engine::Engine> battle;
    game::TheGame* game = nullptr;
    game::PauseScript* pause = nullptr;
};

}  // namespace

TEST_F(BattlePause, PauseFreezesTheBattleAndResumeLetsItGoOn) {
    // Something of everything under way: a bolt in flight, the board being replaced, the fleet's fire.
    game->ShootLaser();
    game->gameGrid->RecreateGrid();
    battle->RunFrames(3);
    ASSERT_TRUE(game->gameGrid->recreating);

    Click(pause->PauseButton);
    ASSERT_TRUE(battle->paused());
    EXPECT_TRUE(Shown(pause->PausePanel));
    EXPECT_FALSE(Shown(pause->PauseButton));
    const double time = battle->time();
    const auto fixedSteps = battle->fixedStepCount();
    const float health = game->playerScript->GetHealth();
    const auto poses = Poses(battle->activeScene());

    // Long enough for every enemy to have fired several times and the board to be rebuilt.
    battle->RunFrames(600);
    EXPECT_EQ(battle->time(), time);
    EXPECT_EQ(battle->deltaTime(), 0.0);
    EXPECT_EQ(battle->fixedStepCount(), fixedSteps);
    EXPECT_EQ(game->playerScript->GetHealth(), health) << "no enemy fire lands";
    EXPECT_TRUE(game->gameGrid->recreating) << "the board's routines wait";
    EXPECT_TRUE(Poses(battle->activeScene()) == poses) << "nothing in the battle moved";

    Click("ResumeButton");
    EXPECT_FALSE(battle->paused());
    EXPECT_FALSE(Shown(pause->PausePanel));
    EXPECT_TRUE(Shown(pause->PauseButton));
    EXPECT_GT(battle->time(), time);
    EXPECT_TRUE(RunUntil(*battle, BoardReady, 10.0)) << "the new board comes once time runs again";
    EXPECT_FALSE(Poses(battle->activeScene()) == poses);
}

TEST_F(BattlePause, ALostFocusPausesOnlyWhileTheRoundIsOn) {
    for (auto event : {engine::ApplicationEvent::FocusLost, engine::ApplicationEvent::EnteringBackground}) {
        battle->RaiseApplicationEvent(event);
        EXPECT_TRUE(battle->paused());
        EXPECT_TRUE(Shown(pause->PausePanel));
        Click("ResumeButton");
        EXPECT_FALSE(battle->paused());
    }
    game->WonRound();
    battle->RunFrames(2);
    EXPECT_FALSE(Shown(pause->PauseButton)) << "a won round has nothing to pause";
    battle->RaiseApplicationEvent(engine::ApplicationEvent::FocusLost);
    EXPECT_FALSE(battle->paused());
    EXPECT_FALSE(Shown(pause->PausePanel));
}

TEST_F(BattlePause, LeavingFromThePauseSavesTheMoneyAndKeepsTheLevel) {
    const fs::path prefs = dir / "prefs.sqlite3";
    Open(BattleLaunch(3).Prefs(prefs));
    game::PDOScript* profile = game->playerData.get();
    const int money = profile->MONEY;
    for (int i = 0; i < 5; ++i) game->CollectMoney();

    Click(pause->PauseButton);
    Click("MainMenuButton");
    EXPECT_EQ(battle->activeScene().name(), "mainmenu");
    EXPECT_FALSE(battle->paused()) << "the menu runs";
    EXPECT_EQ(StoredInt(prefs, "Money"), money + 5);
    EXPECT_EQ(StoredInt(prefs, "totalMoneyCollected"), profile->totalMoneyCollected);
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 2) << "the level is still to be won";
}
