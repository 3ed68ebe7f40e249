// The game run by a user who may not write the save folder: the stored profile plays, and nothing in the
// folder changes, a damaged save included. Needs root (to hand the folder to another user) and setpriv.
// And the game started while another has the save open: it plays the profile and writes nothing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/prefs/PrefsStore.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A folder the unprivileged user may enter and read but not write.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() : path_(dir_ / "save") { fs::create_directories(path_); }
    ~ReadOnlyFolder() {
        // The temporary folder can only remove what it may write again.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    void Seal() {
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(path_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return contents;
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    TempDir dir_;
    fs::path path_;
};

bool CanHandFoldersToAnotherUser() { return geteuid() == 0 && Shell("command -v setpriv").exitCode == 0; }

ShellRun StarboardAsNobody(const std::string& arguments) {
    return Shell("setpriv --reuid=65534 --regid=65534 --clear-groups " + std::string(STARBOARD_BINARY) +
                 " --headless --no-analytics " + arguments);
}

}  // namespace

TEST(ReadOnlySave, TheStoredProfilePlaysAndNothingInTheFolderChanges) {
    if (!CanHandFoldersToAnotherUser()) GTEST_SKIP() << "needs root and setpriv";
    ReadOnlyFolder folder;
    const fs::path prefs = folder / "prefs.sqlite3";
    {
        engine::PrefsStore store(prefs);
        store.SetInt("Money", 345);
        store.SetInt("UnlockedLevels", 4);
        store.SetInt("CurrentLevel", 0);
        ASSERT_TRUE(store.Save());
    }
    folder.Seal();
    const auto before = folder.Contents();

    // The menu, then a battle the ship plays itself and wins: the win's save must write nothing.
    for (const char* scene : {"--scene mainmenu --frames 30", "--scene gamescene --autoplay --frames 3600"}) {
        SCOPED_TRACE(scene);
        ShellRun run = StarboardAsNobody(std::string(scene) + " --seed 3 --prefs " + prefs.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("opened read-only (the save folder is read-only)"), std::string::npos)
            << run.output;
        EXPECT_TRUE(folder.Contents() == before) << "the folder changed";
    }
}

TEST(ReadOnlySave, ADamagedSaveInSuchAFolderStaysWhereItIs) {
    if (!CanHandFoldersToAnotherUser()) GTEST_SKIP() << "needs root and setpriv";
    ReadOnlyFolder folder;
    const fs::path prefs = folder / "prefs.sqlite3";
    std::ofstream(prefs, std::ios::binary) << std::string(8192, '\x3c');
    folder.Seal();
    const auto before = folder.Contents();
    ShellRun run = StarboardAsNobody("--scene mainmenu --frames 30 --prefs " + prefs.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("it stays where it is"), std::string::npos) << run.output;
    EXPECT_TRUE(folder.Contents() == before) << "the folder changed";
}

// Two games on one save: the second plays the stored profile read-only, so the battle it wins cannot
// overwrite what the first one saves.
TEST(ReadOnlySave, TheSecondGameOnASaveWritesNothing) {
    TempDir dir;
    const fs::path prefs = dir / "prefs.sqlite3";
    engine::PrefsStore first(prefs);
    first.SetInt("Money", 345);
    first.SetInt("UnlockedLevels", 4);
    first.SetInt("CurrentLevel", 0);
    ASSERT_TRUE(first.Save());

    ShellRun run =
        Shell(std::string(STARBOARD_BINARY) +
              " --headless --no-analytics --scene gamescene --autoplay --frames 3600 --seed 3 --prefs " +
              prefs.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("opened read-only (another game has this save open)"), std::string::npos)
        << run.output;
    EXPECT_EQ(StoredInt(prefs, "Money"), 345) << "the second game saved";

    first.SetInt("Money", 400);
    EXPECT_TRUE(first.Save()) << "the first game still saves";
    EXPECT_EQ(StoredInt(prefs, "Money"), 400);
}
