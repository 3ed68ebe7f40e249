// The main menu tells the player, in one dim line under the tagline, when this session's progress cannot
// be saved (the save opened read-only, or the last save failed), and says nothing when it can (or when the
// run was never meant to keep it).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"

#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// The main menu opened as the run's first scene, a few frames on; none when it did not open.
game::MainMenuScript* OpenMenu(engine::Engine& engine) {
    content::RegisterAll(engine);
    if (!content::OpenFirstScene(engine, "mainmenu")) return nullptr;
    engine.RunFrames(3);
    return engine::GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
}

}  // namespace

TEST(SaveWarning, TheMenuSaysSoOnlyWhenProgressCannotBeSaved) {
    testing_support::TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        engine::PrefsStore store(path);
        store.SetInt("Money", 345);
        ASSERT_TRUE(store.Save());
    }
    struct Case {
        const char* name;
        fs::path prefs;
        bool readOnly;
        bool anotherGame;  // another game has the save open
        std::string line;  // empty: hidden
    };
    const std::vector<Case> cases = {
        {"in memory", {}, false, false, ""},
        {"writable file", path, false, false, ""},
        {"read-only file", path, true, false, "Progress cannot be saved: the save is opened read-only"},
        {"another game", path, false, true, "Progress cannot be saved: another game has this save open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<engine::PrefsStore> otherGame;
        if (c.anotherGame) otherGame = std::make_unique<engine::PrefsStore>(path);
        engine::EngineOptions options;
        options.seed = 1;
        options.prefsPath = c.prefs;
        options.prefsReadOnly = c.readOnly;
        engine::Engine engine(options);
        game::MainMenuScript* menu = OpenMenu(engine);
        ASSERT_TRUE(menu && menu->SaveWarning);
        EXPECT_EQ(menu->SaveWarning->gameObject()->activeInHierarchy(), !c.line.empty());
        if (!c.line.empty()) {
            EXPECT_EQ(menu->SaveWarning->text, c.line);
            // The stored profile is the one on show, read-only or not.
            auto* profile = engine::GameObject::Find("PDO")->GetComponent<game::PDOScript>();
            EXPECT_EQ(profile->MONEY, 345);
        }
    }
}

// A save that fails while the menu is open (a settings toggle saves at once) shows on the same line, and
// the line goes once a save works again.
TEST(SaveWarning, AFailedSaveShowsUntilASaveWorks) {
    testing_support::TempDir dir;
    engine::EngineOptions options;
    options.seed = 1;
    options.prefsPath = dir / "prefs.sqlite3";
    engine::Engine engine(options);
    game::MainMenuScript* menu = OpenMenu(engine);
    ASSERT_TRUE(menu && menu->SaveWarning);
    EXPECT_FALSE(menu->SaveWarning->gameObject()->activeInHierarchy());

    // Another program holds the file's write lock longer than a save waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(options.prefsPath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine.prefs().SetInt("Money", 10);
    EXPECT_FALSE(engine.prefs().Save());
    engine.RunFrames(1);
    EXPECT_TRUE(menu->SaveWarning->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->SaveWarning->text,
              "Progress cannot be saved: the last save failed (another program holds the save file)");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(engine.prefs().Save());
    engine.RunFrames(1);
    EXPECT_FALSE(menu->SaveWarning->gameObject()->activeInHierarchy());
}

namespace {

// A device whose copy of the saves fails, as a browser's storage does when it is full.
class FailingCopyDevice : public engine::DesktopDevice {
public:
    using DesktopDevice::DesktopDevice;
    std::string SaveProblem() const override { return problem; }
    std::string problem;
};

}  // namespace

// The device's own trouble keeping the saves (the store's file was written, its copy was not) shows on the
// same line, after the store's, and goes when the device is well again.
TEST(SaveWarning, TheDevicesTroubleKeepingTheSavesShows) {
    testing_support::TempDir dir;
    engine::EngineOptions options;
    options.seed = 1;
    options.prefsPath = dir / "prefs.sqlite3";
    engine::Engine engine(options);
    auto device = std::make_shared<FailingCopyDevice>(options.prefsPath);
    engine.SetDevice(device);
    game::MainMenuScript* menu = OpenMenu(engine);
    ASSERT_TRUE(menu && menu->SaveWarning);
    EXPECT_FALSE(menu->SaveWarning->gameObject()->activeInHierarchy());

    device->problem = "the browser's storage is full";
    engine.RunFrames(1);
    EXPECT_TRUE(menu->SaveWarning->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->SaveWarning->text, "Progress cannot be saved: the browser's storage is full");

    device->problem.clear();
    engine.RunFrames(1);
    EXPECT_FALSE(menu->SaveWarning->gameObject()->activeInHierarchy());
}

// What the store found at start (a damaged save moved aside for a fresh one) is told on the same line the
// first time the menu opens, and not again when the player comes back to it.
TEST(SaveWarning, TheSaveAsFoundIsToldOnceOnTheFirstMenu) {
    testing_support::TempDir dir;
    engine::EngineOptions options;
    options.seed = 1;
    options.prefsPath = dir / "prefs.sqlite3";
    {
        std::ofstream damaged(options.prefsPath, std::ios::binary);
        damaged << "not a save";
    }
    engine::Engine engine(options);
    game::MainMenuScript* menu = OpenMenu(engine);
    ASSERT_TRUE(menu && menu->SaveWarning);
    EXPECT_TRUE(menu->SaveWarning->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->SaveWarning->text,
              "The save could not be read; it was kept aside and a new profile begun");
    EXPECT_TRUE(engine.prefs().writable()) << "a fresh profile is kept";

    ASSERT_TRUE(engine.LoadSceneNow("mainmenu"));
    engine.RunFrames(3);
    menu = engine::GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
    ASSERT_TRUE(menu->SaveWarning);
    EXPECT_FALSE(menu->SaveWarning->gameObject()->activeInHierarchy());
}
