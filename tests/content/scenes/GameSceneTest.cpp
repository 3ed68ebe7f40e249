// The battle scene's stage, worked out headless: where the board and the fleet land on a portrait
// screen, and that everything the battle loads by path is registered.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/PortraitLens.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

#include "content/scenes/BattleStage.hpp"

#include "tests/support/Battle.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

// The screens the battle is laid out for: 9:16 at two sizes and the phones from 360 to 430 wide, 9:19.5
// to 9:21. A window wider than 9:16 shows the game in a 9:16 strip, which is the first two.
const std::vector<glm::ivec2> kScreens = {{540, 960}, {1080, 1920}, {360, 800}, {360, 840},
                                          {390, 844}, {412, 915},   {430, 932}};

std::string Name(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// A rectangle on screen, in pixels from the bottom left.
struct ScreenBox {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    bool behind = false;  // some of it lies behind the camera

    void Add(glm::vec3 at) {
        behind = behind || at.z <= 0.0f;
        min = glm::min(min, glm::vec2(at));
        max = glm::max(max, glm::vec2(at));
    }
};

// Where a renderer's mesh (its bounds, turned and placed as the object is) lands on screen.
ScreenBox ScreenBoxOf(const engine::Camera& camera, engine::Transform* object) {
    ScreenBox box;
    auto* renderer = object ? object->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->mesh) {
        box.behind = true;
        return box;
    }
    const glm::vec3 low = renderer->mesh->boundsMin(), high = renderer->mesh->boundsMax();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                              corner & 4 ? high.z : low.z};
        box.Add(camera.WorldToScreenPoint(object->TransformPoint(local)));
    }
    return box;
}

// The screen box of a UI element and everything in it.
ScreenBox ScreenBoxOf(GameObject* element) {
    ScreenBox box;
    for (auto* rect : element->GetComponentsInChildren<engine::RectTransform>()) {
        for (const glm::vec3& corner : rect->worldCorners()) box.Add({corner.x, corner.y, 1.0f});
    }
    return box;
}

// The room the HUD leaves the fight: between the bars across the middle and the top row (money, XP,
// pause, reset).
struct FightRoom {
    float width = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

FightRoom RoomOfTheFight(glm::ivec2 size) {
    FightRoom room{float(size.x), 0.0f, float(size.y)};
    for (const char* name : {"MoneyText", "XpText", "PauseButton", "ResetGridButton"}) {
        GameObject* element = GameObject::Find(name);
        EXPECT_NE(element, nullptr) << name;
        if (element) room.top = std::min(room.top, ScreenBoxOf(element).min.y);
    }
    GameObject* hull = GameObject::Find("PlayerHealthBar");
    engine::Transform* hullBar = hull ? hull->transform()->Find("Bar") : nullptr;
    for (GameObject* element : {GameObject::Find("Slot1Bar"), GameObject::Find("Slot2Bar"),
                                hullBar ? hullBar->gameObject() : nullptr}) {
        EXPECT_NE(element, nullptr) << "a bar across the middle";
        if (element) room.bottom = std::max(room.bottom, ScreenBoxOf(element).max.y);
    }
    return room;
}

// What of a ship's hull or bar lies outside the fight's room; empty when nothing does.
std::string Outside(const ScreenBox& box, const FightRoom& room) {
    if (box.behind) return "behind the camera or not drawn";
    std::string out;
    if (box.min.x < 0.0f) out += " left edge at " + std::to_string(box.min.x);
    if (box.max.x > room.width) out += " right edge at " + std::to_string(box.max.x);
    if (box.min.y < room.bottom) out += " bottom at " + std::to_string(box.min.y);
    if (box.max.y > room.top) out += " top at " + std::to_string(box.max.y);
    return out;
}

// The fleet's ships.
std::vector<GameObject*> Ships() {
    std::vector<GameObject*> ships;
    for (const auto& go : GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>()->enemyFighters)
        if (go) ships.push_back(go.get());
    return ships;
}

// Checks every ship of the fleet (the boss always, fighters once they stand in the formation): its hull
// and its health bar lie wholly in the fight's room. One failure per ship and part is reported.
struct FleetCheck {
    const engine::Camera& camera;
    FightRoom room;
    std::vector<std::string> reported;

    void operator()(const std::string& when) {
        const std::vector<GameObject*> ships = Ships();
        for (size_t i = 0; i < ships.size(); ++i) {
            GameObject* go = ships[i];
            auto* ship = go->GetComponent<game::EnemyFighterShip>();
            if (!ship || (ship->startingUp && !ship->IsBoss)) continue;
            engine::Transform* bar = go->transform()->Find("HealthBar");
            for (auto [part, object] : {std::pair{"hull", go->transform()->Find("Mesh")},
                                        std::pair{"bar", bar ? bar->Find("Back") : nullptr}}) {
                const std::string key = std::to_string(i) + part;
                if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
                const std::string out = Outside(ScreenBoxOf(camera, object), room);
                if (out.empty()) continue;
                reported.push_back(key);
                ADD_FAILURE() << (ship->IsBoss ? "the boss's " : "fighter " + std::to_string(i) + "'s ")
                              << part << " " << when << ":" << out << " (room " << room.bottom << " to "
                              << room.top << ")";
            }
        }
    }
};

// Every ship's sway (its drift and its rocking) set to one phase and shown for a frame.
void SwayTo(engine::Engine& engine, float phase) {
    for (GameObject* ship : Ships()) {
        ship->GetComponent<game::SinusoidalMovement>()->count = phase;
        ship->GetComponent<game::SinusoidalRotation>()->count = phase;
    }
    engine.Frame(1.0 / 60.0);
}

}  // namespace

TEST(GameScene, TheBoardFillsTheLowerHalfAndTheFleetTheUpperHalfOfAPortraitScreen) {
    for (glm::ivec2 size : kScreens) {
        SCOPED_TRACE(Name(size));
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
        // The outer columns are whole on screen: half a cell beyond the outer tiles' centres (the
        // neighbours' spacing there) still lies inside its sides.
        for (int r : {1, 6}) {
            SCOPED_TRACE("row " + std::to_string(r));
            auto centre = [&](int c) {
                return glm::vec2(camera->WorldToScreenPoint(
                    game->gameGrid->ItemsMatrix[size_t(r)][size_t(c)]->transform()->position()));
            };
            const float halfCell = std::abs(centre(2).x - centre(1).x) * 0.5f;
            EXPECT_GT(std::min(centre(1).x, centre(6).x) - halfCell, 0.0f);
            EXPECT_LT(std::max(centre(1).x, centre(6).x) + halfCell, width);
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

// The fleet stays below the HUD's top row, above the bars across the middle and inside the screen's
// sides at every screen shape: the boss all along its flight in and its sway, every fighter at every point
// of its sway, with the sway the battle drew and with the widest one it can draw, hulls and bars alike.
// And it fills that room: standing at its point, a fighter is at least an eighth of the screen's width
// across and a boss a quarter.
TEST(GameScene, EveryShipAndItsBarStayInTheRoomTheHudLeavesTheFight) {
    constexpr float kFullTurn = 6.2831855f;
    constexpr int kSwaySteps = 16;
    // Five fighters; the first boss; the second boss.
    for (int level : {9, 10, 20}) {
        for (glm::ivec2 size : kScreens) {
            SCOPED_TRACE("level " + std::to_string(level) + " at " + Name(size));
            engine::Engine engine(BattleOptions(BattleLaunch(level)));
            engine.SetScreenSize(size.x, size.y);
            ASSERT_TRUE(OpenBattle(engine));
            FleetCheck check{*Battle()->GetComponent<engine::Camera>(), RoomOfTheFight(size), {}};
            ASSERT_LT(check.room.bottom + 0.25f * float(size.y), check.room.top);

            auto arrived = [] {
                const std::vector<GameObject*> ships = Ships();
                return !ships.empty() && std::none_of(ships.begin(), ships.end(), [](GameObject* go) {
                    return go->GetComponent<game::EnemyFighterShip>()->startingUp;
                });
            };
            while (!arrived() && engine.time() < 30.0) {
                engine.Frame(1.0 / 60.0);
                check("flying in at " + std::to_string(engine.time()) + " s");
            }
            ASSERT_TRUE(arrived());
            ASSERT_EQ(Ships().size(), level == 9 ? 5u : 1u);

            SwayTo(engine, 0.0f);
            for (GameObject* ship : Ships()) {
                const bool boss = ship->GetComponent<game::EnemyFighterShip>()->IsBoss;
                const ScreenBox hull = ScreenBoxOf(check.camera, ship->transform()->Find("Mesh"));
                EXPECT_GE(hull.max.x - hull.min.x, (boss ? 0.25f : 0.12f) * float(size.x))
                    << (boss ? "the boss" : ship->name) << " at its point";
            }

            for (bool widest : {false, true}) {
                if (widest) {
                    for (GameObject* ship : Ships()) {
                        auto* movement = ship->GetComponent<game::SinusoidalMovement>();
                        movement->MOVEMENT_AMOUNT_X = movement->MOVEMENT_AMOUNT_Y = 5.0f;
                        movement->MOVEMENT_AMOUNT_Z = 50.0f;
                    }
                }
                for (int step = 0; step < kSwaySteps; ++step) {
                    const float phase = kFullTurn * float(step) / float(kSwaySteps);
                    SwayTo(engine, phase);
                    check(std::string(widest ? "at the widest sway" : "swaying") + ", phase " +
                          std::to_string(phase));
                }
            }
            EXPECT_FALSE(Battle()->GameOverCanvas->activeSelf()) << "the hull broke during the check";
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

// A phone held sideways pauses the battle with the game in a narrow strip; turned upright, the paused
// view follows the new shape at once: the cameras widen to keep the board's six columns on screen and the
// fleet is framed for the taller room.
TEST(GameScene, APhoneTurnedWhileTheBattleIsPausedGetsTheViewOfItsNewShape) {
    engine::Engine engine(BattleOptions(BattleLaunch(1)));
    engine.SetWindowSize(915, 412);
    ASSERT_TRUE(OpenBattle(engine));
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    auto* pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    pause->Pause();
    engine.RunFrames(2);
    auto* camera = Battle()->GetComponent<engine::Camera>();
    const engine::Camera::DepthLens sideways = camera->lens;

    engine.SetWindowSize(412, 915);
    engine.RunFrames(2);
    ASSERT_TRUE(engine.paused());
    const float expected =
        game::PortraitLens::FieldOfViewAt(content::stage::kCameraFieldOfView, 412.0f / 915.0f);
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-3f);
    EXPECT_NEAR(GameObject::Find("GameCamera")->GetComponent<engine::Camera>()->fieldOfView, expected, 1e-3f);
    EXPECT_GT(camera->lens.zoom, sideways.zoom) << "the fleet framed again, for the taller room";
}
