// The battle scene's stage, worked out headless: where the board and the fleet land on a portrait
// screen, and that everything the battle loads by path is registered.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"

#include "tests/support/Battle.hpp"

using engine::GameObject;
using namespace testing_support;

TEST(GameScene, TheBoardFillsTheLowerHalfAndTheFleetTheUpperHalfOfAPortraitScreen) {
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::Engine engine(BattleOptions(BattleLaunch(1)));
        engine.SetScreenSize(size.x, size.y);
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();
        auto* camera = game->GetComponent<engine::Camera>();
        const float width = float(size.x), height = float(size.y);

        // The corner tiles of the playable square.
        glm::vec3 corner[2][2];
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const int r = i == 0 ? 1 : 6, c = j == 0 ? 1 : 6;
                SCOPED_TRACE("cell " + std::to_string(r) + ", " + std::to_string(c));
                game::GridItemScript* tile = game->gameGrid->ItemsMatrix[size_t(r)][size_t(c)].get();
                ASSERT_NE(tile, nullptr);
                glm::vec3 at = camera->WorldToScreenPoint(tile->transform()->position());
                EXPECT_GT(at.z, 0.0f);
                EXPECT_GT(at.x, 0.0f);
                EXPECT_LT(at.x, width);
                EXPECT_GT(at.y, 0.0f);
                EXPECT_LT(at.y, height * 0.5f);
                corner[i][j] = at;
            }
        }
        // Row 1 lies beyond row 6, so it is the narrower on screen; the corner tiles' centres lie five
        // cells apart on a board six cells wide, which spans most of the screen's width even there.
        EXPECT_GT(corner[0][0].y, corner[1][0].y);
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(std::abs(corner[i][1].x - corner[i][0].x) * 6.0f / 5.0f, 0.6f * width) << "row " << i;
        }

        auto* fleet = GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>();
        ASSERT_EQ(fleet->approxPositions.size(), 8u);
        for (const glm::vec3& point : fleet->approxPositions) {
            SCOPED_TRACE("formation point " + std::to_string(point.x) + ", " + std::to_string(point.y) +
                         ", " + std::to_string(point.z));
            glm::vec3 at = camera->WorldToScreenPoint(point);
            EXPECT_GT(at.z, 0.0f);
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, width);
            EXPECT_GT(at.y, height * 0.5f);
            EXPECT_LT(at.y, height);
        }
    }
}

TEST(GameScene, EveryTemplateTheBattleLoadsIsRegistered) {
    engine::LogCapture log;
    engine::Engine engine(BattleOptions(BattleLaunch(1)));
    ASSERT_TRUE(OpenBattle(engine));
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    EXPECT_FALSE(log.contains("Resources: nothing is registered")) << "the battle's own start";

    const engine::ResourceStore& store = engine.resources();
    std::vector<std::string> paths = {
        "PlayerShip/Grid/BgQuad",
        "PlayerShip/Grid/Items/TileRepair",
        "PlayerShip/Grid/Items/TileMoney",
        "PlayerShip/Grid/Items/TileLaser",
        "PlayerShip/Grid/Items/TileSpecialA",
        "PlayerShip/Grid/Items/TileSpecialB",
        "PlayerShip/Weapons/Missile",
        "PlayerShip/Weapons/Railgun",
        "PlayerShip/Weapons/OrangeBeam",
        "PlayerShip/Weapons/Plasma",
        "PlayerShip/Weapons/Turret",
        "Enemies/Explosions/EnemyExplosion",
    };
    // The slot tiles of every weapon a stored weapon ID can put in either slot.
    for (int weaponId = 0; weaponId <= 4; ++weaponId) {
        const int type = int(game::PDOScript::GetWeaponTypeByID(weaponId));
        for (const char* slot : {"Slot1", "Slot2"})
            paths.push_back(game::GameGrid::getTemplatePath(type) + slot);
    }
    // The ship of every enemy of every level: fighters by type, the two worlds' bosses.
    const auto* catalogue = GameObject::Find("PDO")->GetComponent<game::LevelsDOScript>();
    ASSERT_EQ(catalogue->enemies.size(), 30u);
    for (const auto& level : catalogue->enemies) {
        for (const game::Enemy& enemy : level) {
            if (enemy.Type == 101 || enemy.Type == 102) {
                paths.push_back("Enemies/Boss" + std::to_string(enemy.Type - 100));
            } else {
                paths.push_back("Enemies/Fighter" + std::to_string(enemy.Type));
            }
        }
    }
    for (const std::string& path : paths) EXPECT_NE(store.FindTemplate(path), nullptr) << path;
}
