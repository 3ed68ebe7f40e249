// The first battle's lesson on the real battle scene: once per profile, and a hand that shows a real move.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/main_game/FirstBattleGuide.hpp"

#include "tests/game/main_game/GuideSupport.hpp"
#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;

namespace {

game::FirstBattleGuide* Guide() {
    engine::GameObject* object = engine::GameObject::Find("FirstBattleGuide");
    return object ? object->GetComponent<game::FirstBattleGuide>() : nullptr;
}

// Where the hand's fingertip is, in window pixels.
glm::vec2 Fingertip() {
    auto* rect = engine::RectTransform::Of(Guide()->Hand.get());
    return rect->anchoredPosition * rect->canvas()->scaleFactor();
}

// Whether the hand is seen within `seconds`.
bool HandWithin(engine::Engine& engine, double seconds) {
    return RunUntil(
        engine, [] { return Shown(Guide()->Hand); }, seconds);
}

}  // namespace

TEST(FirstBattleGuide, TeachesOncePerProfile) {
    TempDir folder;
    const auto prefs = folder / "prefs.db";
    {
        engine::Engine engine{BattleOptions(BattleLaunch(1).Prefs(prefs))};
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();
        EXPECT_TRUE(Shown(Guide()->Legend));
        ASSERT_TRUE(HandWithin(engine, 2.0));

        ClickSwap(engine, *game, *Guide()->shownMove());
        EXPECT_FALSE(Guide()->teaching());
        EXPECT_FALSE(Shown(Guide()->Hand));
        EXPECT_EQ(StoredInt(prefs, game::FirstBattleGuide::kTaughtKey), 1);
        // The legend stays for the rest of this battle; the hand is done.
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        EXPECT_FALSE(HandWithin(engine, 3.0));
        EXPECT_TRUE(Shown(Guide()->Legend));
    }

    // The next battle of the same profile, and a profile that has won a level without the key.
    const auto winner = folder / "winner.db";
    StoreInts(winner, {{"UnlockedLevels", 2}});
    for (const auto& path : {prefs, winner}) {
        SCOPED_TRACE(path.filename().string());
        engine::Engine engine{BattleOptions(BattleLaunch(1).Prefs(path))};
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        EXPECT_FALSE(Guide()->teaching());
        EXPECT_FALSE(Shown(Guide()->Legend));
        EXPECT_FALSE(HandWithin(engine, 3.0));
    }
}

TEST(FirstBattleGuide, HandDragsTheFirstTileOfARealSwapOntoTheSecond) {
    engine::Engine engine{BattleOptions(BattleLaunch(1))};
    ASSERT_TRUE(OpenBattle(engine));
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    game::TheGame* game = Battle();
    ASSERT_TRUE(HandWithin(engine, 2.0));
    const game::BoardMove move = *Guide()->shownMove();
    EXPECT_TRUE(SwapMakesRun(game::KindsOf(*game->gameGrid), move));

    // Over two loops the fingertip rests on the first tile, then on the second, and back again.
    const glm::vec2 from = ScreenPointOf(*game, move.a);
    const glm::vec2 to = ScreenPointOf(*game, move.b);
    const float cell = glm::distance(from, to);
    std::vector<char> visits;
    for (int frame = 0; frame < 240; ++frame) {
        engine.Frame(1.0 / 60.0);
        if (!Shown(Guide()->Hand)) continue;
        const glm::vec2 tip = Fingertip();
        const char at = glm::distance(tip, from) < cell * 0.1f ? 'a'
                        : glm::distance(tip, to) < cell * 0.1f ? 'b'
                                                               : 0;
        if (at && (visits.empty() || visits.back() != at)) visits.push_back(at);
    }
    EXPECT_NE(std::string(visits.begin(), visits.end()).find("aba"), std::string::npos);
}

TEST(FirstBattleGuide, FirstSpecialTilePulsesTapUntilTouched) {
    TempDir folder;
    const auto prefs = folder / "prefs.db";
    // A taught profile: the label belongs to the special tile alone, whatever the lesson does.
    StoreInts(prefs, {{game::FirstBattleGuide::kTaughtKey, 1}});
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle == 0 ? "first special tile" : "a later battle");
        engine::Engine engine{BattleOptions(BattleLaunch(1).Prefs(prefs))};
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();
        // The smallest special tile: one of the board's tiles becomes one.
        auto& special = game->gameGrid->ItemsMatrix[3][3];
        special->ITEM_TYPE = 6;
        engine.RunFrames(2);
        auto* label = Guide()->TapLabel.get();
        EXPECT_EQ(label->activeSelf(), battle == 0);
        if (battle > 0) continue;

        // It pulses over the tile.
        auto* rect = engine::RectTransform::Of(label);
        const glm::vec2 above = rect->anchoredPosition * rect->canvas()->scaleFactor();
        EXPECT_NEAR(above.x, ScreenPointOf(*game, {3, 3}).x, 2.0f);
        EXPECT_GT(above.y, ScreenPointOf(*game, {3, 3}).y);
        float smallest = 10.0f, largest = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            engine.Frame(1.0 / 60.0);
            smallest = std::min(smallest, label->transform()->localScale.x);
            largest = std::max(largest, label->transform()->localScale.x);
        }
        EXPECT_GT(largest - smallest, 0.1f);

        engine.input().Click(ScreenPointOf(*game, {3, 3}));
        engine.RunFrames(2);
        EXPECT_FALSE(label->activeSelf());
        EXPECT_EQ(StoredInt(prefs, game::FirstBattleGuide::kSpecialTaughtKey), 1);
    }
}
