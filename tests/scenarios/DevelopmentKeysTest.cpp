// The battle's development keys on the real battle scene: q, 1, 2, 1 held and S act only in a run given
// them (--dev), and a player's stray press leaves the hull, the weapon slots, the board and its plate as
// they were.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/Names.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/weapons/Weapon.hpp"

#include "tests/support/Battle.hpp"

using namespace testing_support;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What the keys can change, read after the board is ready and again after the press.
struct BattleState {
    float hull = 0.0f;
    int slot1Charges = 0;
    int slot2Charges = 0;
    const game::GridItemScript* cellTwoThree = nullptr;
    bool cellTwoThreeLeaving = false;
    // The first chip gives the plate a torn copy of its mesh.
    const engine::Mesh* plateMesh = nullptr;
    size_t plateIndices = 0;
};

int Charges(const engine::Ref<game::WeaponSlot>& slot) {
    return slot && slot->weaponInSlot ? slot->weaponInSlot->collectedGridItems : -1;
}

BattleState Read(game::TheGame& game) {
    BattleState state;
    state.hull = engine::GameObject::Find(game::names::kPlayerHealthBar)
                     ->GetComponent<game::HealthBarScript>()
                     ->currentHealth;
    state.slot1Charges = Charges(game.playerScript->weaponSlot1);
    state.slot2Charges = Charges(game.playerScript->weaponSlot2);
    state.cellTwoThree = game.gameGrid->ItemsMatrix[2][3].get();
    state.cellTwoThreeLeaving = state.cellTwoThree && state.cellTwoThree->MovingAndDestroying;
    const auto* plate =
        engine::GameObject::Find(game::names::kGridQuad)->GetComponent<engine::MeshRenderer>();
    state.plateMesh = plate->mesh.get();
    for (const auto& subMesh : plate->mesh->subMeshes) state.plateIndices += subMesh.size();
    return state;
}

// A tap: down for one frame, released in the next.
void Tap(engine::Engine& engine, engine::KeyCode key) {
    engine.input().KeyDown(key);
    engine.Frame(kFrame);
    engine.input().KeyUp(key);
    engine.Frame(kFrame);
}

// Held for `seconds` and not released.
void Hold(engine::Engine& engine, engine::KeyCode key, double seconds) {
    engine.input().KeyDown(key);
    engine.RunFor(seconds);
}

}  // namespace

TEST(DevelopmentKeys, ActOnlyInARunGivenThemAndOtherwiseChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> press;
        // With the keys: whether the press did what the key is for.
        std::function<bool(const BattleState& before, const BattleState& after)> acted;
    };
    const Case cases[] = {
        {"q", [](engine::Engine& e) { Tap(e, engine::KeyCode::Q); },
         [](const BattleState&, const BattleState& after) { return after.hull <= 0.0f; }},
        // Down for a frame, "1" also clears cell (2, 3), and the tile it takes may charge a slot too.
        {"1", [](engine::Engine& e) { Tap(e, engine::KeyCode::Alpha1); },
         [](const BattleState& before, const BattleState& after) {
             return after.slot1Charges > before.slot1Charges;
         }},
        {"2", [](engine::Engine& e) { Tap(e, engine::KeyCode::Alpha2); },
         [](const BattleState& before, const BattleState& after) {
             return after.slot2Charges == before.slot2Charges + 1 &&
                    after.slot1Charges == before.slot1Charges;
         }},
        {"1 held", [](engine::Engine& e) { Hold(e, engine::KeyCode::Alpha1, 0.5); },
         [](const BattleState& before, const BattleState& after) {
             return after.cellTwoThree != before.cellTwoThree || after.cellTwoThreeLeaving;
         }},
        {"s held", [](engine::Engine& e) { Hold(e, engine::KeyCode::S, 1.5); },
         [](const BattleState& before, const BattleState& after) {
             return after.plateMesh != before.plateMesh;
         }},
    };
    for (const Case& c : cases) {
        for (bool devKeys : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (devKeys ? " with --dev" : " without --dev"));
            BattleLaunch launch(1);
            if (devKeys) launch.DevKeys();
            engine::Engine engine(BattleOptions(launch));
            ASSERT_TRUE(OpenBattle(engine));
            ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
            game::TheGame* game = Battle();
            ASSERT_NE(game, nullptr);
            ASSERT_NE(game->playerScript, nullptr);

            const BattleState before = Read(*game);
            ASSERT_GT(before.hull, 0.0f);
            ASSERT_GE(before.slot1Charges, 0);
            ASSERT_GE(before.slot2Charges, 0);
            ASSERT_NE(before.cellTwoThree, nullptr);
            ASSERT_FALSE(before.cellTwoThreeLeaving);
            c.press(engine);
            const BattleState after = Read(*game);

            if (devKeys) {
                EXPECT_TRUE(c.acted(before, after));
            } else {
                EXPECT_EQ(after.hull, before.hull);
                EXPECT_EQ(after.slot1Charges, before.slot1Charges);
                EXPECT_EQ(after.slot2Charges, before.slot2Charges);
                EXPECT_EQ(after.cellTwoThree, before.cellTwoThree);
                EXPECT_FALSE(after.cellTwoThreeLeaving);
                EXPECT_EQ(after.plateMesh, before.plateMesh);
                EXPECT_EQ(after.plateIndices, before.plateIndices);
                EXPECT_FALSE(Shown(game->GameOverCanvas));
            }
        }
    }
}
