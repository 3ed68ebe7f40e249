// The statistics screen's EXPORT and IMPORT on the desktop: an export is a file in the save's folder, an
// import takes the newest one there back through a read-only store, every value held to its range, after
// keeping the profile as it stood; a file that is not a profile of ours is refused and changes nothing.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"

#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Files.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

using testing_support::WriteBytes;

// The main menu on a save file in a folder of its own, the statistics open.
struct MenuOnASave {
    // Opening the first scene is checked with EXPECT because gtest's ASSERT macros return from the
    // function they are in and cannot be used in a constructor. The frames run before the lookups,
    // and one more runs after ShowStatistics, so a test begins with the popup already open.
    explicit MenuOnASave(const fs::path& save) {
        engine::EngineOptions options;
        options.seed = 1;
        options.prefsPath = save;
        engine = std::make_unique<engine::Engine>(options);
        content::RegisterAll(*engine);
        EXPECT_TRUE(content::OpenFirstScene(*engine, "mainmenu"));
        engine->RunFrames(3);
        menu = engine::GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
        profile = engine::GameObject::Find("PDO")->GetComponent<game::PDOScript>();
        menu->ShowStatistics();
        engine->RunFrames(1);
    }
    // Gives an empty string while the status line or any parent of it is inactive, so text left in
    // a hidden label does not count as shown.
    std::string status() const {
        return menu->BackupStatus->gameObject()->activeInHierarchy() ? menu->BackupStatus->text : "";
    }

    std::unique_ptr<engine::Engine> engine;
    // Both pointers lead to components in the engine's scenes, so neither may be used after a test
    // calls engine.reset() to read the save from outside.
    game::MainMenuScript* menu = nullptr;
    game::PDOScript* profile = nullptr;
};

// Looks at the folder itself, not its subfolders, in no particular order. The rfind from position
// 0 is a starts-with test, so profile-backup.sqlite3 is not counted as an export.
std::vector<fs::path> Exports(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("starboard-profile-", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

// Creates the database if the path does not exist yet, and runs all the statements in sql in turn.
// A failed ASSERT leaves only this function; the calling test carries on.
void Exec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Ends with a semicolon so that a test can append its INSERT. The value column has no declared
// type, so SQLite keeps integers and reals as they are written.
constexpr const char* kProfileTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float')), "
    "value NOT NULL);";

}  // namespace

TEST(ProfileBackup, ExportThenImportBringsTheProfileBackAndKeepsTheOneItReplaced) {
    testing_support::TempDir dir;
    const fs::path save = dir / "prefs.sqlite3";
    MenuOnASave run(save);
    game::PDOScript& p = *run.profile;
    p.MONEY = 4321;
    p.UNLOCKED_LEVELS = 12;
    p.SHIELD_UPGRADE_LEVEL = 7;
    p.MAX_HEALTH = 150.5f;
    p.totalMoneyCollected = 9000;
    p.SaveData();

    run.menu->ExportProfile();
    const std::vector<fs::path> exports = Exports(dir.path());
    // An ASSERT, since exports[0] is read from here on.
    ASSERT_EQ(exports.size(), 1u);
    // The whole path is shown: the player finds the file from it.
    EXPECT_EQ(run.status(), "Exported to " + exports[0].string());

    // Played on: spent and lost.
    p.MONEY = 5;
    p.UNLOCKED_LEVELS = 3;
    p.SHIELD_UPGRADE_LEVEL = 0;
    p.MAX_HEALTH = 100.0f;
    // Saving here puts 5 and 3 in the store before the import, the values looked for in the backup
    // at the end.
    p.SaveData();

    run.menu->ImportProfile();
    EXPECT_EQ(run.status(), "Imported " + exports[0].filename().string() +
                                ". The profile before it is kept as profile-backup.sqlite3.");
    EXPECT_EQ(p.MONEY, 4321);
    EXPECT_EQ(p.UNLOCKED_LEVELS, 12);
    EXPECT_EQ(p.SHIELD_UPGRADE_LEVEL, 7);
    EXPECT_FLOAT_EQ(p.MAX_HEALTH, 150.5f);
    // The statistics on show are the imported ones.
    for (engine::Text* text : run.menu->StatisticsPopup->GetComponentsInChildren<engine::Text>()) {
        if (text->gameObject()->name == "ValuesText") {
            // The newline in the pattern makes 9000 the whole first line, so 90001 would not pass.
            EXPECT_EQ(text->text.rfind("9000\n", 0), 0u) << text->text;
        }
    }
    // Saved, not only in memory; and the replaced profile kept beside it.
    run.engine.reset();
    // With the engine gone, these values can come only from the file.
    const engine::PrefsStore stored(save, engine::PrefsStore::Access::ReadOnly);
    EXPECT_EQ(stored.GetInt("Money"), 4321);
    EXPECT_EQ(stored.GetInt("UnlockedLevels"), 12);
    const engine::PrefsStore backup(dir / "profile-backup.sqlite3", engine::PrefsStore::Access::ReadOnly);
    // The backup holds the played-on profile from just before the import, not the exported 4321
    // and 12.
    EXPECT_EQ(backup.GetInt("Money"), 5);
    EXPECT_EQ(backup.GetInt("UnlockedLevels"), 3);
}

TEST(ProfileBackup, AnImportedValueIsHeldToItsRangeAndAMissingOneIsANewPlayers) {
    testing_support::TempDir dir;
    MenuOnASave run(dir / "prefs.sqlite3");
    // A saved 9 tells the two outcomes apart: an import that skipped the missing key would leave
    // 9, one that resets it gives 0.
    run.profile->INCOME_UPGRADE_LEVEL = 9;
    run.profile->SaveData();
    // Written by hand, as a player editing an export would: no income line at all.
    const fs::path file = dir / "starboard-profile-edited.sqlite3";
    Exec(file, (std::string(kProfileTable) +
                "INSERT INTO prefs VALUES('StarboardProfileExport','int',1),('Money','int',-50),"
                "('ShieldUpgradeLevel','int',999999),('Slot1','int',42),('MaxHealth','float',1e30);")
                   .c_str());

    run.menu->ImportProfile();
    // Compares the start only, as a successful import goes on to name the backup.
    EXPECT_EQ(run.status().rfind("Imported starboard-profile-edited.sqlite3.", 0), 0u) << run.status();
    // The file's -50 is raised to 0, while the oversized shield level and health below come down
    // to their constants.
    EXPECT_EQ(run.profile->MONEY, 0);
    EXPECT_EQ(run.profile->SHIELD_UPGRADE_LEVEL, game::PDOScript::kMaxUpgradeLevel);
    EXPECT_EQ(run.profile->SLOT_1, 3);
    EXPECT_FLOAT_EQ(run.profile->MAX_HEALTH, game::PDOScript::kHighestMaxHealth);
    EXPECT_EQ(run.profile->INCOME_UPGRADE_LEVEL, 0);
}

TEST(ProfileBackup, AFileThatIsNotAProfileOfOursIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        // Makes the file to be refused at the path it is given.
        std::function<void(const fs::path&)> write;
        // The middle of the status line, between "was not imported: " and ". Nothing changed."
        std::string reason;
    };
    const std::string damaged = "it is damaged or not a save file";
    const std::vector<Case> cases = {
        {"text", [](const fs::path& f) { WriteBytes(f, "Money=999999\n"); }, damaged},
        {"empty", [](const fs::path& f) { WriteBytes(f, ""); }, damaged},
        {"torn export",
         [](const fs::path& f) {
             // A real export with its second page overwritten: the header still says SQLite.
             Exec(f, (std::string(kProfileTable) +
                      "INSERT INTO prefs VALUES('StarboardProfileExport','int',1),('Money','int',999999);")
                         .c_str());
             // Opening with in and out together keeps the existing bytes; out alone would truncate
             // the file. At SQLite's default page size of 4096, the write covers bytes 4096 to
             // 8191 and leaves the first page whole.
             std::fstream bytes(f, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(4096);
             bytes << std::string(4096, '\x5a');
         },
         damaged},
        {"another program's database",
         [](const fs::path& f) { Exec(f, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hi');"); },
         damaged},
        {"a store without the export's key",
         [](const fs::path& f) {
             // The table has the right shape and a plausible Money row, so the missing
             // StarboardProfileExport row is what decides the refusal.
             Exec(f,
                  (std::string(kProfileTable) + "INSERT INTO prefs VALUES('Money','int',999999);").c_str());
         },
         "it is not a Starboard profile"},
        {"a newer game's export",
         [](const fs::path& f) {
             // The same key with 2 in place of the 1 that the accepted file above carries.
             Exec(f, (std::string(kProfileTable) +
                      "INSERT INTO prefs VALUES('StarboardProfileExport','int',2),('Money','int',999999);")
                         .c_str());
         },
         "it comes from a newer version of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps an earlier case's file from being picked up and its
        // leftovers from upsetting the backup check.
        testing_support::TempDir dir;
        const fs::path save = dir / "prefs.sqlite3";
        MenuOnASave run(save);
        // The files that carry money say 999999, so a value taken from one of them could not pass
        // for 77.
        run.profile->MONEY = 77;
        run.profile->SaveData();
        const fs::path file = dir / "starboard-profile-20270101-120000.sqlite3";
        c.write(file);

        run.menu->ImportProfile();
        EXPECT_EQ(run.status(), "starboard-profile-20270101-120000.sqlite3 was not imported: " + c.reason +
                                    ". Nothing changed.");
        EXPECT_EQ(run.profile->MONEY, 77);
        // A backup here would mean the import had gone as far as setting the profile aside.
        EXPECT_FALSE(fs::exists(dir / "profile-backup.sqlite3"));
        run.engine.reset();
        EXPECT_EQ(engine::PrefsStore(save, engine::PrefsStore::Access::ReadOnly).GetInt("Money"), 77);
    }
}

TEST(ProfileBackup, ImportTakesTheNewestExportInTheSaveFolderAndSaysWhenThereIsNone) {
    testing_support::TempDir dir;
    MenuOnASave run(dir / "prefs.sqlite3");
    // The folder has no export yet, so this covers the empty case before the two files are made.
    run.menu->ImportProfile();
    EXPECT_EQ(run.status(),
              "Nothing to import: no starboard-profile-*.sqlite3 file in " + dir.path().string());

    std::string problem;
    run.profile->MONEY = 100;
    // ExportTo is given the name directly, because the test needs names whose order disagrees with
    // the files' ages.
    ASSERT_TRUE(run.profile->ExportTo(dir / "starboard-profile-b-older.sqlite3", problem));
    run.profile->MONEY = 200;
    ASSERT_TRUE(run.profile->ExportTo(dir / "starboard-profile-a-newer.sqlite3", problem));
    // The one written last wins, whatever the names say.
    fs::last_write_time(
        dir / "starboard-profile-b-older.sqlite3",
        fs::last_write_time(dir / "starboard-profile-a-newer.sqlite3") - std::chrono::hours(1));
    // Neither export holds 1, so the result shows what happened: 200 is the newer file, 100 the
    // older, and 1 no import at all.
    run.profile->MONEY = 1;
    run.menu->ImportProfile();
    EXPECT_EQ(run.profile->MONEY, 200) << run.status();
}
