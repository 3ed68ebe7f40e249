// Finding the swaps that make a run, and the autoplayer's choice among them.

#include <gtest/gtest.h>

#include "game/grid/MoveFinder.hpp"
#include "game/main_game/AutoPlayer.hpp"

using game::BoardKinds;

namespace {

// A board from six rows of six kinds (the playable square), inside the ring of empty cells.
BoardKinds Board(const std::vector<std::array<int, 6>>& inner) {
    BoardKinds kinds(8, std::array<int, 8>{});
    for (size_t r = 0; r < inner.size(); ++r) {
        for (size_t c = 0; c < 6; ++c) kinds[r + 1][c + 1] = inner[r][c];
    }
    return kinds;
}

// No two equal kinds touch in a row or a column: no swap of two neighbours can make a run.
const BoardKinds kQuiet = Board({{1, 2, 3, 4, 5, 1},
                                 {3, 4, 5, 1, 2, 3},
                                 {5, 1, 2, 3, 4, 5},
                                 {2, 3, 4, 5, 1, 2},
                                 {4, 5, 1, 2, 3, 4},
                                 {1, 2, 3, 4, 5, 1}});

}  // namespace

TEST(MoveFinder, FindsOnlySwapsThatMakeARun) {
    EXPECT_TRUE(game::FindMoves(kQuiet).empty());

    // Two lasers in row 1 and a third below the gap: swapping it up makes a run of three.
    BoardKinds board = kQuiet;
    board[1][1] = 2;
    board[1][2] = 2;
    board[1][3] = 1;
    board[2][3] = 2;
    auto moves = game::FindMoves(board);
    ASSERT_FALSE(moves.empty());
    bool found = false;
    for (const auto& m : moves) {
        if (m.a == std::array<int, 2>{1, 3} && m.b == std::array<int, 2>{2, 3}) {
            found = true;
            EXPECT_GE(m.clearedByKind[2], 3);
        }
    }
    EXPECT_TRUE(found);

    // Special tiles never line up, and empty cells are never swapped.
    BoardKinds specials = kQuiet;
    specials[1][1] = specials[1][2] = 6;
    specials[2][3] = 6;
    specials[1][3] = 0;
    for (const auto& m : game::FindMoves(specials)) EXPECT_EQ(m.clearedByKind[6], 0);
}

TEST(MoveFinder, AutoplayPrefersWeaponsThenRepairsWhenLow) {
    // Two far-apart swaps that clear three tiles each: one of a chosen kind in rows 1-2, one of lasers in
    // rows 5-6.
    auto withCandidates = [](int kind) {
        BoardKinds board = kQuiet;
        board[1][1] = board[1][2] = kind;
        board[1][3] = 3;
        board[2][3] = kind;
        board[6][4] = board[6][5] = 2;
        board[6][6] = 4;
        board[5][6] = 2;
        return board;
    };
    auto chosen = [](const BoardKinds& k, bool enemies, bool low) {
        auto m = game::AutoPlayer::ChooseMove(k, enemies, low);
        EXPECT_TRUE(m.has_value());
        return m ? m->clearedByKind : std::array<int, 8>{};
    };
    auto weapons = [](const std::array<int, 8>& k) { return k[2] + k[3] + k[4]; };
    EXPECT_GE(weapons(chosen(withCandidates(5), true, false)), 3) << "lasers beat money while enemies live";
    EXPECT_GE(chosen(withCandidates(1), true, true)[1], 3) << "repairs beat lasers when the hull is low";
    EXPECT_GE(weapons(chosen(withCandidates(1), true, false)), 3);
    EXPECT_FALSE(game::AutoPlayer::ChooseMove(kQuiet, true, false).has_value());
}
