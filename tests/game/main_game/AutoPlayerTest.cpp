// The autoplayer on the real battle scene, as the demo runs it.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"

#include "game/main_game/AutoPlayer.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"

#include "tests/support/Battle.hpp"

using namespace testing_support;

TEST(AutoPlayer, PressesContinueOnlyASecondAfterTheWinMessageIsTyped) {
    engine::Engine engine{BattleOptions(BattleLaunch(1).Autoplay())};
    ASSERT_TRUE(OpenBattle(engine));
    engine.Frame(1.0 / 60.0);
    game::TheGame* game = Battle();
    ASSERT_NE(game, nullptr);
    auto* player = engine::GameObject::Find("AutoPlayer")->GetComponent<game::AutoPlayer>();
    // Both delays are copied now, because the player is gone with the battle scene by the time
    // they are compared.
    const double readSeconds = player->READ_SECONDS;
    const double thinkSeconds = player->THINK_SECONDS;
    ASSERT_TRUE(RunUntil(
        engine, [&] { return game->roundWon(); }, 900.0));

    // Followed frame by frame until continue has taken the player out of the battle.
    auto* win = game->WinCanvas->GetComponent<game::WinScript>();
    // Negative means the whole message has not been seen yet.
    double typedAt = -1.0;
    ASSERT_TRUE(RunUntil(
        engine,
        [&] {
            // Checked before win is touched, since that pointer belongs to the battle scene and
            // must not be used after it is left.
            if (engine.activeScene().name() != "gamescene") return true;
            const bool typed = !win->winString.empty() && win->WinText->text == win->winString;
            // Keeps only the first moment; later frames with the full text must not restart the
            // measured wait.
            if (typed && typedAt < 0.0) typedAt = engine.time();
            return false;
        },
        30.0));
    ASSERT_GE(typedAt, 0.0) << "continue was pressed before the whole message was on screen";
    const double read = engine.time() - typedAt;
    EXPECT_GE(read, readSeconds);
    // The extra 0.1 allows for time passing in whole frames.
    EXPECT_LE(read, readSeconds + thinkSeconds + 0.1);
}
