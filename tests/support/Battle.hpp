#pragma once

// The battle scene opened in-process the way `starboard --scene gamescene --level N [--autoplay] --ads MODE`
// opens it, and small readers of its state for scenario and layout tests.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/TheGame.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

namespace testing_support {

// What a battle is launched with: BattleLaunch(3).Autoplay().Ads("fail").Prefs(path).DevKeys().
struct BattleLaunch {
    explicit BattleLaunch(int levelNumber) : level(levelNumber) {}
    BattleLaunch& Autoplay() { return autoplay = true, *this; }
    BattleLaunch& Ads(std::string mode) { return ads = std::move(mode), *this; }
    BattleLaunch& Seed(uint32_t value) { return seed = value, *this; }
    BattleLaunch& Prefs(std::filesystem::path path) { return prefs = std::move(path), *this; }
    BattleLaunch& DevKeys() { return devKeys = true, *this; }

    int level;
    bool autoplay = false;
    std::string ads = "local";  // local, fail or off, as --ads
    uint32_t seed = 1;
    std::filesystem::path prefs;  // empty: preferences in memory
    bool devKeys = false;         // as --dev: q, 1, 2 and S act
};

// The engine options the command line makes of a battle launch.
inline engine::EngineOptions BattleOptions(const BattleLaunch& launch) {
    engine::EngineOptions options;
    options.seed = launch.seed;
    options.prefsPath = launch.prefs;
    options.analytics = false;
    options.developerKeys = launch.devKeys;
    options.settings["level"] = std::to_string(launch.level);
    if (launch.autoplay) options.settings["autoplay"] = "1";
    options.settings["ads"] = launch.ads;
    return options;
}

// Installs the advertising service of the launch, registers the game and opens the battle after the
// start-up prelude, as the game binary does.
inline bool OpenBattle(engine::Engine& engine) {
    engine.SetAds(engine::MakeAds(engine.options().settings.at("ads")));
    content::RegisterAll(engine);
    return content::OpenFirstScene(engine, "gamescene");
}

// Runs frames of 1/60 s until `done` holds or `maxSeconds` of game time have passed; whether it held.
inline bool RunUntil(engine::Engine& engine, const std::function<bool()>& done, double maxSeconds) {
    const double end = engine.time() + maxSeconds;
    while (!done()) {
        if (engine.time() >= end) return false;
        engine.Frame(1.0 / 60.0);
    }
    return true;
}

// The battle controller on "Main Camera", or nullptr.
inline game::TheGame* Battle() {
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    return camera ? camera->GetComponent<game::TheGame>() : nullptr;
}

// Tiles standing on the board.
inline int TileCount(const game::GameGrid& grid) {
    int count = 0;
    for (const auto& row : grid.ItemsMatrix) {
        for (const auto& cell : row) count += bool(cell);
    }
    return count;
}

// The board is built, full and still, and the input is open.
inline bool BoardReady() {
    game::TheGame* game = Battle();
    if (!game || game->startingUp || game->dontReact || !game->gameGrid) return false;
    const game::GameGrid& grid = *game->gameGrid;
    return !grid.StillMoving() && TileCount(grid) == 36;
}

// Whether an object is shown (active in the hierarchy).
inline bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The centre of a UI element's rectangle, in screen pixels.
inline glm::vec2 CentreOf(engine::GameObject* element) {
    auto corners = engine::RectTransform::Of(element)->worldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

}  // namespace testing_support
