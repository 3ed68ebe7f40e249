/*
 * Runs the match-three board on the player's ship and turns matched tiles into weapon fire,
 * repairs and money. A swap or a touched special tile marks tiles; their removal starts a chain of
 * fall, refill and check that repeats until no run is left, when AllItemsOnPlace is raised. The
 * chain is made of routines that hand over to one another, with itemsLeftToRemove counting the
 * tiles still vanishing. Two grids share the same row and column indexes: originalGrid says which
 * cells are playable, ItemsMatrix which tile stands there now. CreateGrid has to run before any
 * tile can be matched, swapped or removed.
 */
#include "game/grid/GameGrid.hpp"

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/grid/BgQuad.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

// Template indexes in GridItemsAvailable.
constexpr int kRepairTile = 0;
// Indexes follow the order of the paths in CreateGrid: repair 0, money 1, slot 1 2, laser 3, slot
// 2 4, then the two special tiles. Changing that list means changing these as well.
constexpr int kSlot2Tile = 4;
constexpr int kSpecialTileA = 5;
constexpr int kSpecialTileB = 6;
// Tile kinds (ITEM_TYPE).
constexpr int kRepairKind = 1;
// Kinds are numbered differently from the template indexes: the laser tile is template 3 but kind
// 2, money is template 1 but kind 5. Compare ITEM_TYPE with kinds and pass indexes to spawnTile,
// not the other way round.
constexpr int kLaserKind = 2;
constexpr int kSlot1Kind = 3;
constexpr int kSlot2Kind = 4;
constexpr int kMoneyKind = 5;
constexpr int kSpecialAKind = 6;

// Neither -1 nor 0 holds a tile. Both pass unchanged from the level's model into originalGrid,
// where a value above 0 marks a playable cell.
constexpr int kBlockedCell = -1;
constexpr int kShortestRun = 3;

constexpr const char* kItemsPath = "PlayerShip/Grid/Items/";
constexpr const char* kBgQuadPath = "PlayerShip/Grid/BgQuad";

// Where the board lies on the ship.
constexpr glm::vec3 kGridRotation{90.0f, 0.0f, 0.0f};
constexpr glm::vec3 kGridPosition{0.0f, 1.0f, 3.15f};
constexpr float kGridScale = 0.4f;

// The refill's draw of 1 to 999: above these (less the special tile upgrade) a special tile comes.
constexpr int kSpecialDrawEnd = 1000;
// Numbers above 992 give tile B and those from 985 to 992 give tile A, so without an upgrade 7 of
// the 999 draws bring B and 8 bring A. The upgrade level lowers both thresholds alike: at level
// 10, B comes from 983 up (17 draws) and A still has 8.
constexpr int kSpecialBThreshold = 992;
constexpr int kSpecialAThreshold = 984;

constexpr float kFallToRefillSeconds = 0.2f;
constexpr float kRefillToCheckSeconds = 0.1f;
constexpr float kRecreateSeconds = 3.0f;
constexpr float kColumnRemoveSeconds = 0.1f;
constexpr float kSpecialAStepSeconds = 0.01f;
constexpr float kSpecialAHoldSeconds = 0.4f;
constexpr float kSpecialBStepSeconds = 0.02f;
constexpr float kSpecialBHoldSeconds = 0.2f;

// The eight neighbours special tile A takes, in the order it takes them (row, column offsets).
constexpr std::array<std::array<int, 2>, 8> kNeighbours{
    {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}}};

// The development key that clears the cell below (with --dev only).
constexpr const char* kDevRemoveKey = "1";
constexpr int kDevRemoveRow = 2;
constexpr int kDevRemoveColumn = 3;

// Gives null both for an empty reference and for an object without a tile component, so callers
// need one check for the two cases.
GridItemScript* TileOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<GridItemScript>() : nullptr;
}

}  // namespace

// The battle controller is looked up on the grid's own object. If it is not there yet,
// InitiateItemRemoval tries again when a tile is removed.
void GameGrid::Start() {
    theGameScript = GetComponent<TheGame>();
    profile();
    fillTilePositions();
}

void GameGrid::Update() {
    if (!engine::Engine::Current().options().developerKeys || !engine::Input::GetKey(kDevRemoveKey)) return;
    // The tile goes through the ordinary removal, so its effect fires and the fall and refill
    // follow as after a real match.
    if (GridItemScript* tile = tileAt(kDevRemoveRow, kDevRemoveColumn)) {
        tile->MarkForRemoval();
        RemoveMarkedItems();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Building the board

void GameGrid::CreateGrid() {
    // Also done in Start; repeated here so that the board can be built before Start has run. The
    // second call returns at once.
    fillTilePositions();
    if (RecreateText) RecreateText->SetActive(false);
    originalGrid = generateRandomGrid();

    // Parent and templates are made for the first board and reused by later ones. The parent hangs
    // on the ship with its local values kept, so the position, rotation and scale below are
    // relative to the ship.
    if (!GridParent) {
        engine::GameObject* gridParent = engine::GameObject::Create("GridParent");
        if (engine::GameObject* ship = engine::GameObject::Find(names::kPlayerShip)) {
            gridParent->transform()->SetParent(ship->transform(), false);
        } else {
            engine::Log("GameGrid: no PlayerShip, the board lies at the origin");
        }
        engine::Transform* t = gridParent->transform();
        t->localRotation = engine::EulerToQuat(kGridRotation);
        t->localPosition = kGridPosition;
        t->localScale = glm::vec3(kGridScale);
        GridParent = gridParent;

        // The slot tiles show the weapons in the slots when the battle begins and stay so for the battle.
        const PDOScript* pdo = profile();
        const int slot1 = pdo ? pdo->SLOT_1 : 0;
        const int slot2 = pdo ? pdo->SLOT_2 : 0;
        const std::string items = kItemsPath;
        const std::string paths[] = {
            items + "TileRepair",
            items + "TileMoney",
            getTemplatePath(int(PDOScript::GetWeaponTypeByID(slot1))) + "Slot1",
            items + "TileLaser",
            getTemplatePath(int(PDOScript::GetWeaponTypeByID(slot2))) + "Slot2",
            items + "TileSpecialA",
            items + "TileSpecialB",
        };
        GridItemsAvailable.clear();
        for (const std::string& path : paths) GridItemsAvailable.push_back(engine::Resources::Load(path));
    }
    const engine::Template* bgTemplate = engine::Resources::Load(kBgQuadPath);

    // Whatever of an earlier board is still standing would otherwise be left outside the new one, and
    // what is still vanishing must not count against the removals of the new one.
    for (auto& cells : ItemsMatrix) {
        for (auto& cell : cells) {
            if (!cell) continue;
            // Unbound before the tile is destroyed, so that a removal reported late cannot reach
            // removedItem and lower the new board's count.
            cell->OnRemoved.Remove(this, &GameGrid::removedItem);
            if (!cell->MovingAndDestroying) cell->DestroyInstant();
        }
    }
    // The quads of an earlier board have faded and nothing refers to them any more; a battle with many
    // resets would otherwise pile up 36 hidden quads per board.
    for (auto& cells : BgQuads) {
        for (auto& quad : cells) {
            if (quad) engine::Object::Destroy(quad->gameObject());
        }
    }
    // Routines note this number before they wait and compare it afterwards. Raising it makes those
    // started for the earlier board stop instead of moving or refilling tiles on the new one.
    ++boardGeneration_;
    removingAll = false;
    cascadeRunning = false;
    // Together with the test in removedItem, zero makes leftover reports harmless to the count and
    // keeps them from starting a fall.
    itemsLeftToRemove = 0;
    // specialAdded stays: only touching a special tile clears it, so one thrown away with the old board
    // still counts as waiting.
    movingItems = {};

    ItemsMatrix.assign(kSize, std::vector<engine::Ref<GridItemScript>>(kSize));
    BgQuads.assign(kSize, std::vector<engine::Ref<BgQuad>>(kSize));
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            // Cells without a tile keep empty references in both matrices; CheckHits reads such a
            // gap as the end of a run.
            if (originalGrid[i][j] <= 0) continue;
            if (bgTemplate) {
                engine::GameObject* quad = engine::Instantiate(*bgTemplate, GridParent->transform());
                quad->transform()->localPosition = tilePositions[i][j];
                BgQuads[i][j] = quad->GetComponent<BgQuad>();
            }
            // The cell's value serves as the template index here. Later it tells no more than that
            // the cell is playable, because originalGrid is not updated when tiles move.
            ItemsMatrix[i][j] = spawnTile(i, j, originalGrid[i][j]);
        }
    }
    CheckHits();
}

// Fills the level's model with random tiles and draws the whole board again until it holds no run,
// so a battle does not open with a free hit. The model comes from the persistent object's level
// data, or from a default-built one when that is not found.
std::vector<GameGrid::GridRow> GameGrid::generateRandomGrid() const {
    std::vector<GridRow> model;
    const engine::GameObject* pdo = engine::GameObject::Find(names::kPDO);
    if (const LevelsDOScript* levels = pdo ? pdo->GetComponent<LevelsDOScript>() : nullptr) {
        model = levels->getGridModel();
    } else {
        model = LevelsDOScript().getGridModel();
    }

    std::vector<GridRow> board(model.size());
    do {
        for (size_t r = 0; r < model.size(); ++r) {
            for (int c = 0; c < kSize; ++c) {
                const int cell = model[r][c];
                // Money, slot 1, laser and slot 2 only: a new board has neither repair nor special tiles.
                board[r][c] =
                    (cell == kBlockedCell || cell == 0) ? cell : engine::Random::Range(1, kSlot2Tile + 1);
            }
        }
    } while (checkForMatches(board));

    std::string text;
    for (const GridRow& row : board) {
        for (int value : row) text += fmt::format("{},", value);
        text += '\n';
    }
    engine::Log("{}", text);
    return board;
}

// Looks for three equal values in a row or column. It works on plain numbers, before any tile
// exists, while CheckHits does the same search on the live tiles by their kind.
bool GameGrid::checkForMatches(const std::vector<GridRow>& gridTemplate) const {
    // Counts equal neighbouring pairs along one line; a value of 0 or less never belongs to a run.
    auto holdsRun = [](int length, auto at) {
        // Two equal pairs in succession make a run of three: 3,3,3 counts 1 then 2 and is found,
        // while 3,3,1,1 counts 1, drops to 0 and reaches 1 again, so it is not.
        int pairs = 0;
        for (int i = 1; i < length; ++i) {
            const int value = at(i);
            if (value > 0 && value == at(i - 1)) {
                if (++pairs >= kShortestRun - 1) return true;
            } else {
                pairs = 0;
            }
        }
        return false;
    };
    const int rows = int(gridTemplate.size());
    for (int r = 0; r < rows; ++r) {
        if (holdsRun(kSize, [&](int c) { return gridTemplate[r][c]; })) return true;
    }
    for (int c = 0; c < kSize; ++c) {
        if (holdsRun(rows, [&](int r) { return gridTemplate[r][c]; })) return true;
    }
    return false;
}

// Returns the path without its ending; CreateGrid adds "Slot1" or "Slot2", so each weapon tile
// needs a template for both slots.
std::string GameGrid::getTemplatePath(int wt) {
    const std::string items = kItemsPath;
    switch (WeaponType(wt)) {
        case WeaponType::ORANGE_BEAM:
            return items + "TileOrange";
        case WeaponType::PLASMA_BEAM:
            return items + "TilePlasma";
        case WeaponType::TURRET:
            return items + "TileTurret";
        // There is no railgun tile; the missile's stands in for it and for anything unknown.
        default:
            return items + "TileMissile";
    }
}

// ---------------------------------------------------------------------------------------------------------
// Hits

bool GameGrid::CheckHits() {
    // Scans all rows, then all columns, gathering neighbours of one kind in similars_ and their
    // quads beside them. handleHits closes a run at a gap, at a change of kind and at the end of a
    // line. The result tells the caller whether a removal has been started; if not, the caller has
    // to settle the board itself.
    if (ItemsMatrix.empty()) return false;
    similars_.clear();
    bgQuadHits_.clear();
    foundHits_ = false;

    auto visit = [this](int r, int c, bool rowPass, std::string& trace) {
        GridItemScript* tile = tileAt(r, c);
        if (!tile) {
            handleHits();
            return;
        }
        if (rowPass) {
            const std::string last = similars_.empty() ? "" : std::to_string(similars_.back()->ITEM_TYPE);
            trace += fmt::format("({}, {}) *{}*  (l {})", r, c, tile->ITEM_TYPE, last);
        } else {
            trace += fmt::format("({}, {}) *{}*  ", r, c, tile->ITEM_TYPE);
        }
        // Comparing with the first tile is enough, since the list holds one kind at a time. The
        // run so far is closed before this tile begins the next one.
        if (!similars_.empty() && similars_.front()->ITEM_TYPE != tile->ITEM_TYPE) handleHits();
        similars_.push_back(tile);
        bgQuadHits_.push_back(BgQuads[r][c]);
    };

    std::string rowTrace;
    for (int k = 0; k < kSize; ++k) {
        for (int j = 0; j < kSize; ++j) visit(k, j, true, rowTrace);
        // Without closing here, two tiles at the end of one row and one at the start of the next
        // would count as a run of three.
        handleHits();
    }
    engine::LogDebug("FIRST");
    engine::LogDebug("{}", rowTrace);

    // A tile marked by a row stays marked and may join a column run too: crossings go as their union.
    std::string columnTrace;
    for (int l = 0; l < kSize; ++l) {
        for (int i = 0; i < kSize; ++i) visit(i, l, false, columnTrace);
        handleHits();
    }
    engine::LogDebug("SECOND");
    engine::LogDebug("{}", columnTrace);

    if (!foundHits_) return false;
    if (theGameScript && theGameScript->ah) theGameScript->ah->playCascadeStep();
    RemoveMarkedItems();
    return true;
}

// Marks a run of three or more and flashes its quads; shorter ones are dropped. The lists are
// emptied in either case, ready for the next run.
void GameGrid::handleHits() {
    if (int(similars_.size()) >= kShortestRun) {
        for (auto& tile : similars_) tile->MarkForRemoval();
        foundHits_ = true;
        for (auto& quad : bgQuadHits_) {
            if (quad) quad->Highlight();
        }
    }
    similars_.clear();
    bgQuadHits_.clear();
}

// Works from the marks, cell by cell, so a tile that lies in both a row run and a column run is
// counted and fired once. Tiles already vanishing are passed over, or they would be counted a
// second time.
void GameGrid::RemoveMarkedItems() {
    for (int r = 0; r < int(ItemsMatrix.size()); ++r) {
        for (int c = 0; c < kSize; ++c) {
            GridItemScript* tile = tileAt(r, c);
            if (!tile || !playable(r, c) || !tile->ToBeRemoved || tile->MovingAndDestroying) continue;
            // Must match the tiles bound to removedItem one for one: a tile counted but not bound
            // would leave the count above zero and the fall would not start.
            ++itemsLeftToRemove;
            cascadeRunning = true;
            InitiateItemRemoval(tile, false);
        }
    }
}

// Each tile fires for itself, so a run of four laser tiles calls ShootLaser four times. With
// noShooting the tile just vanishes: it has no effect and is not bound to removedItem, so such a
// tile must not be counted in itemsLeftToRemove.
void GameGrid::InitiateItemRemoval(GridItemScript* gs, bool noShooting) {
    if (!gs || gs->MovingAndDestroying) return;
    gs->AnimateDestroy();
    if (noShooting) return;
    // Bound before the battle controller is looked up, so the cascade goes on even when there is
    // none to take the effect.
    gs->OnRemoved.Add(this, &GameGrid::removedItem);
    if (!theGameScript) theGameScript = GetComponent<TheGame>();
    TheGame* game = theGameScript.get();
    if (!game) return;
    switch (gs->ITEM_TYPE) {
        case kRepairKind:
            game->HealthIncrement();
            break;
        case kLaserKind:
            game->ShootLaser();
            break;
        case kSlot1Kind:
            game->LoadGunSlot1();
            break;
        case kSlot2Kind:
            game->LoadGunSlot2();
            break;
        case kMoneyKind:
            game->CollectMoney();
            break;
        default:
            break;  // the special tiles do nothing themselves
    }
}

void GameGrid::removedItem(GridItemScript* gs) {
    if (gs) gs->OnRemoved.Remove(this, &GameGrid::removedItem);
    // A removal of a board that has since been replaced counts for nothing on the new one.
    if (itemsLeftToRemove <= 0) return;
    // The last tile to vanish starts the fall. With five tiles removed, the first four reports
    // take the count from 5 to 1 and the fifth brings it to 0.
    if (--itemsLeftToRemove == 0) StartRoutine(waitUntilNextFrame());
}

// Sets off a special tile. Clearing specialAdded lets a later refill bring another one, and the
// tile is marked itself so that it leaves with those it takes.
void GameGrid::RemoveSpecialItem(engine::GameObject* go) {
    GridItemScript* special = go ? go->GetComponent<GridItemScript>() : nullptr;
    if (!special || special->ToBeRemoved || special->MovingAndDestroying) return;
    specialAdded = false;
    special->MarkForRemoval();
    // Set now rather than at the removal, because marking takes several timed steps during which
    // RecreateGrid must not throw the board away.
    cascadeRunning = true;
    const auto [r, c] = special->GetPosition();
    if (special->ITEM_TYPE == kSpecialAKind) {
        StartRoutine(markSpecialRemoveA(r, c));
    } else {
        StartRoutine(markSpecialRemoveB(r, c));
    }
}

// Cells outside the board or without a tile are ignored, so a special tile at an edge or in a
// corner needs no case of its own.
void GameGrid::takeForSpecial(int r, int c) {
    if (GridItemScript* tile = tileAt(r, c)) {
        tile->MarkForspecialRemove();
        tile->MarkForRemoval();
    }
}

// Takes the neighbours one at a time and removes them together at the end. The waits add up to
// about 0.48 s: one step of 0.01 before the first neighbour, seven between the eight, then the
// hold of 0.4.
engine::Routine GameGrid::markSpecialRemoveA(int r, int c) {
    const int board = boardGeneration_;
    co_await engine::WaitSeconds{kSpecialAStepSeconds};
    for (size_t n = 0; n < kNeighbours.size(); ++n) {
        if (!sameBoard(board)) co_return;
        takeForSpecial(r + kNeighbours[n][0], c + kNeighbours[n][1]);
        const bool last = n + 1 == kNeighbours.size();
        co_await engine::WaitSeconds{last ? kSpecialAHoldSeconds : kSpecialAStepSeconds};
    }
    if (sameBoard(board)) RemoveMarkedItems();
}

// Takes row r and column c in one sweep, one cell of each per step from index 0. The special
// tile's own cell is passed in both lines, but RemoveMarkedItems still counts it once.
engine::Routine GameGrid::markSpecialRemoveB(int r, int c) {
    const int board = boardGeneration_;
    for (int i = 0; i < kSize; ++i) {
        co_await engine::WaitSeconds{kSpecialBStepSeconds};
        if (!sameBoard(board)) co_return;
        takeForSpecial(r, i);
        takeForSpecial(i, c);
    }
    co_await engine::WaitSeconds{kSpecialBHoldSeconds};
    if (sameBoard(board)) RemoveMarkedItems();
}

// ---------------------------------------------------------------------------------------------------------
// Swap

void GameGrid::MoveItems(engine::GameObject* a, engine::GameObject* b) {
    // Starts both tiles gliding to each other's place. The matrix and the tiles' own cells stay as
    // they were until both have arrived, when bothArrived exchanges them.
    GridItemScript* first = a ? a->GetComponent<GridItemScript>() : nullptr;
    GridItemScript* second = b ? b->GetComponent<GridItemScript>() : nullptr;
    if (!first || !second || first == second) return;
    first->MoveTo(b->transform());
    second->MoveTo(a->transform());
    movingItems = {a, b};
    first->OnMovementDone.Add(this, &GameGrid::movementDone);
    second->OnMovementDone.Add(this, &GameGrid::movementDone);
}

// Each of the two tiles calls the handler on arrival. The first call finds the other still gliding
// and returns false; the second unbinds both, exchanges the cells and returns true, so the caller
// goes on once per swap. The handler is passed in so that it can be unbound here.
bool GameGrid::bothArrived(void (GameGrid::*handler)()) {
    GridItemScript* first = TileOf(movingItems[0]);
    GridItemScript* second = TileOf(movingItems[1]);
    if (first && second && (first->isMoving() || second->isMoving())) return false;
    if (first) first->OnMovementDone.Remove(this, handler);
    if (second) second->OnMovementDone.Remove(this, handler);
    // A swap whose tile vanished under it (the board was cleared meanwhile) just ends.
    if (!first || !second) return false;

    // Gliding leaves a tile's cell as it was, so these are the cells from before this glide.
    const std::array<int, 2> locB = first->GetPosition();
    const std::array<int, 2> locA = second->GetPosition();
    // With the first tile from (2,3) and the second from (2,4), locB is (2,3) and locA is (2,4),
    // so the first now records (2,4) and the second (2,3). The matrix has to follow in the same
    // step, since special tiles and later swaps start from the tile's own record and the scans
    // from the matrix.
    first->SetRowcol(locA[0], locA[1]);
    second->SetRowcol(locB[0], locB[1]);
    SwitchItemsAt(locA, locB);
    return true;
}

void GameGrid::movementDone() {
    if (!bothArrived(&GameGrid::movementDone)) return;
    // After a defeat the board is being emptied; the swap neither scores nor unlocks anything.
    if (removingAll) return;
    // A swap that makes a hit leads into the cascade, which raises AllItemsOnPlace when it ends.
    // One that makes none is glided back, and reverted raises it.
    if (!CheckHits()) revertSwitch();
}

void GameGrid::SwitchItemsAt(std::array<int, 2> itemALocation, std::array<int, 2> itemBLocation) {
    auto inside = [this](const std::array<int, 2>& at) {
        return at[0] >= 0 && at[0] < int(ItemsMatrix.size()) && at[1] >= 0 && at[1] < kSize;
    };
    if (!inside(itemALocation) || !inside(itemBLocation)) return;
    auto& a = ItemsMatrix[itemALocation[0]][itemALocation[1]];
    // An empty first cell cancels the exchange; an empty second one does not, and the tile then
    // simply changes place.
    if (!a) return;
    std::swap(a, ItemsMatrix[itemBLocation[0]][itemBLocation[1]]);
}

// Sends the same pair through a second glide. Its arrival exchanges the cells again, which
// restores the matrix, and the separate handler keeps the way back from being checked for hits and
// refused once more.
void GameGrid::revertSwitch() {
    GridItemScript* first = TileOf(movingItems[0]);
    GridItemScript* second = TileOf(movingItems[1]);
    if (!first || !second) return;
    if (theGameScript && theGameScript->ah) theGameScript->ah->playNoMatch();
    first->MoveTo(second->transform());
    second->MoveTo(first->transform());
    first->OnMovementDone.Add(this, &GameGrid::reverted);
    second->OnMovementDone.Add(this, &GameGrid::reverted);
}

void GameGrid::reverted() {
    if (!bothArrived(&GameGrid::reverted)) return;
    // Back in their cells, the two shake along the line they swapped on, so a refused swap is seen.
    if (GridItemScript* first = TileOf(movingItems[0]), *second = TileOf(movingItems[1]); first && second) {
        // The vector from the first tile to the second; the second gets its negative, so the two
        // shake in opposite directions.
        const glm::vec3 across = second->transform()->localPosition - first->transform()->localPosition;
        first->Shake(across);
        second->Shake(-across);
    }
    if (!removingAll) AllItemsOnPlace.Raise();
}

bool GameGrid::StillMoving() const {
    for (int r = 0; r < int(ItemsMatrix.size()); ++r) {
        for (int c = 0; c < kSize; ++c) {
            if (cellValue(r, c) == 0) continue;
            if (const GridItemScript* tile = tileAt(r, c); tile && tile->isMoving()) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Cascade

engine::Routine GameGrid::waitUntilNextFrame() {
    const int board = boardGeneration_;
    // By the end of the frame the tiles that vanished in it are destroyed and their cells read empty.
    co_await engine::EndOfFrame{};
    if (sameBoard(board)) moveColumns();
}

// Closes the gaps of each column, working from the last row towards row 0 so that tiles nearer the
// end settle first and keep their order. If rows 4 and 3 are empty below tiles in rows 2 and 1,
// the tile of row 2 goes to 4 and then that of row 1 to 3. Blocked cells are no gap and tiles pass
// over them.
void GameGrid::moveColumns() {
    for (int c = kSize - 1; c >= 0; --c) {
        bool seenGap = false;
        for (int r = kSize - 1; r >= 0; --r) {
            const int cell = cellValue(r, c);
            if (cell == 0) continue;
            GridItemScript* tile = tileAt(r, c);
            if (!tile && cell != kBlockedCell) {
                engine::Log("empty space at {}, {}", r, c);
                seenGap = true;
            } else if (tile && seenGap) {
                int target = getTargetRow(c);
                if (target == -1) target = r;
                tile->MoveToPosition(tilePositions[target][c]);
                // Held in a local reference because the old cell is cleared first: if the target
                // were the tile's own row, clearing after writing would lose it.
                engine::Ref<GridItemScript> moving = ItemsMatrix[r][c];
                ItemsMatrix[r][c] = nullptr;
                ItemsMatrix[target][c] = moving;
                // The matrix and the tile's own cell change at once, while the tile is still
                // gliding; the refill reads the matrix and must see the gaps where they end up.
                tile->SetRowcol(target, c);
            }
        }
    }
    StartRoutine(waitAndAddMissing());
}

// The empty playable cell with the highest row number, or -1 when the column is full. It is asked
// afresh for each tile, as the one before has just filled a cell and left another.
int GameGrid::getTargetRow(int column) const {
    for (int r = kSize - 1; r >= 0; --r) {
        const int cell = cellValue(r, column);
        if (!tileAt(r, column) && cell != kBlockedCell && cell != 0) return r;
    }
    return -1;
}

engine::Routine GameGrid::waitAndAddMissing() {
    const int board = boardGeneration_;
    co_await engine::WaitSeconds{kFallToRefillSeconds};
    if (sameBoard(board)) addMissingItems();
}

void GameGrid::addMissingItems() {
    // After a defeat the cascade ends here, silently: the input stays locked.
    if (ItemsMatrix.empty() || removingAll) return;
    const PDOScript* pdo = profile();
    // Wide, so the thresholds less a level near the int limit cannot wrap round.
    const int64_t upgrade = pdo ? pdo->SPECIAL_TILE_UPGRADE_LEVEL : 0;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            if (tileAt(r, c) || !playable(r, c)) continue;
            const int d = engine::Random::Range(1, kSpecialDrawEnd);
            int index;
            // B is tested first because its draws also lie above A's threshold. While a special
            // tile is waiting both tests fail, and even a high draw brings an ordinary tile.
            if (d > kSpecialBThreshold - upgrade && !specialAdded) {
                index = kSpecialTileB;
            } else if (d > kSpecialAThreshold - upgrade && !specialAdded) {
                index = kSpecialTileA;
            } else {
                // Draws index 0 to 4, so unlike a new board a refill can bring repair tiles.
                index = engine::Random::Range(kRepairTile, kSlot2Tile + 1);
            }
            GridItemScript* tile = spawnTile(r, c, index);
            // Set after a successful spawn; a missing template would otherwise block special tiles
            // with none on the board to touch.
            if (tile && index >= kSpecialTileA) specialAdded = true;
            ItemsMatrix[r][c] = tile;
        }
    }
    StartRoutine(waitAndCheck());
}

// Closes the loop of the cascade: a new hit starts another round of removal, fall and refill, and
// without one the board is reported settled.
engine::Routine GameGrid::waitAndCheck() {
    const int board = boardGeneration_;
    co_await engine::WaitSeconds{kRefillToCheckSeconds};
    if (!sameBoard(board) || removingAll) co_return;
    if (CheckHits()) co_return;
    engine::Log("NO NEED FOR REGENERATING");
    // Cleared before the event, so a listener that asks for a new board straight away is not
    // turned down because of a cascade that has ended.
    cascadeRunning = false;
    AllItemsOnPlace.Raise();
}

// ---------------------------------------------------------------------------------------------------------
// Reset and the end of a battle

void GameGrid::RecreateGrid() {
    // Nothing to throw away before the first board, and a board being emptied after a defeat waits for
    // the rebirth. Inside a cascade the cells may be empty while nothing moves; it has to settle first.
    if (ItemsMatrix.empty() || removingAll || recreating || cascadeRunning || StillMoving()) return;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            // Goes round InitiateItemRemoval, so throwing a board away fires no weapon, earns
            // nothing and starts no refill.
            if (GridItemScript* tile = tileAt(r, c); tile && playable(r, c)) tile->StartDestroying();
        }
    }
    if (RecreateText) RecreateText->SetActive(true);
    recreating = true;
    StartRoutine(RotateRecreateText());
}

engine::Routine GameGrid::RotateRecreateText() {
    const int board = boardGeneration_;
    co_await engine::WaitSeconds{kRecreateSeconds};
    // Cleared before the checks, because a reset that is given up must not block later ones.
    recreating = false;
    // A defeat or another new board meanwhile has the last word.
    if (sameBoard(board) && !removingAll) CreateGrid();
    // CreateGrid hides the text too; this covers the case where no new board is built.
    if (RecreateText) RecreateText->SetActive(false);
}

// Empties the board one column at a time, from the last index to 0. removingAll stays set until
// CreateGrid clears it, and meanwhile swaps, refills and resets stop at their own checks.
void GameGrid::RemoveAllItems() {
    removingAll = true;
    cascadeRunning = false;
    currentColumnAtRemove = kSize - 1;
    StartRoutine(RemoveColumn());
}

engine::Routine GameGrid::RemoveColumn() {
    const int board = boardGeneration_;
    for (int r = 0; r < int(ItemsMatrix.size()); ++r) {
        // Animated directly, without a binding to removedItem, so the vanishing tiles neither fire
        // nor start a fall.
        if (GridItemScript* tile = tileAt(r, currentColumnAtRemove)) tile->AnimateDestroy();
    }
    co_await engine::WaitSeconds{kColumnRemoveSeconds};
    if (!sameBoard(board)) co_return;
    // Starts itself again for the next column until index 0 is done, 0.1 s apart.
    if (currentColumnAtRemove > 0) {
        --currentColumnAtRemove;
        StartRoutine(RemoveColumn());
    }
}

// Clears the playable cells in one go, with no animation, effect or refill. The matrix keeps its
// size, so scans still run and find empty cells.
void GameGrid::InstantDestroyAll() {
    for (int r = 0; r < int(ItemsMatrix.size()); ++r) {
        for (int c = 0; c < kSize; ++c) {
            if (!playable(r, c)) continue;
            if (GridItemScript* tile = tileAt(r, c)) tile->DestroyInstant();
            ItemsMatrix[r][c] = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

PDOScript* GameGrid::profile() {
    // Searched for again on each call until found, then kept. The result can be null, and callers
    // fall back to slot 0 weapons or upgrade level 0.
    if (!playerData) {
        if (engine::GameObject* pdo = engine::GameObject::Find(names::kPDO))
            playerData = pdo->GetComponent<PDOScript>();
    }
    return playerData.get();
}

void GameGrid::fillTilePositions() {
    if (!tilePositions.empty()) return;
    tilePositions.assign(kSize, std::vector<glm::vec3>(kSize));
    for (int r = 0; r < kSize; ++r) {
        // Cells lie one unit apart in the board's own space, columns running towards negative x
        // and rows towards negative y: row 2, column 1 is at (2.5, -2, 0). The parent's scale
        // shrinks the spacing to 0.4.
        for (int c = 0; c < kSize; ++c) tilePositions[r][c] = {3.5f - float(c), -float(r), 0.0f};
    }
}

// Makes a tile and ties it to its cell, but leaves writing it into ItemsMatrix to the caller. Null
// means the index, template, parent or tile component is missing; the cell then stays empty and
// the next refill tries it again.
GridItemScript* GameGrid::spawnTile(int r, int c, int templateIndex) {
    if (templateIndex < 0 || templateIndex >= int(GridItemsAvailable.size())) return nullptr;
    const engine::Template* tileTemplate = GridItemsAvailable[templateIndex];
    if (!tileTemplate || !GridParent) return nullptr;
    engine::GameObject* go = engine::Instantiate(*tileTemplate, GridParent->transform());
    auto* tile = go->GetComponent<GridItemScript>();
    if (!tile) {
        engine::Log("GameGrid: template {} carries no tile", tileTemplate->path);
        engine::Object::Destroy(go);
        return nullptr;
    }
    go->name = fmt::format("({}, {}) {}", r, c, go->name);
    go->transform()->localPosition = tilePositions[r][c];
    tile->SetRowcol(r, c);
    tile->SetParent(this);
    tile->ScaleUp();
    return tile;
}

// Positions outside the board give null, as does an empty matrix before the first board, so
// callers may ask about neighbours without checking the edges.
GridItemScript* GameGrid::tileAt(int r, int c) const {
    if (r < 0 || r >= int(ItemsMatrix.size()) || c < 0 || c >= kSize) return nullptr;
    return ItemsMatrix[r][c].get();
}

bool GameGrid::playable(int r, int c) const { return cellValue(r, c) > 0; }

// Outside the board the value is 0, the same as a cell that takes no part, so playable is false
// there too.
int GameGrid::cellValue(int r, int c) const {
    if (r < 0 || r >= int(originalGrid.size()) || c < 0 || c >= kSize) return 0;
    return originalGrid[r][c];
}

}  // namespace game
