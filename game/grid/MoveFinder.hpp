#pragma once

#include <array>
#include <vector>

namespace game {

class GameGrid;

// A swap of two orthogonally neighbouring cells that makes at least one run, and what it clears on the
// spot (the union of the runs right after the swap; the cascade that follows is not foreseen).
struct BoardMove {
    std::array<int, 2> a{};  // {row, column}
    std::array<int, 2> b{};
    int cleared = 0;
    // Tiles cleared by kind, indexed by tile kind (1 repair ... 5 money).
    std::array<int, 8> clearedByKind{};
};

// The board as tile kinds: [row][column], 0 for a cell without a tile. Special tiles never match.
using BoardKinds = std::vector<std::array<int, 8>>;

// The kinds of the tiles in a board's cells right now.
BoardKinds KindsOf(const GameGrid& grid);

// Every swap that makes a run, in row-by-row order of its first cell (right neighbour before the one below).
std::vector<BoardMove> FindMoves(const BoardKinds& kinds);

}  // namespace game
