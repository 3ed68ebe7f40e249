/*
 * Checks the six by six tile board of a battle, inside an 8 x 8 matrix with an empty ring, in a
 * headless engine. Battle registers stub templates, builds the scene and puts the board beside a
 * controller that writes down its calls and a listener that counts AllItemsOnPlace. A test places
 * tiles from rows of letters, starts a swap, a removal or a reset, and runs frames by hand. It
 * then compares the matrix, the marked tiles, the lit quads, the report string and the count.
 * SetBoard and Settle must come before the step under test, since Settle clears the reports.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"

#include "game/grid/BgQuad.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/WeaponType.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::Ref;
using game::GameGrid;
using game::GridItemScript;

namespace {

// Stands in for the battle controller: no set-up, no input, one letter per hit handler call.
class RecordingGame : public game::TheGame {
public:
    // Keeps the order of the calls as well as their number, so one string comparison checks both.
    // Apart from the two special tiles, the letters are those of kLetters, so an expected string
    // can be read straight off the board.
    std::string reports;
    void Start() override {}
    void Update() override {}
    void ShootLaser() override { reports += 'L'; }
    void LoadGunSlot1() override { reports += 'S'; }
    void LoadGunSlot2() override { reports += 'T'; }
    void CollectMoney() override { reports += 'M'; }
    void HealthIncrement() override { reports += 'R'; }
};

// Counts AllItemsOnPlace.
struct Settled : engine::Component {
    // A finished swap or cascade must raise this by exactly one. Tests therefore run on after the
    // first call and check that the count has stayed the same.
    int raised = 0;
    void OnSettled() { ++raised; }
};

// Board letters: the tile's template index (R repair, M money, S slot 1, L laser, T slot 2, A and B
// special) and its kind.
constexpr std::string_view kLetters = "RMSLTAB";
// Indexed like kLetters, so L at index 3 is kind 2. Generated boards hold indexes 1 to 4, which
// gives the kinds 5, 3, 2 and 4: a first board has no repair and no special tiles.
constexpr int kKinds[] = {1, 5, 3, 2, 4, 6, 7};

// Must equal the folder that getTemplatePath returns, because the slot tests compare whole paths.
const std::string kItems = "PlayerShip/Grid/Items/";

// Has to run before the first CreateGrid, which picks its templates by path. Kinds belong to the
// slot and not to the weapon: a missile and a turret in slot 1 are both kind 3.
void RegisterTemplates(engine::Engine& engine) {
    auto tile = [&engine](const std::string& name, int kind) {
        // The factory runs later, when the strings built in the loop below are gone, so it holds
        // its own copies of name and kind.
        engine.resources().Register(kItems + name, [name, kind] {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<GridItemScript>()->ITEM_TYPE = kind;
            go->AddComponent<engine::BoxCollider>();
            GameObject::Create("Item", go->transform());
            GameObject::Create("TrailRenderers", go->transform());
            return go;
        });
    };
    tile("TileRepair", 1);
    tile("TileLaser", 2);
    tile("TileMoney", 5);
    tile("TileSpecialA", 6);
    tile("TileSpecialB", 7);
    // The profile decides which weapon lies in which slot, so each of the four weapons is
    // registered for both slots, eight templates in all.
    for (const char* weapon : {"TileMissile", "TilePlasma", "TileOrange", "TileTurret"}) {
        tile(std::string(weapon) + "Slot1", 3);
        tile(std::string(weapon) + "Slot2", 4);
    }
    engine.resources().Register("PlayerShip/Grid/BgQuad", [] {
        GameObject* go = GameObject::Create("BgQuad");
        go->AddComponent<game::BgQuad>()->material = std::make_shared<engine::Material>(
            engine::MaterialMode::Transparent, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
        return go;
    });
}

using Rows = std::array<std::string, 6>;

// A battle scene cut down to what the board talks to: the ship it lies on, the profile and the camera
// object carrying the board beside a recording battle controller.
struct Battle {
    // The fixed default seed keeps the random refills the same from run to run. Tests that depend
    // on many draws pass a seed of their own.
    explicit Battle(uint32_t seed = 7) : Battle(testing_support::HeadlessOptions(seed)) {}
    explicit Battle(engine::EngineOptions options) : engine(std::move(options)) {
        // The engine member is complete by now, and nothing below builds a board yet, so the
        // templates are in place before they are asked for.
        RegisterTemplates(engine);
        ship = GameObject::Create("PlayerShip");
        GameObject* pdo = GameObject::Create("PDO");
        profile = pdo->AddComponent<game::PDOScript>();
        pdo->AddComponent<game::LevelsDOScript>();
        GameObject* camera = GameObject::Create("Main Camera");
        game = camera->AddComponent<RecordingGame>();
        grid = camera->AddComponent<GameGrid>();
        settled = camera->AddComponent<Settled>();
        // Connected before the first frame, so no settling can go uncounted.
        grid->AllItemsOnPlace.Add(settled, &Settled::OnSettled);
        recreateText = GameObject::Create("RecreateText");
        grid->RecreateText = recreateText;
        // One frame gets the components' first run out of the way before a test touches the board.
        engine.Frame(1.0 / 60.0);
    }

    // Runs frames until nothing moves any more (the grow-in of a new board, say).
    void Settle() {
        // A new board must have finished growing within these 0.3 seconds. The reports are cleared
        // afterwards, so a test sees just the calls caused by its own step.
        engine.RunFor(0.3);
        ASSERT_FALSE(grid->StillMoving());
        game->reports.clear();
    }

    // Replaces the board by chosen tiles: six rows of six letters for the playable square, '.' for an
    // empty playable cell.
    void SetBoard(const Rows& rows) {
        // CreateGrid is needed once for the parent, the loaded templates and the cell positions
        // used below. The tiles it generated are thrown away again by the next line.
        if (!grid->GridParent) grid->CreateGrid();
        grid->InstantDestroyAll();
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 6; ++c) {
                // Set before the test for '.', so that a cell left empty still counts as playable
                // and not as part of the ring.
                grid->originalGrid[r][c] = 1;
                // The strings count from 0 and the board from 1 because of the ring: the tile at
                // (1, 1) is rows[0][0]. An 'L' gives index 3 and so template 3, while '.' is not
                // found and leaves the cell null.
                const size_t index = kLetters.find(rows[r - 1][c - 1]);
                if (index == std::string_view::npos) continue;
                GameObject* go =
                    engine::Instantiate(*grid->GridItemsAvailable[index], grid->GridParent->transform());
                go->transform()->localPosition = grid->tilePositions[r][c];
                auto* tile = go->GetComponent<GridItemScript>();
                // The tile's own row and column must agree with its place in ItemsMatrix, as the
                // board moves tiles by both. ScaleUp starts the growth that Settle waits for.
                tile->SetRowcol(r, c);
                tile->SetParent(grid);
                tile->ScaleUp();
                grid->ItemsMatrix[r][c] = tile;
            }
        }
        Settle();
    }

    // Takes board indexes 0 to 7, ring included, and gives null for a cell without a tile.
    GridItemScript* at(int r, int c) const { return grid->ItemsMatrix[r][c].get(); }

    // The playable square as six strings, one character per cell chosen by `pick` (' ' for no tile).
    template <typename Pick>
    Rows Map(Pick pick) const {
        // The six strings start empty and grow by one character per column. `pick` is not called
        // for an empty cell, so it may use its tile without a check.
        Rows rows;
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 6; ++c) {
                const GridItemScript* tile = at(r, c);
                rows[r - 1] += tile ? pick(*tile, r, c) : ' ';
            }
        }
        return rows;
    }
    // Three states can be told apart: 'x' is a tile marked for removal, '.' one that stays and ' '
    // an empty cell.
    Rows Shrinking() const {
        return Map([](const GridItemScript& t, int, int) { return t.MovingAndDestroying ? 'x' : '.'; });
    }
    // A cell without a quad counts as dark. Unlike Shrinking this has no ' ', so the two maps
    // differ at empty cells.
    Rows Flashing() const {
        Rows rows;
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 6; ++c) {
                const game::BgQuad* quad = grid->BgQuads[r][c].get();
                rows[r - 1] += quad && quad->gameObject()->activeSelf() ? 'x' : '.';
            }
        }
        return rows;
    }
    // Kinds are single digits, so '0' plus the kind is one character and the special kinds 6 and 7
    // show up as '6' and '7'. Empty cells stay ' ' and are not counted.
    int Specials() const {
        int n = 0;
        for (const std::string& row :
             Map([](const GridItemScript&t, int, int) { return char('0' + t.ITEM_TYPE); })) {
            for (char k : row) n += k == '6' || k == '7';
        }
        return n;
    }
    // The kinds on the board in the shape checkForMatches reads.
    std::vector<GameGrid::GridRow> Kinds() const {
        // Covers all 8 x 8 cells with 0 for an empty one, because checkForMatches scans the ring
        // too and ignores zeros.
        std::vector<GameGrid::GridRow> kinds(8, GameGrid::GridRow{});
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) kinds[r][c] = at(r, c) ? at(r, c)->ITEM_TYPE : 0;
        }
        return kinds;
    }
    // Counts the objects under the parent and not the matrix entries, so a tile that was dropped
    // from the matrix but not destroyed would show up. The quads share this parent and are left
    // out by the component check.
    int TilesUnderTheBoard() const {
        int n = 0;
        for (engine::Transform* child : grid->GridParent->transform()->children()) {
            n += child->gameObject()->GetComponent<GridItemScript>() != nullptr;
        }
        return n;
    }
    // Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <typename Done>
    bool RunUntil(Done done, double seconds = 10.0) {
        // `done` is asked before the first frame and again after each one. A condition that
        // already holds costs no frame, and a predicate may also gather what it sees frame by
        // frame, as the swap and refill tests do.
        const double end = engine.time() + seconds;
        while (!done()) {
            if (engine.time() > end) return false;
            engine.Frame(1.0 / 60.0);
        }
        return true;
    }

    engine::Engine engine;
    GameObject* ship = nullptr;
    game::PDOScript* profile = nullptr;
    RecordingGame* game = nullptr;
    GameGrid* grid = nullptr;
    Settled* settled = nullptr;
    GameObject* recreateText = nullptr;
};

// A board without a run: every row alternates two kinds, every column cycles through four.
const Rows kQuiet = {"TSTSTS", "MLMLML", "STSTST", "LMLMLM", "TSTSTS", "MLMLML"};

// Whether a board holds three equal values above 0 in a line, written out independently of the board.
bool HoldsThreeInALine(const std::vector<GameGrid::GridRow>& b) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int v = b[r][c];
            // Empty cells are 0 and blocked ones are negative, and neither may form a run.
            if (v <= 0) continue;
            // The bound is tested first, so columns 6 and 7 never read past the row: a run
            // starting at column 5 ends at column 7, the last one.
            if (c + 2 < 8 && b[r][c + 1] == v && b[r][c + 2] == v) return true;
            if (r + 2 < 8 && b[r + 1][c] == v && b[r + 2][c] == v) return true;
        }
    }
    return false;
}

}  // namespace

TEST(GameGridGeneration, BoardsHoldNoMatchOverManySeedsAndLeaveTheRingEmpty) {
    Battle battle;
    engine::SetLogLevel("warn");  // three hundred logged boards say nothing here
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // Seeding inside the loop makes each board depend on its own seed alone, so the seed in a
        // failure message is enough to build that board again.
        engine::Random::InitState(seed);
        const auto board = battle.grid->generateRandomGrid();
        ASSERT_EQ(board.size(), 8u);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const bool ring = r == 0 || r == 7 || c == 0 || c == 7;
                if (ring) {
                    ASSERT_EQ(board[r][c], 0) << "seed " << seed;
                } else {
                    // These values are template indexes. Index 0, the repair tile, cannot occur
                    // because 0 already means an empty cell.
                    ASSERT_TRUE(board[r][c] >= 1 && board[r][c] <= 4) << "seed " << seed;
                }
            }
        }
        ASSERT_FALSE(HoldsThreeInALine(board)) << "seed " << seed;
    }
    // The next test looks for a board in the log, so info messages are switched on again.
    engine::SetLogLevel("info");
}

TEST(GameGridGeneration, TheBoardIsLoggedAsOneMessageRowByRow) {
    Battle battle;
    engine::LogCapture log;
    const auto board = battle.grid->generateRandomGrid();
    std::string second;
    // Row 0 is all ring, hence the eight fixed zeros in the expected text. Row 1 is random and is
    // put together from the returned board. Were each row logged as a message of its own, the
    // joined text would not be found.
    for (int v : board[1]) second += std::to_string(v) + ",";
    EXPECT_EQ(log.count("0,0,0,0,0,0,0,0,\n" + second + "\n"), 1);
}

TEST(GameGridMatches, CheckForMatchesFindsOnlyRunsOfThreeEqualValuesAboveZero) {
    struct Case {
        const char* what;
        // Cells set on an empty 8 x 8 board: {row, column, value}.
        std::vector<std::array<int, 3>> cells;
        bool match;
    };
    // The two "continue" cases hold cells that are neighbours only in scan order. Counted row by
    // row, (2, 6), (2, 7) and (3, 0) are cells 22, 23 and 24, so a scan that carried its run
    // length over the end of a row would report a match.
    const Case cases[] = {
        {"a pair in a row", {{2, 2, 2}, {2, 3, 2}}, false},
        {"three in a column", {{3, 4, 3}, {4, 4, 3}, {5, 4, 3}}, true},
        {"a gap breaks the row", {{1, 1, 4}, {1, 2, 4}, {1, 3, 0}, {1, 4, 4}}, false},
        {"a blocked cell breaks the column", {{1, 1, 4}, {2, 1, 4}, {3, 1, -1}, {4, 1, 4}}, false},
        {"two different values", {{1, 1, 1}, {1, 2, 1}, {1, 3, 2}}, false},
        {"a run at the very end of a row", {{6, 5, 2}, {6, 6, 2}, {6, 7, 2}}, true},
        {"rows do not continue into the next", {{2, 6, 1}, {2, 7, 1}, {3, 0, 1}}, false},
        {"columns do not continue into the next", {{6, 2, 1}, {7, 2, 1}, {0, 3, 1}}, false},
        {"equal blocked cells are no run", {{1, 1, -1}, {1, 2, -1}, {1, 3, -1}}, false},
    };
    Battle battle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameGrid::GridRow> board(8, GameGrid::GridRow{});
        for (const auto& [r, col, v] : c.cells) board[r][col] = v;
        EXPECT_EQ(battle.grid->checkForMatches(board), c.match);
    }
}

TEST(GameGridBuild, LaysTheBoardOnTheShipWithNamedTilesGrowingInAtTheirCells) {
    Battle battle;
    battle.grid->CreateGrid();
    engine::Transform* parent = battle.grid->GridParent->transform();
    EXPECT_EQ(parent->parent(), battle.ship->transform());
    EXPECT_EQ(parent->localPosition, glm::vec3(0.0f, 1.0f, 3.15f));
    EXPECT_EQ(parent->localScale, glm::vec3(0.4f));
    // Compared as an angle with a small tolerance, since the quaternion comes out of floating
    // point arithmetic and need not be equal bit for bit.
    EXPECT_LT(engine::AngleBetween(parent->localRotation, engine::EulerToQuat({90.0f, 0.0f, 0.0f})), 1e-4f);

    const GridItemScript* first = battle.at(1, 1);
    ASSERT_NE(first, nullptr);
    // Both corner positions fit x = 3.5 - column and y = -row: cell (1, 1) lies at 2.5 and -1,
    // cell (6, 6) at -2.5 and -6. Columns therefore run towards negative x.
    EXPECT_EQ(first->transform()->localPosition, glm::vec3(2.5f, -1.0f, 0.0f));
    EXPECT_EQ(battle.at(6, 6)->transform()->localPosition, glm::vec3(-2.5f, -6.0f, 0.0f));
    // Searching backwards from position 0 can only match at the very start. The rest of the name
    // depends on the random template, so it is left open.
    EXPECT_EQ(first->gameObject()->name.rfind("(1, 1) Tile", 0), 0u) << first->gameObject()->name;
    EXPECT_EQ(first->GetPosition(), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(first->parent.get(), battle.grid);
    // The tile must still be growing here, as no frame has run since the board was built. Settle
    // below then lets the growth finish.
    EXPECT_TRUE(first->scaleAndEnable);
    EXPECT_EQ(battle.at(0, 3), nullptr);
    EXPECT_EQ(battle.grid->BgQuads[0][3].get(), nullptr);
    ASSERT_NE(battle.grid->BgQuads[3][3].get(), nullptr);
    EXPECT_EQ(battle.grid->BgQuads[3][3]->transform()->localPosition, battle.grid->tilePositions[3][3]);
    // The generated board and the tiles agree: equal indexes are equal kinds.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(battle.at(r, c)->ITEM_TYPE, kKinds[battle.grid->originalGrid[r][c]]);
        }
    }
    battle.Settle();
    EXPECT_FALSE(battle.grid->StillMoving());
}

TEST(GameGridBuild, SlotTilesFollowTheProfileWhenTheBoardIsFirstBuilt) {
    struct Case {
        int slot1, slot2;
        const char* tile1;
        const char* tile2;
    };
    // Weapon numbers 0 to 3 stand for missile, plasma, orange and turret. The 9 in the last case
    // names none of them and must fall back to the missile.
    const Case cases[] = {
        {0, 1, "TileMissileSlot1", "TilePlasmaSlot2"},
        {3, 3, "TileTurretSlot1", "TileTurretSlot2"},
        {2, 9, "TileOrangeSlot1", "TileMissileSlot2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile1);
        Battle battle;
        battle.profile->SLOT_1 = c.slot1;
        battle.profile->SLOT_2 = c.slot2;
        battle.grid->CreateGrid();
        ASSERT_EQ(battle.grid->GridItemsAvailable.size(), 7u);
        // Indexes 2 and 4 are the places of S and T in kLetters. SetBoard relies on the same
        // order.
        EXPECT_EQ(battle.grid->GridItemsAvailable[2]->path, kItems + c.tile1);
        EXPECT_EQ(battle.grid->GridItemsAvailable[4]->path, kItems + c.tile2);

        // Later boards of the battle keep the templates of the first.
        battle.profile->SLOT_1 = 1;
        // None of the cases starts with weapon 1 in slot 1, so the change above is a real one: a
        // second CreateGrid that read the profile again would put plasma at index 2 and differ
        // from this copy.
        const auto loaded = battle.grid->GridItemsAvailable;
        battle.Settle();
        battle.grid->InstantDestroyAll();
        battle.engine.Frame(1.0 / 60.0);
        battle.grid->CreateGrid();
        EXPECT_EQ(battle.grid->GridItemsAvailable, loaded);
        battle.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(battle.TilesUnderTheBoard(), 36);
        EXPECT_EQ(int(battle.grid->GridParent->transform()->childCount()), 36 + 36)
            << "36 tiles and 36 quads; the quads of the first board are gone";
    }
    // A weapon without a tile of its own also gets the missile. The path returned here carries no
    // slot ending; that is added for the slot templates.
    EXPECT_EQ(GameGrid::getTemplatePath(int(game::WeaponType::RAILGUN)), kItems + "TileMissile");
}

TEST(GameGridHits, RunsAreRemovedAsTheirUnionWithOneReportPerTileInRowOrder) {
    struct Case {
        const char* what;
        Rows board;
        bool hit;
        Rows removed;
        std::string reports;
    };
    const Rows none = {"......", "......", "......", "......", "......", "......"};
    // A tile shared by two runs is reported once: the L has 3 + 3 - 1 = 5 tiles and so does the
    // plus. In the column and row case row 1 gives L, row 2 gives MMM and L, and row 3 gives L,
    // which makes "LMMMLL".
    const Case cases[] = {
        {"three lasers then a pair of money",
         {"TSTSTS", "MLMLML", "STSTST", "LLLMMR", "TSTSTS", "MLMLML"},
         true,
         {"......", "......", "......", "xxx...", "......", "......"},
         "LLL"},
        {"four in a row",
         {"TSTSTS", "TMMMML", "STSTST", "LMLMLM", "TSTSTS", "MLMLML"},
         true,
         {"......", ".xxxx.", "......", "......", "......", "......"},
         "MMMM"},
        {"an L sharing its corner",
         {"TSTSTS", "MLMLML", "SSSTST", "SMLMLM", "SSTSTS", "MLMLML"},
         true,
         {"......", "......", "xxx...", "x.....", "x.....", "......"},
         "SSSSS"},
        {"a plus",
         {"TSTSTS", "MLRLML", "SRRRST", "LMRMLM", "TSTSTS", "MLMLML"},
         true,
         {"......", "..x...", ".xxx..", "..x...", "......", "......"},
         "RRRRR"},
        {"a column and a row reported row by row",
         {"TSTSTL", "MMMLML", "STSTSL", "LMLMLM", "TSTSTS", "MLMLML"},
         true,
         {".....x", "xxx..x", ".....x", "......", "......", "......"},
         "LMMMLL"},
        {"a gap never bridges",
         {"TSTSTS", "MLMLML", "TT.TST", "LMLMLM", "TSTSTS", "MLMLML"},
         false,
         {"......", "......", ".. ...", "......", "......", "......"},
         ""},
        {"no run at all", kQuiet, false, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        battle.SetBoard(c.board);
        ASSERT_EQ(battle.Flashing(), none);
        // No frame runs between this call and the checks below, so marking, flashing and reporting
        // must all happen inside CheckHits itself.
        EXPECT_EQ(battle.grid->CheckHits(), c.hit);
        EXPECT_EQ(battle.Shrinking(), c.removed);
        Rows flashed = c.removed;
        // Shrinking writes ' ' for the hole in the gap case where Flashing writes '.', so the
        // expected map is adjusted before the two are compared.
        for (std::string& row : flashed) std::replace(row.begin(), row.end(), ' ', '.');
        EXPECT_EQ(battle.Flashing(), flashed);
        EXPECT_EQ(battle.game->reports, c.reports);
        // Without special tiles each removed tile makes one report, so the two numbers are equal.
        EXPECT_EQ(battle.grid->itemsLeftToRemove, int(c.reports.size()));
    }
}

TEST(GameGridHits, BothPassesAreTracedInScanOrder) {
    Battle battle;
    battle.SetBoard(kQuiet);
    engine::LogCapture log;
    EXPECT_FALSE(battle.grid->CheckHits());
    const auto lines = log.lines();
    const auto first = std::find(lines.begin(), lines.end(), "FIRST");
    const auto second = std::find(lines.begin(), lines.end(), "SECOND");
    ASSERT_TRUE(first != lines.end() && first + 1 != lines.end());
    ASSERT_TRUE(second != lines.end() && second + 1 != lines.end());
    // The first pass goes along the rows and traces the cell, its kind between stars and the kind
    // before it. Row 1 is "TSTSTS", kinds 4, 3, 4, and the first cell has nothing before it, hence
    // the blank after the l.
    EXPECT_EQ(first[1].rfind("(1, 1) *4*  (l )(1, 2) *3*  (l 4)(1, 3) *4*  (l 3)", 0), 0u) << first[1];
    // The second pass goes down the columns: column 1 starts T, M, S, which are kinds 4, 5 and 3.
    EXPECT_EQ(second[1].rfind("(1, 1) *4*  (2, 1) *5*  (3, 1) *3*  ", 0), 0u) << second[1];
}

TEST(GameGridCascade, ColumnsPackDownwardsInOrderAndRefillTwoTenthsOfASecondAfterTheFall) {
    Battle battle;
    // Column 2 loses rows 4 to 6, column 5 rows 2 to 4.
    battle.SetBoard({"TSTSTS", "MLMLRL", "STSTRT", "LRLMRM", "TRTSTS", "MRMLML"});
    // Column 2 reads S, L, T above its three repairs, and these must come to rest in rows 4, 5 and
    // 6 in the same order. Column 5 is T, R, R, R, T, M: its top tile falls to row 4 and the two
    // below the hole stay put.
    std::vector<Ref<GridItemScript>> column2 = {battle.at(1, 2), battle.at(2, 2), battle.at(3, 2)};
    Ref<GridItemScript> top5 = battle.at(1, 5);
    Ref<GridItemScript> bottom5 = battle.at(6, 5);
    engine::LogCapture log;
    ASSERT_TRUE(battle.grid->CheckHits());
    ASSERT_EQ(battle.game->reports, "RRRRRR");

    // The matrix and the tiles' rows change when the fall begins, and the visible tiles glide
    // after them. The loop therefore stops at the start of the fall, not at its end.
    ASSERT_TRUE(battle.RunUntil([&] { return battle.at(6, 2) == column2[2].get(); }));
    EXPECT_EQ(log.count("empty space at"), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(battle.at(4 + i, 2), column2[i].get()) << "row " << 4 + i;
        EXPECT_EQ(column2[i]->row, 4 + i);
        EXPECT_EQ(battle.at(1 + i, 2), nullptr);
    }
    EXPECT_EQ(battle.at(4, 5), top5.get());
    EXPECT_EQ(battle.at(6, 5), bottom5.get());
    EXPECT_EQ(battle.at(1, 5), nullptr);

    // Stops 0.15 seconds after the fall began, inside the 0.2 second wait: the tiles have landed
    // but the top cells are empty. The further 0.1 makes 0.25, by which time the refill must have
    // come.
    battle.engine.RunFor(0.15);
    EXPECT_EQ(column2[0]->transform()->localPosition, battle.grid->tilePositions[4][2]) << "arrived";
    EXPECT_FALSE(battle.grid->StillMoving());
    EXPECT_EQ(battle.at(1, 2), nullptr) << "no refill yet";
    battle.engine.RunFor(0.1);
    for (int r = 1; r <= 3; ++r) {
        ASSERT_NE(battle.at(r, 2), nullptr);
        EXPECT_TRUE(battle.at(r, 2)->gameObject()->name.rfind("(" + std::to_string(r) + ", 2) ", 0) == 0);
    }
    // The refill is random and may form new runs, so the time of settling is not fixed. What must
    // hold is one call at the end and a board without a match.
    ASSERT_TRUE(battle.RunUntil([&] { return battle.settled->raised > 0; }));
    EXPECT_EQ(battle.settled->raised, 1);
    EXPECT_FALSE(battle.grid->checkForMatches(battle.Kinds()));
    EXPECT_TRUE(log.contains("NO NEED FOR REGENERATING"));
}

TEST(GameGridSwap, ASwapWithoutARunGlidesBackShakesVisiblyAndSettlesExactlyOnce) {
    Battle battle;
    battle.SetBoard(kQuiet);
    GridItemScript* a = battle.at(1, 1);
    GridItemScript* b = battle.at(1, 2);
    const glm::vec3 whereA = a->transform()->localPosition;
    // Measured relative to the tile. The shake moves this inner part while the tile itself stays
    // exactly in its cell, which the last checks compare.
    const glm::vec3 restA = a->theItem->transform()->localPosition;
    // Swapping these two turns row 1 into "STTSTS" and starts columns 1 and 2 with S, M, S and T,
    // L, T, so no run arises and the tiles have to go back.
    battle.grid->MoveItems(a->gameObject(), b->gameObject());
    bool sawThemSwapped = false;
    ASSERT_TRUE(battle.RunUntil([&] {
        if (battle.settled->raised > 0) return true;
        sawThemSwapped = sawThemSwapped || battle.at(1, 1) == b;
        EXPECT_TRUE(a->isMoving() || b->isMoving()) << "settled only once both are back";
        return false;
    }));
    EXPECT_TRUE(sawThemSwapped);

    // Back in their cells, both visible parts swing along the row they swapped in, then come to rest.
    ASSERT_TRUE(a->isShaking() && b->isShaking());
    float reach = 0.0f;
    // The swing goes to both sides and passes through rest, so one frame proves nothing. The
    // largest offset over these 0.5 seconds is what counts.
    for (int frame = 0; frame < 30; ++frame) {
        battle.engine.Frame(1.0 / 60.0);
        const glm::vec3 off = a->theItem->transform()->localPosition - restA;
        EXPECT_NEAR(off.y, 0.0f, 1e-6f) << "along the row only";
        reach = std::max(reach, std::abs(off.x));
    }
    EXPECT_GT(reach, 0.05f) << "a nudge the player sees";
    battle.engine.RunFor(0.5);
    EXPECT_FALSE(a->isShaking() || b->isShaking());
    EXPECT_EQ(a->theItem->transform()->localPosition, restA);
    // Still one after a full second: the end of the shake must not raise the event again.
    EXPECT_EQ(battle.settled->raised, 1);
    EXPECT_EQ(battle.at(1, 1), a);
    EXPECT_EQ(battle.at(1, 2), b);
    EXPECT_EQ(a->GetPosition(), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(b->GetPosition(), (std::array<int, 2>{1, 2}));
    EXPECT_EQ(a->transform()->localPosition, whereA);
    EXPECT_EQ(battle.game->reports, "");
}

TEST(GameGridSwap, ASwapMakingARunSettlesOnlyWhenTheCascadeHasEnded) {
    Battle battle;
    battle.SetBoard({"TSTLLS", "MLMLML", "STSTST", "LMLMLM", "TSTSTS", "MLMLML"});
    // The L from row 2 completes "TSTLLL" in row 1. Random refills may add further reports later,
    // so just the first three letters are compared.
    battle.grid->MoveItems(battle.at(1, 6)->gameObject(), battle.at(2, 6)->gameObject());
    ASSERT_TRUE(battle.RunUntil([&] { return battle.settled->raised > 0; }));
    EXPECT_EQ(battle.game->reports.substr(0, 3), "LLL");
    EXPECT_FALSE(battle.grid->cascadeRunning);
    EXPECT_FALSE(battle.grid->checkForMatches(battle.Kinds()));
    battle.engine.RunFor(1.0);
    EXPECT_EQ(battle.settled->raised, 1);
}

TEST(GameGridSpecial, SpecialTilesClearTheirAreaAndReportEveryTileTakenButThemselves) {
    struct Case {
        const char* what;
        Rows board;
        int r, c;
        Rows removed;
        std::string reports;
    };
    // The area is cut off at the edge, so A in the corner takes 2 x 2 tiles. B takes 6 + 6 - 1 =
    // 11 tiles and makes 10 reports in row order, leaving itself out: S, L, then STS and ST on
    // either side of it, then M, S, L.
    const Case cases[] = {
        {"A in the corner takes its three neighbours",
         {"ASTSTS", "MLMLML", "STSTST", "LMLMLM", "TSTSTS", "MLMLML"},
         1,
         1,
         {"xx....", "xx....", "......", "......", "......", "......"},
         "SML"},
        {"B takes its row and its column",
         {"TSTSTS", "MLMLML", "STSBST", "LMLMLM", "TSTSTS", "MLMLML"},
         3,
         4,
         {"...x..", "...x..", "xxxxxx", "...x..", "...x..", "...x.."},
         "SLSTSSTMSL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        battle.SetBoard(c.board);
        // SetBoard puts the special tile down without going through a refill, so the flag a refill
        // would have set is set by hand. Touching the tile must clear it.
        battle.grid->specialAdded = true;
        battle.grid->RemoveSpecialItem(battle.at(c.r, c.c)->gameObject());
        EXPECT_FALSE(battle.grid->specialAdded);
        EXPECT_TRUE(battle.grid->StillMoving()) << "the touched tile is marked at once";
        // The touched tile is marked at once but its area follows later, so the counter is polled
        // for up to a second before the maps are compared.
        ASSERT_TRUE(battle.RunUntil([&] { return battle.grid->itemsLeftToRemove > 0; }, 1.0));
        EXPECT_EQ(battle.Shrinking(), c.removed);
        EXPECT_EQ(battle.game->reports, c.reports);
        // The special tile is removed like the others but makes no report, hence the one extra.
        EXPECT_EQ(battle.grid->itemsLeftToRemove, int(c.reports.size()) + 1);
        ASSERT_TRUE(battle.RunUntil([&] { return battle.settled->raised > 0; }));
    }
}

TEST(GameGridSpecial, AtMostOneSpecialTileWaitsOverManyRefills) {
    Battle battle(11);
    battle.profile->SPECIAL_TILE_UPGRADE_LEVEL = 900;  // nearly every refilled cell would draw one
    battle.grid->CreateGrid();
    battle.Settle();
    std::set<const GridItemScript*> specialsSeen;
    int most = 0;
    for (int round = 0; round < 12; ++round) {
        if (round == 6) {
            // Triggering the waiting special tile lets the refill place a new one.
            for (int r = 1; r <= 6; ++r) {
                for (int c = 1; c <= 6; ++c) {
                    // The special tile may have come to rest anywhere, so the whole square is
                    // searched.
                    if (battle.at(r, c)->ITEM_TYPE >= 6)
                        battle.grid->RemoveSpecialItem(battle.at(r, c)->gameObject());
                }
            }
        } else {
            for (int c = 1; c <= 6; ++c) {
                // A special tile that has sunk to the bottom row is spared, so it goes on waiting
                // while the other cells are removed and refilled around it.
                if (battle.at(6, c)->ITEM_TYPE < 6) battle.at(6, c)->MarkForRemoval();
            }
            battle.grid->RemoveMarkedItems();
        }
        // Looks at every frame, so two special tiles side by side for a moment would be caught
        // too. The condition is already tested before the first frame, which works because marked
        // tiles count as moving.
        ASSERT_TRUE(battle.RunUntil([&] {
            most = std::max(most, battle.Specials());
            for (int r = 1; r <= 6; ++r) {
                for (int c = 1; c <= 6; ++c) {
                    if (battle.at(r, c) && battle.at(r, c)->ITEM_TYPE >= 6)
                        specialsSeen.insert(battle.at(r, c));
                }
            }
            return !battle.grid->cascadeRunning && !battle.grid->StillMoving();
        })) << "round "
            << round;
    }
    EXPECT_EQ(most, 1);
    // One special tile waits through rounds 0 to 5, and the one placed after it was triggered
    // makes the second.
    EXPECT_EQ(specialsSeen.size(), 2u);
}

TEST(GameGridSpecial, ALevelNearTheIntLimitCannotWrapTheOddsIntoASpecialTileEveryRefill) {
    // The thresholds less the level would wrap round to far below 1 and let every draw pass; taken as
    // they are, no draw of 1 to 999 ever reaches them.
    Battle battle(11);
    battle.profile->SPECIAL_TILE_UPGRADE_LEVEL = INT_MIN;
    battle.grid->CreateGrid();
    battle.Settle();
    // Four rounds of six removed tiles give at least 24 refilled cells, so a threshold that let
    // every draw pass would show at once.
    for (int round = 0; round < 4; ++round) {
        for (int c = 1; c <= 6; ++c) battle.at(6, c)->MarkForRemoval();
        battle.grid->RemoveMarkedItems();
        const auto settled = [&] { return !battle.grid->cascadeRunning && !battle.grid->StillMoving(); };
        ASSERT_TRUE(battle.RunUntil(settled)) << "round " << round;
        EXPECT_EQ(battle.Specials(), 0) << "round " << round;
    }
}

TEST(GameGridDevKey, HoldingOneRemovesTheTileInCellTwoThreeOnceAndEachTileThatArrivesThere) {
    Battle battle(testing_support::DeveloperOptions());
    battle.SetBoard(kQuiet);
    battle.engine.input().KeyDown(engine::KeyCode::Alpha1);
    // The key is held over four frames, yet the M in cell (2, 3) is reported and counted once: a
    // tile already on its way out must not be removed again.
    battle.engine.RunFrames(4);
    EXPECT_EQ(battle.game->reports, "M");
    EXPECT_EQ(battle.grid->itemsLeftToRemove, 1);

    std::set<const GridItemScript*> seen;
    const GridItemScript* previous = nullptr;
    for (int frame = 0; frame < 120; ++frame) {
        battle.engine.Frame(1.0 / 60.0);
        const GridItemScript* now = battle.at(2, 3);
        // A tile may be unmarked in the frame it arrives. If it is still in the cell one frame
        // later, the held key must have marked it.
        if (now && now == previous) {
            EXPECT_TRUE(now->MovingAndDestroying) << "frame " << frame;
        }
        if (now) seen.insert(now);
        previous = now;
    }
    // At least the first tile and one that came after it, otherwise the loop would have proved
    // nothing about new arrivals.
    EXPECT_GE(seen.size(), 2u);
}

TEST(GameGridReset, TheResetWaitsForACascadeToSettleAndBuildsOneNewBoard) {
    Battle battle;
    battle.SetBoard({"TSTSTS", "MLMLML", "STSTST", "LRLMLM", "TRTSTS", "MRMLML"});
    ASSERT_TRUE(battle.grid->CheckHits());
    // The window inside the cascade: the fallen tiles have arrived, the refill has not come yet.
    ASSERT_TRUE(battle.RunUntil([&] { return battle.at(6, 2) && !battle.grid->StillMoving(); }));
    // Confirms that the refill is still to come. StillMoving is false in this gap, so it is the
    // running cascade that must make the board ignore the reset.
    ASSERT_EQ(battle.at(1, 2), nullptr);
    battle.grid->RecreateGrid();
    EXPECT_FALSE(battle.grid->recreating);
    EXPECT_FALSE(battle.recreateText->activeSelf());
    EXPECT_FALSE(battle.at(3, 3)->MovingAndDestroying);

    ASSERT_TRUE(battle.RunUntil([&] { return battle.settled->raised > 0; }));
    EXPECT_FALSE(battle.grid->cascadeRunning);
    battle.Settle();                   // the last refilled tiles may still be growing
    battle.grid->specialAdded = true;  // as if a special tile waited on the board thrown away
    battle.grid->RecreateGrid();
    EXPECT_TRUE(battle.grid->recreating);
    EXPECT_TRUE(battle.recreateText->activeSelf());
    EXPECT_TRUE(battle.at(3, 3)->MovingAndDestroying);
    battle.engine.RunFor(1.0);
    battle.grid->RecreateGrid();  // the board is empty and still: a second press must not build twice
    battle.engine.RunFor(2.1);
    EXPECT_FALSE(battle.recreateText->activeSelf());
    EXPECT_FALSE(battle.grid->recreating);
    // This reference turns false once its tile is destroyed, so it can tell later whether the
    // board was built a second time.
    Ref<GridItemScript> rebuilt = battle.at(3, 3);
    ASSERT_TRUE(rebuilt);
    // The first build took at most 3.1 seconds from the press. One started by the second press, a
    // second later, would be due by 4.1, and this runs on to 7.1.
    battle.engine.RunFor(4.0);
    EXPECT_TRUE(rebuilt) << "the new board stays as it was built";
    EXPECT_TRUE(battle.grid->specialAdded) << "only touching a special tile lets the refill place another";
    // A second board laid over the first would make 72.
    EXPECT_EQ(battle.TilesUnderTheBoard(), 36);
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) EXPECT_NE(battle.at(r, c), nullptr);
    }
    EXPECT_EQ(battle.settled->raised, 1) << "the reset does not unlock the input a second time";
}

TEST(GameGridEnd, EmptyingAfterADefeatGoesColumnByColumnAndStopsACascadeBeforeTheRefill) {
    Battle battle;
    battle.SetBoard({"TSTSTS", "MLMLML", "STSTST", "LRLMLM", "TRTSTS", "MRMLML"});
    ASSERT_TRUE(battle.grid->CheckHits());
    // Called while the cascade is still running, with three holes due in column 2. If the cascade
    // went on, its refill would put new tiles on the emptied board.
    battle.grid->RemoveAllItems();
    EXPECT_FALSE(battle.at(1, 6)->MovingAndDestroying) << "the empty column 7 goes first";
    // One column goes every tenth of a second, from 7 down. At 0.11 seconds column 6 is marked and
    // column 5 is not; at 0.21 column 5 is marked too.
    battle.engine.RunFor(0.11);
    EXPECT_TRUE(battle.at(1, 6)->MovingAndDestroying);
    EXPECT_FALSE(battle.at(1, 5)->MovingAndDestroying);
    battle.engine.RunFor(0.1);
    EXPECT_TRUE(battle.at(1, 5)->MovingAndDestroying);
    battle.engine.RunFor(2.0);
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(battle.at(r, c), nullptr) << r << ", " << c;
    }
    EXPECT_EQ(battle.settled->raised, 0) << "the input stays locked after a defeat";

    // The rebirth: whatever is left goes at once, and a new board is built.
    battle.grid->InstantDestroyAll();
    // The new board must also end the emptying: removingAll is checked below, after the new tiles
    // have settled.
    battle.grid->CreateGrid();
    battle.Settle();
    EXPECT_EQ(battle.TilesUnderTheBoard(), 36);
    EXPECT_FALSE(battle.grid->removingAll);
}
