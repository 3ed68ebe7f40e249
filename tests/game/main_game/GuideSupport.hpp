#pragma once

// What the lesson and the hint tests share: a swap clicked as a player would, and a check, independent of
// the game's move finder, that a swap makes a run.

#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"

#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/grid/MoveFinder.hpp"
#include "game/main_game/TheGame.hpp"

#include "tests/support/Battle.hpp"

namespace testing_support {

// Where a cell's tile is on the screen, in window pixels.
inline glm::vec2 ScreenPointOf(const game::TheGame& game, std::array<int, 2> cell) {
    const auto& tile = game.gameGrid->ItemsMatrix[size_t(cell[0])][size_t(cell[1])];
    return glm::vec2(game.GetComponent<engine::Camera>()->WorldToScreenPoint(tile->transform()->position()));
}

// Clicks the two tiles of a swap, a few frames apart.
inline void ClickSwap(engine::Engine& engine, const game::TheGame& game, const game::BoardMove& move) {
    engine.input().Click(ScreenPointOf(game, move.a));
    engine.RunFrames(3);
    engine.input().Click(ScreenPointOf(game, move.b));
    engine.RunFrames(3);
}

// Whether exchanging two cells' kinds leaves three equal kinds (above 0, specials excluded) in a row or
// a column.
inline bool SwapMakesRun(game::BoardKinds kinds, const game::BoardMove& move) {
    std::swap(kinds[size_t(move.a[0])][size_t(move.a[1])], kinds[size_t(move.b[0])][size_t(move.b[1])]);
    auto at = [&](int r, int c) { return kinds[size_t(r)][size_t(c)]; };
    const int size = int(kinds.size());
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const int kind = at(r, c);
            if (kind <= 0 || kind >= 6) continue;
            if (c + 2 < size && at(r, c + 1) == kind && at(r, c + 2) == kind) return true;
            if (r + 2 < size && at(r + 1, c) == kind && at(r + 2, c) == kind) return true;
        }
    }
    return false;
}

}  // namespace testing_support
