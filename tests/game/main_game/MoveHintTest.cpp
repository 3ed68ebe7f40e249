// The idle hint on the real battle scene: when it shows, what it shows, and what holds it back.

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/MoveHint.hpp"

#include "tests/game/main_game/GuideSupport.hpp"
#include "tests/support/Battle.hpp"

using namespace testing_support;

namespace {

// Drives the real battle scene through game time and checks when the idle hint appears, how its
// tiles move and glow, and what ends it. Each test opens a battle and waits for BoardReady before
// it counts idle time. The hint component is looked up by name on each call, so no pointer to it
// is kept between engines. HintWithin both asks and spends time: a false answer means the whole
// span has been played, so successive calls add up.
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
    // With no stored setting the hint must show, just as with a stored 1.
    for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"on", 1, true}, Case{"off", 0, false}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine{BattleOptions(BattleLaunch(1))};
        // This tests whether a value is present, not whether it is non-zero, so the "off" case
        // still writes its 0. The write comes before the scene opens.
        if (c.setting) engine::PlayerPrefs::SetInt(game::AudioHandlerScript::kHintsSetting, *c.setting);
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();

        EXPECT_FALSE(HintWithin(engine, 7.8)) << "shown before 8 s of idle";
        if (!c.shows) {
            EXPECT_FALSE(HintWithin(engine, 10.0));
            continue;
        }
        // The two waits bracket the limit: nothing by 7.8 s, then a hint by 7.8 + 0.5 = 8.3 s.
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
        // Starting from the rest distance means the minimum can only fall if the tiles really
        // approach each other.
        float closest = glm::length(restGap);
        // 90 frames of 1/60 s sample 1.5 s of the motion.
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
    // The 5 s before the pause must still count: 5 + 3.5 = 8.5 s passes the limit, while a clock
    // restarted on resuming would need 8 s more and fail here.
    ASSERT_TRUE(HintWithin(engine, 3.5));

    // The player's swap ends the hint at once and puts its tiles back on their cells ...
    const game::BoardMove hinted = *Hint()->shownMove();
    // The last move found need not be the hinted one, so the swap may touch other cells.
    const game::BoardMove move = game::FindMoves(game::KindsOf(*game->gameGrid)).back();
    ClickSwap(engine, *game, move);
    EXPECT_FALSE(Hint()->shownMove().has_value());
    for (auto cell : {hinted.a, hinted.b}) {
        const auto& tile = game->gameGrid->ItemsMatrix[size_t(cell[0])][size_t(cell[1])];
        // The swap can empty a hinted cell or set its tile moving, so only tiles at rest are
        // compared with their cells.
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

TEST(MoveHint, TheHintedTilesRockAFifthOfATileAndGlowUntilTheMove) {
    engine::Engine engine{BattleOptions(BattleLaunch(1))};
    ASSERT_TRUE(OpenBattle(engine));
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    game::TheGame* game = Battle();
    ASSERT_TRUE(HintWithin(engine, 8.5));
    const game::BoardMove move = *Hint()->shownMove();
    const auto& grid = *game->gameGrid;
    auto tileAt = [&](std::array<int, 2> cell) {
        return grid.ItemsMatrix[size_t(cell[0])][size_t(cell[1])].get();
    };
    auto glowing = [](game::GridItemScript* tile) {
        engine::Transform* glow = tile->transform()->Find("SelectionGlow");
        return glow && glow->gameObject()->activeSelf();
    };

    float reach = 0.0f, smallestGlow = 1e9f, largestGlow = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Frame(1.0 / 60.0);
        for (auto cell : {move.a, move.b}) {
            game::GridItemScript* tile = tileAt(cell);
            const glm::vec3 rest = grid.tilePositions[size_t(cell[0])][size_t(cell[1])];
            reach = std::max(reach, glm::distance(tile->transform()->localPosition, rest));
            // The assertion also guards the lookup below, which dereferences the glow object.
            ASSERT_TRUE(glowing(tile));
            const float glow = tile->transform()->Find("SelectionGlow")->localScale.x;
            smallestGlow = std::min(smallestGlow, glow);
            largestGlow = std::max(largestGlow, glow);
        }
    }
    // A tile's width in the board's units: its collider spans the tile.
    game::GridItemScript* first = tileAt(move.a);
    // Collider size is in the tile's own units, so the scale converts it: size 2 at scale 0.5 is a
    // width of 1, and the reach must then be at least 0.2.
    const float width = first->GetComponent<engine::BoxCollider>()->size.x * first->transform()->localScale.x;
    EXPECT_GE(reach, 0.2f * width);
    EXPECT_LT(smallestGlow, largestGlow * 0.9f) << "the glow pulses";
    int othersGlowing = 0;
    for (const auto& row : grid.ItemsMatrix) {
        for (const auto& tile : row)
            othersGlowing +=
                tile && tile.get() != first && tile.get() != tileAt(move.b) && glowing(tile.get());
    }
    EXPECT_EQ(othersGlowing, 0);

    // The player's move ends the glow with the rocking.
    const std::array<engine::Ref<game::GridItemScript>, 2> hinted{tileAt(move.a), tileAt(move.b)};
    ClickSwap(engine, *game, game::FindMoves(game::KindsOf(*game->gameGrid)).back());
    for (const auto& tile : hinted) {
        // A ref that has become empty is skipped, as is a tile the clicks left selected.
        if (tile && !tile->isSelected()) {
            EXPECT_FALSE(glowing(tile.get()));
        }
    }
}
