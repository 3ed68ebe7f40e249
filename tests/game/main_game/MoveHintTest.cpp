// The idle hint on the real battle scene: when it shows, what it shows, and what holds it back.

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_game/MoveHint.hpp"

#include "tests/game/main_game/GuideSupport.hpp"
#include "tests/support/Battle.hpp"

using namespace testing_support;

namespace {

game::MoveHint* Hint() {
    engine::GameObject* object = engine::GameObject::Find("MoveHint");
    return object ? object->GetComponent<game::MoveHint>() : nullptr;
}

// Whether the hint shows within `seconds` of game time.
bool HintWithin(engine::Engine& engine, double seconds) {
    return RunUntil(
        engine, [] { return Hint()->shownMove().has_value(); }, seconds);
}

}  // namespace

TEST(MoveHint, ShowsAfterEightIdleSecondsOnlyWhenHintsAreOn) {
    struct Case {
        const char* name;
        std::optional<int> setting;  // SettingHints; none leaves it absent
        bool shows;
    };
    for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"on", 1, true}, Case{"off", 0, false}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine{BattleOptions(BattleLaunch(1))};
        if (c.setting) engine::PlayerPrefs::SetInt(game::AudioHandlerScript::kHintsSetting, *c.setting);
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();

        EXPECT_FALSE(HintWithin(engine, 7.8)) << "shown before 8 s of idle";
        if (!c.shows) {
            EXPECT_FALSE(HintWithin(engine, 10.0));
            continue;
        }
        ASSERT_TRUE(HintWithin(engine, 0.5));
        const game::BoardMove move = *Hint()->shownMove();
        EXPECT_TRUE(SwapMakesRun(game::KindsOf(*game->gameGrid), move));

        // The two tiles lean towards each other: the gap between them closes, then opens again.
        const glm::vec3 restGap = game->gameGrid->tilePositions[size_t(move.b[0])][size_t(move.b[1])] -
                                  game->gameGrid->tilePositions[size_t(move.a[0])][size_t(move.a[1])];
        auto gap = [&] {
            const auto& m = game->gameGrid->ItemsMatrix;
            return glm::length(m[size_t(move.b[0])][size_t(move.b[1])]->transform()->localPosition -
                               m[size_t(move.a[0])][size_t(move.a[1])]->transform()->localPosition);
        };
        float closest = glm::length(restGap);
        for (int frame = 0; frame < 90; ++frame) {
            engine.Frame(1.0 / 60.0);
            closest = std::min(closest, gap());
        }
        EXPECT_LT(closest, glm::length(restGap) * 0.85f);
    }
}

TEST(MoveHint, AMoveOrAPauseHoldsTheIdleClock) {
    engine::Engine engine{BattleOptions(BattleLaunch(1))};
    ASSERT_TRUE(OpenBattle(engine));
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    game::TheGame* game = Battle();

    // Paused game time counts for nothing, however long the pause.
    RunUntil(
        engine, [] { return false; }, 5.0);
    engine.SetPaused(true);
    engine.RunFrames(20 * 60);
    EXPECT_FALSE(Hint()->shownMove().has_value());
    engine.SetPaused(false);
    ASSERT_TRUE(HintWithin(engine, 3.5));

    // The player's swap ends the hint at once and puts its tiles back on their cells ...
    const game::BoardMove hinted = *Hint()->shownMove();
    const game::BoardMove move = game::FindMoves(game::KindsOf(*game->gameGrid)).back();
    ClickSwap(engine, *game, move);
    EXPECT_FALSE(Hint()->shownMove().has_value());
    for (auto cell : {hinted.a, hinted.b}) {
        const auto& tile = game->gameGrid->ItemsMatrix[size_t(cell[0])][size_t(cell[1])];
        if (tile && !tile->isMoving()) {
            EXPECT_EQ(tile->transform()->localPosition,
                      game->gameGrid->tilePositions[size_t(cell[0])][size_t(cell[1])]);
        }
    }
    // ... and the clock starts again once the board has settled.
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    EXPECT_FALSE(HintWithin(engine, 7.8));
    EXPECT_TRUE(HintWithin(engine, 0.5));
}
