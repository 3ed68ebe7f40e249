// The main menu tells the player, in one dim line under the tagline, when this session's progress cannot
// be saved, and says nothing when it can (or when the run was never meant to keep it).

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"

namespace fs = std::filesystem;

TEST(SaveWarning, TheMenuSaysSoOnlyWhenProgressCannotBeSaved) {
    const fs::path path =
        fs::temp_directory_path() / ("starboard-warning-" + std::to_string(getpid()) + ".sqlite3");
    fs::remove(path);
    {
        engine::PrefsStore store(path);
        store.SetInt("Money", 345);
        ASSERT_TRUE(store.Save());
    }
    struct Case {
        const char* name;
        fs::path prefs;
        bool readOnly;
        std::string line;  // empty: hidden
    };
    const std::vector<Case> cases = {
        {"in memory", {}, false, ""},
        {"writable file", path, false, ""},
        {"read-only file", path, true, "Progress cannot be saved: the save is opened read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineOptions options;
        options.seed = 1;
        options.prefsPath = c.prefs;
        options.prefsReadOnly = c.readOnly;
        engine::Engine engine(options);
        content::RegisterAll(engine);
        ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
        engine.RunFrames(3);
        auto* menu = engine::GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
        ASSERT_TRUE(menu->SaveWarning);
        EXPECT_EQ(menu->SaveWarning->gameObject()->activeInHierarchy(), !c.line.empty());
        if (!c.line.empty()) {
            EXPECT_EQ(menu->SaveWarning->text, c.line);
            // The stored profile is the one on show, read-only or not.
            auto* profile = engine::GameObject::Find("PDO")->GetComponent<game::PDOScript>();
            EXPECT_EQ(profile->MONEY, 345);
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
}
