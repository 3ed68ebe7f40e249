#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/grid/MoveFinder.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/weapons/Weapon.hpp"

#include "tests/game/upgrade_screen/UpgradeShop.hpp"
#include "tests/support/Battle.hpp"
#include "tests/support/Clips.hpp"

using engine::NullAudio;
using game::AudioHandlerScript;
using game::TheGame;
using testing_support::Clip;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Level 1 opened as the game opens it, the board built and still, and every action clip of the handler
// set to a named stand-in (the battle runs without synthesis), so the record shows which one played.
struct BattleSounds : ::testing::Test {
    engine::Engine engine{testing_support::BattleOptions(testing_support::BattleLaunch(1))};
    TheGame* game = nullptr;
    AudioHandlerScript* ah = nullptr;

    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenBattle(engine));
        ASSERT_TRUE(testing_support::RunUntil(engine, testing_support::BoardReady, 20.0));
        game = testing_support::Battle();
        ah = engine::GameObject::Find("AudioHandler")->GetComponent<AudioHandlerScript>();
        for (auto [field, name] : {std::pair{&AudioHandlerScript::SELECT, "SELECT"},
                                   {&AudioHandlerScript::SWAP, "SWAP"},
                                   {&AudioHandlerScript::NO_MATCH, "NO_MATCH"},
                                   {&AudioHandlerScript::COIN, "COIN"},
                                   {&AudioHandlerScript::REPAIR, "REPAIR"},
                                   {&AudioHandlerScript::SLOT_CHARGE, "SLOT_CHARGE"},
                                   {&AudioHandlerScript::SLOT_READY, "SLOT_READY"}}) {
            ah->*field = Clip(name, 0.2);
        }
        ah->CASCADE.clear();
        for (int step = 1; step <= 3; ++step)
            ah->CASCADE.push_back(Clip("CASCADE_" + std::to_string(step), 0.2));
    }

    NullAudio& audio() { return dynamic_cast<NullAudio&>(engine::EnsureAudio(engine)); }
    game::GameGrid& grid() { return *game->gameGrid; }
    engine::GameObject* TileAt(std::array<int, 2> cell) {
        game::GridItemScript* tile = grid().ItemsMatrix[size_t(cell[0])][size_t(cell[1])].get();
        return tile ? tile->gameObject() : nullptr;
    }
    // The clips started on "Sfx" from the record's `from`th voice on, oldest first.
    std::vector<std::string> PlayedSince(size_t from) {
        std::vector<std::string> clips;
        for (size_t i = from; i < audio().voices().size(); ++i) {
            if (audio().voices()[i].source == "Sfx") clips.push_back(audio().voices()[i].clip);
        }
        return clips;
    }
    // Picks the two tiles of a swap as a player would and runs until the board has settled.
    std::vector<std::string> Swap(std::array<int, 2> a, std::array<int, 2> b) {
        const size_t from = audio().voices().size();
        game->handleSelection(TileAt(a));
        game->handleSelection(TileAt(b));
        engine.Frame(kFrame);  // the swap starts in the battle's next update
        EXPECT_TRUE(testing_support::RunUntil(
            engine, [&] { return !game->dontReact && !grid().cascadeRunning && !grid().StillMoving(); },
            20.0));
        return PlayedSince(from);
    }
};

}  // namespace

TEST_F(BattleSounds, EachActionPlaysItsSound) {
    game::Weapon* weapon = game->playerScript->weaponSlot1->weaponInSlot.get();
    ASSERT_NE(weapon, nullptr);
    ASSERT_GT(weapon->gridItemsRequiredToShoot, 1);
    struct Case {
        const char* action;
        std::function<void()> act;
        const char* clip;
    };
    const Case cases[] = {
        {"a tile picked",
         [&] {
             game->handleSelection(TileAt({1, 1}));
         },
         "SELECT"},
        {"a coin", [&] { game->CollectMoney(); }, "COIN"},
        {"a repair", [&] { game->HealthIncrement(); }, "REPAIR"},
        {"a slot charge", [&] { game->LoadGunSlot1(); }, "SLOT_CHARGE"},
        {"the charge that fills the slot",
         [&] {
             weapon->collectedGridItems = weapon->gridItemsRequiredToShoot - 1;
             game->LoadGunSlot1();
         },
         "SLOT_READY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t from = audio().voices().size();
        c.act();
        EXPECT_EQ(PlayedSince(from), std::vector<std::string>{c.clip});
        engine.Frame(kFrame);
    }

    // Off, the SOUND setting silences them like every other effect.
    ah->SetSoundOn(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t from = audio().voices().size();
        c.act();
        EXPECT_TRUE(PlayedSince(from).empty());
        engine.Frame(kFrame);
    }
}

TEST_F(BattleSounds, ASwapSoundsThenEachCascadeStepOneHigherOrSlidesBackWithTheNoLineSound) {
    // A swap that makes no line: any neighbouring pair the move finder does not list.
    const std::vector<game::BoardMove> moves = game::FindMoves(game::KindsOf(grid()));
    ASSERT_FALSE(moves.empty());
    auto listed = [&](std::array<int, 2> a, std::array<int, 2> b) {
        return std::any_of(moves.begin(), moves.end(), [&](const game::BoardMove& m) {
            return (m.a == a && m.b == b) || (m.a == b && m.b == a);
        });
    };
    std::array<int, 2> a{1, 1}, b{1, 2};
    while (listed(a, b)) ++a[0], ++b[0];
    ASSERT_NE(TileAt(b), nullptr);
    EXPECT_EQ(Swap(a, b), (std::vector<std::string>{"SELECT", "SWAP", "NO_MATCH"}));

    // A swap that makes a line: its chime is the cascade's first, and each refill that makes more lines
    // plays the next one up. Swaps go on until one has set off a chain.
    size_t longest = 0;
    for (int move = 0; move < 20 && longest < 2; ++move) {
        SCOPED_TRACE(move);
        const std::vector<game::BoardMove> now = game::FindMoves(game::KindsOf(grid()));
        ASSERT_FALSE(now.empty());
        const std::vector<std::string> played = Swap(now.front().a, now.front().b);
        ASSERT_GE(played.size(), 3u);
        EXPECT_EQ(played[0], "SELECT");
        EXPECT_EQ(played[1], "SWAP");
        std::vector<std::string> chimes;
        std::copy_if(played.begin(), played.end(), std::back_inserter(chimes),
                     [](const std::string& clip) { return clip.starts_with("CASCADE_"); });
        ASSERT_FALSE(chimes.empty());
        for (size_t i = 0; i < chimes.size(); ++i) {
            EXPECT_EQ(chimes[i], "CASCADE_" + std::to_string(std::min<size_t>(i + 1, 3))) << "step " << i;
        }
        longest = std::max(longest, chimes.size());
    }
    EXPECT_GE(longest, 2u) << "no chain in 20 moves";
    // The board settled, so the next line starts low again; a chain longer than the clips repeats the
    // highest.
    EXPECT_EQ(ah->cascadeStep, 0);
    ah->cascadeStep = 5;
    ah->playCascadeStep();
    EXPECT_EQ(audio().Last()->clip, "CASCADE_3");
}

TEST(AudioHandler, ManyTilesOfALineSoundOnceAFrame) {
    engine::Engine engine{testing_support::HeadlessOptions()};
    AudioHandlerScript* ah = nullptr;
    engine.Build([&] {
        engine::GameObject* handler = engine::GameObject::Create("AudioHandler");
        engine::GameObject::Create("Sfx", handler->transform())->AddComponent<engine::AudioSource>();
        ah = handler->AddComponent<AudioHandlerScript>();
        ah->COIN = Clip("COIN", 0.2);
        ah->REPAIR = Clip("REPAIR", 0.2);
        return handler;
    });
    engine.Frame(kFrame);
    auto& audio = dynamic_cast<NullAudio&>(engine::EnsureAudio(engine));
    for (int i = 0; i < 4; ++i) ah->playCoin();
    ah->playRepair();
    EXPECT_EQ(audio.PlayCount("COIN"), 1);
    EXPECT_EQ(audio.PlayCount("REPAIR"), 1);
    engine.Frame(kFrame);
    ah->playCoin();
    EXPECT_EQ(audio.PlayCount("COIN"), 2);
}

// The upgrade screen as the game opens it, with its synthesised clips handed over.
using ShopSounds = testing_support::UpgradeShop;

TEST_F(ShopSounds, BuyAnswersWithAChimeOrALowNo) {
    Open([](game::PDOScript& start) { start.MONEY = 80; });
    WaitForArrival();
    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(audio().PlayCount("PURCHASE"), 1);
    EXPECT_EQ(audio().PlayCount("NO_MONEY"), 0);
    engine.Frame(1.0 / 60.0);
    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(audio().PlayCount("PURCHASE"), 1);
    EXPECT_EQ(audio().PlayCount("NO_MONEY"), 1);
}
