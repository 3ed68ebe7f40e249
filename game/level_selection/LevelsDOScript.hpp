#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

#include "game/level_selection/Enemy.hpp"
#include "game/level_selection/EnemyClan.hpp"

namespace game {

// The level catalogue: the enemies of each of the 30 levels and the enemy clan of each world, fixed
// content built once when the component is made. It sits on the "PDO" object beside the player profile
// and so survives scene loads. The enemy fleet builds a level from it, the level selection and the win
// message read it for their texts, and the board takes its cell model from it.
class LevelsDOScript : public engine::Component {
public:
    // Cells per side of the board model, the playable square with a ring of empty cells around it.
    static constexpr int kGridSize = 8;
    using GridRow = std::array<int, kGridSize>;
    // The catalogue's shape: worlds 1 to kWorldCount of ten levels each.
    static constexpr int kLevelsPerWorld = 10;
    static constexpr int kLevelCount = 30;
    static constexpr int kWorldCount = kLevelCount / kLevelsPerWorld;

    // The enemies of each level index 0 to 29 in level order (world w holds indexes 10(w-1) to 10w-1),
    // each list in the order the fleet places them.
    std::vector<std::vector<Enemy>> enemies;
    // The clans of worlds 1 to 5, in order.
    std::vector<EnemyClan> clans;

    LevelsDOScript();

    // The catalogue's own list of enemies for that level index. An index outside the catalogue (a saved
    // level from a tampered or newer profile) is logged and moved to the nearest level.
    const std::vector<Enemy>& GetEnemies(int levelNumber) const;
    // The clan of that world; a world without a clan gets the first one.
    const EnemyClan& GetEnemyClan(int worldId) const;
    // The world a world number stands for: a world without levels (below 1 or past the last, from a
    // damaged or foreign profile) is the nearest world with levels. Every screen that shows or leads to
    // a world goes through here, so they all agree on it.
    static int WorldWithLevels(int world);
    // The name of that world's level selection scene ("levelselectionworld2"), for WorldWithLevels(world).
    // Every way back to the level selection asks here.
    static std::string LevelSelectionScene(int world);
    // A new board model on every call: 8 rows of 8 cells, 1 for a playable cell, 0 for no cell, -1 for a
    // blocked one. The model in use is the 6 by 6 playable square inside a ring of empty cells.
    std::vector<GridRow> getGridModel() const;

private:
    void CreateLevelsData();
    void CreateEnemyClansData();
};

}  // namespace game
