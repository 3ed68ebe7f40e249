// A preference file the game may not write: it opens read-only with everything it holds, and nothing
// beside it or in it changes, whether it is a good store, a store whose latest saves still sit in its
// WAL, or a damaged one.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

// A fresh folder that an unprivileged user may enter, removed with everything in it at the end (its write
// bits are given back first, so a test may take them away).
class Folder {
public:
    Folder() {
        fs::permissions(path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const fs::path& path() const { return dir_.path(); }

    // Every file in the folder with its bytes: what a run must leave exactly as it was.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return contents;
    }

private:
    testing_support::TempDir dir_;
};

void WriteProfile(const fs::path& path) {
    PrefsStore store(path);
    store.SetInt("Money", 345);
    store.SetInt("UnlockedLevels", 4);
    store.SetFloat("MaxHealth", 100.0f);
    ASSERT_TRUE(store.Save());
}

// Opens the store, changes it and tries to save, then checks what it loaded and that it wrote nothing.
void ExpectReadOnly(const fs::path& path, int money) {
    PrefsStore store(path, PrefsStore::Access::ReadOnly);
    EXPECT_TRUE(store.readOnly());
    EXPECT_FALSE(store.writable());
    EXPECT_FALSE(store.savingBlocked().empty());
    EXPECT_EQ(store.GetInt("Money"), money);
    EXPECT_EQ(store.GetInt("UnlockedLevels"), 4);
    store.SetInt("Money", 1);
    store.SetInt("SettingMusic", 0);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("Money"), 1) << "the session goes on with its changes in memory";
}

}  // namespace

// The platform may know why the save cannot be written (a browser that refuses storage, another tab
// holding the profile): the player is told that, whether or not there is a save yet.
TEST(PrefsStoreReadOnly, APlatformsReasonIsWhatThePlayerIsTold) {
    Folder folder;
    const fs::path path = folder / "prefs.sqlite3";
    const std::string reason = "the game is open in another tab";
    {
        PrefsStore noSaveYet(path, PrefsStore::Access::ReadOnly, reason);
        EXPECT_EQ(noSaveYet.savingBlocked(), reason);
    }
    WriteProfile(path);
    PrefsStore store(path, PrefsStore::Access::ReadOnly, reason);
    EXPECT_EQ(store.savingBlocked(), reason);
    EXPECT_EQ(store.GetInt("Money"), 345);
}

TEST(PrefsStoreReadOnly, AGoodStoreLoadsAndNothingBesideItChanges) {
    Folder folder;
    const fs::path path = folder / "prefs.sqlite3";
    WriteProfile(path);
    const auto before = folder.Contents();
    ASSERT_EQ(before.size(), 1u) << "no WAL left behind by a closed store";
    {
        engine::LogCapture log;
        ExpectReadOnly(path, 345);
        EXPECT_EQ(log.count("opened read-only"), 1);
    }
    EXPECT_TRUE(folder.Contents() == before) << "something in the folder changed";
}

TEST(PrefsStoreReadOnly, SavesStillInTheWalAreRead) {
    Folder folder;
    const fs::path path = folder / "prefs.sqlite3";
    WriteProfile(path);
    // Another connection saves and keeps its WAL open without folding it into the file, as a game that
    // was killed after a save leaves it.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(writer, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 900 WHERE key = 'Money'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(fs::exists(folder / "prefs.sqlite3-wal"));
    const auto before = folder.Contents();
    ExpectReadOnly(path, 900);
    const auto after = folder.Contents();
    // The WAL index (-shm) is the readers' shared memory, not the save: a reader marks in it what it reads.
    for (const std::string name : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
        EXPECT_TRUE(after.at(name) == before.at(name)) << name << " changed";
    }
    sqlite3_close(writer);
}

TEST(PrefsStoreReadOnly, ADamagedStoreStaysWhereItIs) {
    for (const std::string& bytes : {std::string(4096, '\x5a'), std::string("SQLite format 3") + '\0'}) {
        Folder folder;
        const fs::path path = folder / "prefs.sqlite3";
        std::ofstream(path, std::ios::binary) << bytes;
        const auto before = folder.Contents();
        {
            engine::LogCapture log;
            PrefsStore store(path, PrefsStore::Access::ReadOnly);
            EXPECT_TRUE(log.contains("stays where it is")) << "the damage is logged";
            EXPECT_FALSE(store.HasKey("Money"));
            EXPECT_FALSE(store.recoveredFromCorruption());
            EXPECT_FALSE(store.savingBlocked().empty());
            store.SetInt("Money", 5);
            EXPECT_FALSE(store.Save());
        }
        EXPECT_TRUE(folder.Contents() == before) << "something in the folder changed";
    }
}

// Takes the folder's write bits away, then runs `open` in a child process that really cannot write it:
// as root (which any permission lets through) the child becomes the unprivileged user first. The child's
// exit code is `open`'s; false when this user may write a folder without write bits.
bool RunWhereTheFolderCannotBeWritten(const Folder& folder, const std::function<int()>& open, int& code) {
    fs::permissions(folder.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (geteuid() != 0 && access(folder.path().c_str(), W_OK) == 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0)) {
            _exit(10);
        }
        _exit(open());
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    code = WEXITSTATUS(status);
    return true;
}

// What the child finds: 1 not read-only, 2 profile not loaded, 4 no reason, 8 saved.
int OpenAndTryToSave(const fs::path& path, int money) {
    PrefsStore store(path);
    int code = 0;
    if (!store.readOnly()) code |= 1;
    if (store.GetInt("Money") != money || store.GetInt("UnlockedLevels") != 4) code |= 2;
    if (store.savingBlocked() != "the save folder is read-only") code |= 4;
    store.SetInt("Money", 1);
    if (store.Save()) code |= 8;
    return code;
}

TEST(PrefsStoreReadOnly, AFolderTheProcessCannotWriteOpensItsStoreReadOnly) {
    Folder folder;
    const fs::path path = folder / "prefs.sqlite3";
    WriteProfile(path);
    const auto before = folder.Contents();
    int code = 0;
    if (!RunWhereTheFolderCannotBeWritten(
            folder, [&] { return OpenAndTryToSave(path, 345); }, code)) {
        GTEST_SKIP() << "this user may write a folder without write bits";
    }
    EXPECT_EQ(code, 0) << "1 not read-only, 2 profile not loaded, 4 no reason, 8 saved, "
                          "10 could not become the unprivileged user";
    EXPECT_TRUE(folder.Contents() == before) << "something in the folder changed";
}

// A game killed after a save leaves its latest saves in the WAL; without the WAL's index (-shm), which
// SQLite cannot create in such a folder, the stored profile still plays.
TEST(PrefsStoreReadOnly, SavesInAWalWithoutItsIndexAreReadInAFolderTheProcessCannotWrite) {
    Folder folder;
    const fs::path path = folder / "prefs.sqlite3";
    WriteProfile(path);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        PrefsStore store(path);
        store.SetInt("Money", 900);
        if (!store.Save()) _exit(1);
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer could not save";
    ASSERT_TRUE(fs::exists(folder / "prefs.sqlite3-wal"));
    fs::remove(folder / "prefs.sqlite3-shm");
    const auto before = folder.Contents();
    int code = 0;
    if (!RunWhereTheFolderCannotBeWritten(
            folder, [&] { return OpenAndTryToSave(path, 900); }, code)) {
        GTEST_SKIP() << "this user may write a folder without write bits";
    }
    EXPECT_EQ(code, 0) << "1 not read-only, 2 profile not loaded, 4 no reason, 8 saved, "
                          "10 could not become the unprivileged user";
    EXPECT_TRUE(folder.Contents() == before) << "something in the folder changed";
}

TEST(PrefsStoreReadOnly, AWritableFolderStillSavesAndAMemoryStoreBlocksNothing) {
    Folder folder;
    PrefsStore store(folder / "prefs.sqlite3");
    EXPECT_TRUE(store.writable());
    EXPECT_TRUE(store.savingBlocked().empty());
    PrefsStore memory;
    EXPECT_FALSE(memory.writable());
    EXPECT_TRUE(memory.savingBlocked().empty()) << "a store meant for memory loses nothing the player kept";
}
