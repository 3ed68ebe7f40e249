#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"

#include "game/level_selection/LevelsDOScript.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BgQuad;
class GridItemScript;
class PDOScript;
class TheGame;

// The match-3 board of the battle, on "Main Camera" beside the battle controller. An 8 by 8 matrix of
// cells whose inner 6 by 6 are playable; it generates boards without a match, spawns the tiles and their
// background quads, finds runs of three or more, removes them (reporting each removed tile to TheGame by
// kind), lets the columns fall, refills and tests again until the board is quiet, then raises
// AllItemsOnPlace. It also runs the swap of two tiles, the special tiles, the reset button and the
// emptying of the board at the end of a battle.
class GameGrid : public engine::Component {
public:
    using GridRow = LevelsDOScript::GridRow;
    static constexpr int kSize = LevelsDOScript::kGridSize;
    // Tiles live on this layer, the only one the battle controller's ray casts hit.
    static constexpr int kTileLayer = 8;

    // Raised when the board has settled after a swap or a cascade.
    engine::Event<> AllItemsOnPlace;
    // Parent of every tile and background quad; made by the first CreateGrid.
    engine::Ref<engine::GameObject> GridParent;
    engine::Ref<TheGame> theGameScript;
    int currentColumnAtRemove = 0;
    // The seven tile templates by template index: repair, money, slot 1, laser, slot 2, special A, B.
    std::vector<const engine::Template*> GridItemsAvailable;
    // The tile in each cell ([row][column]); empty until the first CreateGrid. A cell whose tile has
    // been destroyed reads as empty.
    std::vector<std::vector<engine::Ref<GridItemScript>>> ItemsMatrix;
    std::vector<std::vector<engine::Ref<BgQuad>>> BgQuads;
    // Each cell's position in the grid parent's local space.
    std::vector<std::vector<glm::vec3>> tilePositions;
    // The board the current CreateGrid generated: 0 or -1 as in the model, else the first tile's
    // template index. Later only "above 0" (a playable cell) matters.
    std::vector<GridRow> originalGrid;
    bool removingAll = false;
    engine::Ref<engine::GameObject> RecreateText;
    // The two tiles of the swap in progress: [0] the first selected, [1] the second.
    std::array<engine::Ref<engine::GameObject>, 2> movingItems;
    int itemsLeftToRemove = 0;
    bool specialAdded = false;
    engine::Ref<PDOScript> playerData;
    // A cascade is under way: from the first counted removal until the board has settled (or the
    // defeat has stopped it). The reset button waits for it, since a refill and a test still to come
    // would otherwise work on a board that is being thrown away.
    bool cascadeRunning = false;
    // The reset button was accepted and the new board is not built yet.
    bool recreating = false;

    // Finds the battle controller and the profile, fills tilePositions.
    void Start() override;
    // The development key "1" (when the run has the development keys): removes the tile in cell (2, 3)
    // while held.
    void Update() override;

    // Builds a new board: generated without a match, tiles and quads spawned, growing in.
    void CreateGrid();
    // A random board of template indexes 1 to 4 on the model's playable cells, without a match.
    std::vector<GridRow> generateRandomGrid() const;
    // Whether some row or column holds three or more equal values above 0 in a row.
    bool checkForMatches(const std::vector<GridRow>& gridTemplate) const;
    // Base path of the slot tile template of a weapon type (as int).
    static std::string getTemplatePath(int wt);

    // Finds runs, marks and removes them; true when a hit was found (the removal has started).
    bool CheckHits();
    // Starts the removal of every marked tile, in row-by-row order.
    void RemoveMarkedItems();
    // Starts one tile's removal and, unless noShooting, reports its kind to the battle controller.
    void InitiateItemRemoval(GridItemScript* gs, bool noShooting);
    // A counted removal ended (the tile's OnRemoved).
    void removedItem(GridItemScript* gs);
    // A special tile was touched: it clears its area.
    void RemoveSpecialItem(engine::GameObject* go);
    engine::Routine markSpecialRemoveA(int r, int c);
    engine::Routine markSpecialRemoveB(int r, int c);

    // Starts the swap of two neighbouring tiles.
    void MoveItems(engine::GameObject* a, engine::GameObject* b);
    void movementDone();
    // Exchanges two matrix entries, each location {row, column}; nothing when the first is empty.
    void SwitchItemsAt(std::array<int, 2> itemALocation, std::array<int, 2> itemBLocation);
    void revertSwitch();
    void reverted();
    // Whether any tile on the board is gliding, growing, shrinking or marked.
    bool StillMoving() const;
    engine::Routine waitUntilNextFrame();
    // Packs every column downwards into its gaps.
    void moveColumns();
    // The lowest empty playable row of a column, or -1.
    int getTargetRow(int column) const;
    engine::Routine waitAndAddMissing();
    // Refills every empty playable cell in place (rarely with a special tile).
    void addMissingItems();
    engine::Routine waitAndCheck();
    // The reset button: throws the board away and builds a new one 3 s later.
    void RecreateGrid();
    engine::Routine RotateRecreateText();
    // After a defeat: empties the board column by column.
    void RemoveAllItems();
    engine::Routine RemoveColumn();
    // After a rebirth: every tile gone at once.
    void InstantDestroyAll();

private:
    // Evaluates the run in progress of a CheckHits pass.
    void handleHits();
    // The profile on "PDO" (looked up again when it was not there yet).
    PDOScript* profile();
    void fillTilePositions();
    // Spawns a tile of a template index into a cell and lets it grow in; nullptr when the template is
    // missing or carries no tile.
    GridItemScript* spawnTile(int r, int c, int templateIndex);
    GridItemScript* tileAt(int r, int c) const;
    bool playable(int r, int c) const;
    // The cell's value in originalGrid (0 outside it).
    int cellValue(int r, int c) const;
    // A special tile takes the tile in a cell: trails shown, marked.
    void takeForSpecial(int r, int c);
    // The shared end of a swap glide and of its revert: once both tiles have arrived, unsubscribes the
    // handler and brings rows, columns and matrix in line with where the tiles now stand. False while a
    // tile is still on its way.
    bool bothArrived(void (GameGrid::*handler)());
    // Whether the board a routine was started for is still the one on screen.
    bool sameBoard(int generation) const { return generation == boardGeneration_; }

    // Scan state of one CheckHits call.
    std::vector<engine::Ref<GridItemScript>> similars_;
    std::vector<engine::Ref<BgQuad>> bgQuadHits_;
    bool foundHits_ = false;
    // Grows with every CreateGrid; the timed routines of a board that has been replaced stop.
    int boardGeneration_ = 0;
};

}  // namespace game
