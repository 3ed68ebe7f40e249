/*
 * Lists the swaps that would clear something, working on plain numbers so the tiles themselves are
 * never touched. KindsOf takes a snapshot of the board; FindMoves tries each neighbouring pair on
 * its own copy, has MarkRuns flag the cells in runs, and tallies them. A snapshot goes stale once
 * the board changes.
 */
#include "game/grid/MoveFinder.hpp"

#include <utility>

#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"

namespace game {

namespace {

constexpr int kLastMatchingKind = 5;  // special tiles (6 and 7) never line up
constexpr int kRunLength = 3;

bool Matches(int kind) { return kind >= 1 && kind <= kLastMatchingKind; }

// Marks every cell of every run of three or more equal kinds.
void MarkRuns(const BoardKinds& kinds, std::vector<std::array<bool, 8>>& marked) {
    const int rows = int(kinds.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int kind = kinds[size_t(r)][size_t(c)];
            if (!Matches(kind)) continue;
            // Counting restarts at each cell: a run of four is found as 4, then as 3 from its
            // second cell, and marking again changes nothing.
            int across = 1;
            while (c + across < 8 && kinds[size_t(r)][size_t(c + across)] == kind) ++across;
            if (across >= kRunLength) {
                for (int k = 0; k < across; ++k) marked[size_t(r)][size_t(c + k)] = true;
            }
            int down = 1;
            while (r + down < rows && kinds[size_t(r + down)][size_t(c)] == kind) ++down;
            if (down >= kRunLength) {
                for (int k = 0; k < down; ++k) marked[size_t(r + k)][size_t(c)] = true;
            }
        }
    }
}

}  // namespace

BoardKinds KindsOf(const GameGrid& grid) {
    BoardKinds kinds(grid.ItemsMatrix.size(), std::array<int, 8>{});
    for (size_t r = 0; r < grid.ItemsMatrix.size(); ++r) {
        for (size_t c = 0; c < grid.ItemsMatrix[r].size() && c < 8; ++c) {
            // A cell without a tile keeps its initial 0.
            if (GridItemScript* tile = grid.ItemsMatrix[r][c].get()) kinds[r][c] = tile->ITEM_TYPE;
        }
    }
    return kinds;
}

std::vector<BoardMove> FindMoves(const BoardKinds& kinds) {
    std::vector<BoardMove> moves;
    const int rows = int(kinds.size());
    BoardKinds board = kinds;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (board[size_t(r)][size_t(c)] == 0) continue;
            // Right and down are enough, as the left and upper neighbours have already tried their
            // pair with this cell.
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int r2 = r + dr, c2 = c + dc;
                if (r2 >= rows || c2 >= 8 || board[size_t(r2)][size_t(c2)] == 0) continue;
                if (board[size_t(r)][size_t(c)] == board[size_t(r2)][size_t(c2)]) continue;
                std::swap(board[size_t(r)][size_t(c)], board[size_t(r2)][size_t(c2)]);
                std::vector<std::array<bool, 8>> marked(size_t(rows), std::array<bool, 8>{});
                // Scans the whole board, so a run present before the swap would count too.
                MarkRuns(board, marked);
                BoardMove move{{r, c}, {r2, c2}};
                for (int rr = 0; rr < rows; ++rr) {
                    for (int cc = 0; cc < 8; ++cc) {
                        if (!marked[size_t(rr)][size_t(cc)]) continue;
                        // One flag per cell: a row and a column of three that cross clear 5, not
                        // 6.
                        ++move.cleared;
                        ++move.clearedByKind[size_t(board[size_t(rr)][size_t(cc)])];
                    }
                }
                // Undone because the next pair is tried on the same copy.
                std::swap(board[size_t(r)][size_t(c)], board[size_t(r2)][size_t(c2)]);
                if (move.cleared > 0) moves.push_back(move);
            }
        }
    }
    return moves;
}

}  // namespace game
