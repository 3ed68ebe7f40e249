// How the store finds its file at start on a device where being killed is the normal way the game ends:
// what a kill leaves stays a bounded few copies, a journal or WAL found beside the save is kept before
// SQLite may roll it in (and the player told), and anything at the save's name that cannot be used is
// moved aside for a fresh store.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PrefsStore.hpp"

#include "tests/support/Files.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;
using testing_support::TempDir;

using testing_support::ReadBytes;
using testing_support::WithSuffix;
using testing_support::WriteBytes;

void Exec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

void WriteProfile(const fs::path& path, int money, int levels) {
    PrefsStore store(path);
    store.SetInt("Money", money);
    store.SetInt("UnlockedLevels", levels);
    ASSERT_TRUE(store.Save());
}

// Names in the folder, each with its size (a link or folder counts as 0 bytes).
std::map<std::string, std::uintmax_t> Listing(const fs::path& folder) {
    std::map<std::string, std::uintmax_t> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code ec;
        const auto size = entry.is_regular_file(ec) && !entry.is_symlink(ec) ? entry.file_size(ec) : 0;
        names[entry.path().filename().string()] = size;
    }
    return names;
}

struct KeptCopies {
    int copies = 0;  // the kept files themselves (each with its -wal or -journal, if any)
    int files = 0;
    std::uintmax_t bytes = 0;
};

KeptCopies Unreplayed(const fs::path& save) {
    KeptCopies kept;
    const std::string prefix = save.filename().string() + ".unreplayed";
    for (const auto& [name, size] : Listing(save.parent_path())) {
        if (name.rfind(prefix, 0) != 0) continue;
        ++kept.files;
        kept.bytes += size;
        if (name.find('-', prefix.size()) == std::string::npos) ++kept.copies;
    }
    return kept;
}

// The WAL SQLite leaves while a write transaction of another connection is open on `path` (its saves not
// yet folded into the file), as a kill would leave it.
std::string WalOfCommittedSaves(const fs::path& dir) {
    const fs::path other = dir / "other.sqlite3";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE prefs(key TEXT PRIMARY "
                 "KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float')), value NOT NULL); "
                 "INSERT INTO prefs VALUES('Money', 'int', 666666)",
                 nullptr, nullptr, nullptr);
    std::string wal = ReadBytes(WithSuffix(other, "-wal"));
    sqlite3_close(db);
    return wal;
}

// What another store's transaction leaves on disk when its game is killed in the middle of it: a journal
// holding that store's pages as they were (Money 31337, one level open) before the transaction began.
std::string JournalOfAnInterruptedTransaction(const fs::path& dir) {
    const fs::path other = dir / "interrupted.sqlite3";
    Exec(other,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float')), "
         "value NOT NULL); INSERT INTO prefs VALUES('Money', 'int', 31337), ('UnlockedLevels', 'int', 1)");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN; UPDATE prefs SET value = 0", nullptr, nullptr, nullptr);
    std::string journal = ReadBytes(WithSuffix(other, "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return journal;
}

// Kills and reaps a child left running when a test stops early.
struct Reaper {
    pid_t pid = -1;
    ~Reaper() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

}  // namespace

// The system kills the game 50 times, right after a confirmed save or while it is saving: beside the save
// stay at most three kept copies and their bytes are bounded, the last confirmed save is read back, and the
// store still writes. Unmended, every start after a kill kept one more pair.
TEST(PrefsStoreStart, FiftyKillsLeaveAtMostThreeKeptCopies) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    constexpr int kKills = 50;
    int confirmed = 0;
    std::uintmax_t largestStart = 0;  // the save and its WAL as a start finds them
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Odd rounds are killed while saving, even ones just after a confirmed save.
        const bool whileSaving = kill % 2 == 1;
        std::uintmax_t before = 0;
        for (const char* side : {"", "-wal"}) {
            std::error_code ec;
            const auto size = fs::file_size(WithSuffix(path, side), ec);
            before += ec ? 0 : size;
        }
        largestStart = std::max(largestStart, before);

        int saves[2];
        ASSERT_EQ(pipe(saves), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saves[0]);
            PrefsStore store(path);
            int generation = store.GetInt("Generation").value_or(0);
            if (!store.writable()) generation = -1;
            // Bounded, so a child whose parent is gone does not run on.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (generation >= 0 && std::chrono::steady_clock::now() < deadline) {
                ++generation;
                store.SetInt("Generation", generation);
                store.SetInt("Money", generation * 10);
                if (!store.Save()) generation = -1;
                if (write(saves[1], &generation, sizeof generation) != sizeof generation) _exit(1);
                if (!whileSaving) break;
            }
            for (;;) pause();
        }
        close(saves[1]);
        Reaper reaper{child};
        // Three saves confirmed while saving (the child goes on), one otherwise.
        for (int i = 0; i < (whileSaving ? 3 : 1); ++i) {
            int generation = 0;
            ASSERT_EQ(read(saves[0], &generation, sizeof generation), ssize_t(sizeof generation));
            ASSERT_GT(generation, confirmed) << "the game could not save";
            confirmed = generation;
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reaper.pid = -1;
        close(saves[0]);

        const KeptCopies kept = Unreplayed(path);
        ASSERT_LE(kept.copies, 3);
        ASSERT_LE(kept.files, 6);
        ASSERT_LE(kept.bytes, 3 * largestStart);
    }

    PrefsStore store(path);
    EXPECT_TRUE(store.writable());
    EXPECT_EQ(store.TakeNotice(), "") << "a killed game's own saves are nothing to tell the player";
    EXPECT_GE(store.GetInt("Generation").value_or(0), confirmed);
    EXPECT_EQ(store.GetInt("Money").value_or(0), store.GetInt("Generation").value_or(0) * 10);
    store.SetInt("Money", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(path, PrefsStore::Access::Inspect).GetInt("Money"), 5);

    // Beside the save: its own files and the kept copies, nothing else.
    const std::set<std::string> own = {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm",
                                       "prefs.sqlite3.lock"};
    for (const auto& [name, size] : Listing(dir.path())) {
        EXPECT_TRUE(own.count(name) || name.rfind("prefs.sqlite3.unreplayed", 0) == 0) << name;
    }
    EXPECT_LE(Unreplayed(path).copies, 3);
}

// The newest copies are the ones kept, under names that never run out: ".unreplayed" is the newest, and
// those an earlier start left with any number are cleared down to the newest two before it.
TEST(PrefsStoreStart, TheNewestThreeCopiesAreKept) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    WriteProfile(path, 100, 1);
    // Copies left by a game that kept one for every kill.
    for (int n = 1; n <= 40; ++n) {
        const fs::path old = WithSuffix(path, ".unreplayed." + std::to_string(n));
        WriteBytes(old, "old copy " + std::to_string(n));
        WriteBytes(WithSuffix(old, "-wal"), "old wal " + std::to_string(n));
    }
    const std::string wal = WalOfCommittedSaves(dir.path());
    ASSERT_FALSE(wal.empty());
    std::vector<std::string> files;
    for (int start = 0; start < 4; ++start) {
        files.push_back(ReadBytes(path));
        WriteBytes(WithSuffix(path, "-wal"), wal);
        PrefsStore store(path);
        EXPECT_TRUE(store.writable());
        store.SetInt("Start", start);
        ASSERT_TRUE(store.Save());
    }
    const KeptCopies kept = Unreplayed(path);
    EXPECT_EQ(kept.copies, 3);
    EXPECT_EQ(kept.files, 6);
    // Newest first.
    for (int n = 0; n < 3; ++n) {
        const fs::path copy = WithSuffix(path, n == 0 ? ".unreplayed" : ".unreplayed." + std::to_string(n));
        SCOPED_TRACE(copy.string());
        EXPECT_TRUE(ReadBytes(copy) == files[files.size() - 1 - n]);
        EXPECT_TRUE(ReadBytes(WithSuffix(copy, "-wal")) == wal);
    }
}

// What lies beside the save at start: a journal of an interrupted write (another store's, here) or a WAL
// holding committed saves is copied aside with the file before SQLite rolls it in, and the player is told
// once; anything SQLite would not replay is not worth a copy or a word. Unmended, the journal replaced
// $777 and six open levels with 31337 and one, leaving no copy.
TEST(PrefsStoreStart, AJournalOrWalFoundBesideTheSaveIsKeptAndToldOnce) {
    struct Case {
        const char* name;
        const char* side;  // "-journal" or "-wal"
        std::function<std::string(const fs::path& dir)> bytes;
        bool kept;
        // The lock file a game of this save leaves when it is killed is still there: the WAL is that
        // game's own saves, kept aside but not worth telling.
        bool lockLeft = false;
    };
    const Case cases[] = {
        {"another store's interrupted transaction", "-journal", JournalOfAnInterruptedTransaction, true},
        {"a WAL holding committed saves", "-wal", WalOfCommittedSaves, true},
        {"the WAL of a game of this save that was killed", "-wal", WalOfCommittedSaves, true, true},
        {"a journal beside a killed game's lock", "-journal", JournalOfAnInterruptedTransaction, true, true},
        {"an empty journal", "-journal", [](const fs::path&) { return std::string(); }, false},
        {"a journal whose header is zeroed", "-journal",
         [](const fs::path& dir) {
             std::string journal = JournalOfAnInterruptedTransaction(dir);
             std::fill_n(journal.begin(), std::min<std::size_t>(28, journal.size()), '\0');
             return journal;
         },
         false},
        {"a WAL of its header alone", "-wal",
         [](const fs::path& dir) { return WalOfCommittedSaves(dir).substr(0, 32); }, false},
        {"a WAL whose frames are not committed", "-wal",
         [](const fs::path& dir) {
             std::string wal = WalOfCommittedSaves(dir);
             const std::size_t frame = 24 + 4096;
             for (std::size_t at = 32; at + frame <= wal.size(); at += frame) {
                 std::fill_n(wal.begin() + std::ptrdiff_t(at + 4), 4, '\0');
             }
             return wal;
         },
         false},
        {"nothing (a clean close)", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite3";
        WriteProfile(path, 777, 6);
        const std::string file = ReadBytes(path);
        std::string side;
        if (c.side) {
            side = c.bytes(dir.path());
            if (c.kept) {
                ASSERT_GT(side.size(), 32u);
            }
            WriteBytes(WithSuffix(path, c.side), side);
        }
        if (c.lockLeft) WriteBytes(WithSuffix(path, ".lock"), "");
        PrefsStore store(path);
        EXPECT_TRUE(store.writable());
        const fs::path copy = WithSuffix(path, ".unreplayed");
        if (c.kept) {
            EXPECT_TRUE(ReadBytes(copy) == file) << "the save as it was before the roll-in";
            EXPECT_TRUE(ReadBytes(WithSuffix(copy, c.side)) == side);
            const bool ownWal = c.lockLeft && std::string(c.side) == "-wal";
            EXPECT_EQ(store.TakeNotice(), ownWal ? "" : "the save was recovered from an interrupted write");
        } else {
            EXPECT_EQ(Unreplayed(path).files, 0);
            EXPECT_EQ(store.TakeNotice(), "");
            EXPECT_EQ(store.GetInt("Money"), 777);
            EXPECT_EQ(store.GetInt("UnlockedLevels"), 6);
        }
        EXPECT_EQ(store.TakeNotice(), "") << "told once";
        store.SetInt("Money", 5);
        EXPECT_TRUE(store.Save());
    }
}

// Whatever is at the save's name that the game cannot use is moved aside as it is (a link as a link,
// never followed) and a fresh store begins: it saves, the thing is kept under a ".corrupt" name, and
// nothing is made beside a link's target. A ".lock" the game did not make, and a journal or WAL that is
// not a regular file, are moved aside the same way, and the one-writer guard holds. Unmended, each of these
// left the game unable to save on every start, or (the lock) let a second game write the same save.
TEST(PrefsStoreStart, WhatCannotBeUsedAtTheSavesNameIsMovedAsideForAFreshStore) {
    enum class Kind { Bytes, Folder, Fifo, Link };
    struct Case {
        const char* name;
        const char* at;  // the save (""), or a file beside it (".lock", "-wal", "-journal")
        Kind kind;
        // Puts the hostile thing at `target`; `dir` is the test's folder. Returns the bytes or the link
        // target it holds.
        std::function<std::string(const fs::path& dir, const fs::path& target)> make;
    };
    auto link = [](std::string to) {
        return [to](const fs::path& dir, const fs::path& target) {
            const std::string resolved = to.front() == '/' ? to : (dir / to).string();
            fs::create_symlink(resolved, target);
            return resolved;
        };
    };
    auto profileThen = [](std::function<void(const fs::path&)> change) {
        return [change](const fs::path&, const fs::path& target) {
            WriteProfile(target, 999, 9);
            change(target);
            return ReadBytes(target);
        };
    };
    const Case cases[] = {
        {"a value over the length cap", "", Kind::Bytes, profileThen([](const fs::path& file) {
             Exec(file, "INSERT INTO prefs VALUES('Big', 'int', zeroblob(1100000))");
         })},
        {"a key over the length cap", "", Kind::Bytes, profileThen([](const fs::path& file) {
             Exec(file, "INSERT INTO prefs VALUES(hex(zeroblob(600000)), 'int', 1)");
         })},
        {"an unknown schema format", "", Kind::Bytes, profileThen([](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             bytes[47] = 9;
             WriteBytes(file, bytes);
         })},
        {"a folder", "", Kind::Folder,
         [](const fs::path&, const fs::path& target) {
             fs::create_directory(target);
             WriteBytes(target / "inside", "kept");
             return std::string("kept");
         }},
        {"a FIFO", "", Kind::Fifo,
         [](const fs::path&, const fs::path& target) {
             EXPECT_EQ(mkfifo(target.c_str(), 0600), 0);
             return std::string();
         }},
        {"a dangling link", "", Kind::Link, link("elsewhere/missing.sqlite3")},
        {"a looping link", "", Kind::Link, link("prefs.sqlite3")},
        {"a link to another store", "", Kind::Link, link("elsewhere/theirs.sqlite3")},
        {"a link to /dev/null", "", Kind::Link, link("/dev/null")},
        {"a link to /dev/zero", "", Kind::Link, link("/dev/zero")},
        {"a folder at the lock", ".lock", Kind::Folder,
         [](const fs::path&, const fs::path& target) {
             fs::create_directory(target);
             return std::string();
         }},
        {"a link at the lock", ".lock", Kind::Link, link("elsewhere/theirs.sqlite3")},
        {"a dangling link at the lock", ".lock", Kind::Link, link("elsewhere/missing.lock")},
        {"a link at the WAL", "-wal", Kind::Link, link("elsewhere/theirs.sqlite3")},
        {"a link at the journal", "-journal", Kind::Link, link("/dev/zero")},
        {"a FIFO at the journal", "-journal", Kind::Fifo,
         [](const fs::path&, const fs::path& target) {
             EXPECT_EQ(mkfifo(target.c_str(), 0600), 0);
             return std::string();
         }},
    };
    // Files SQLite would make beside a device it was led to (a journal, a WAL and its index).
    auto besideDevices = [] {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/dev", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("null", 0) == 0 || name.rfind("zero", 0) == 0) names.insert(name);
        }
        return names;
    };
    const std::set<std::string> devBefore = besideDevices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite3";
        const fs::path elsewhere = dir / "elsewhere";
        fs::create_directory(elsewhere);
        WriteProfile(elsewhere / "theirs.sqlite3", 31337, 1);
        const auto elsewhereBefore = Listing(elsewhere);
        const std::string theirs = ReadBytes(elsewhere / "theirs.sqlite3");
        const bool besideTheSave = std::string(c.at) != "";
        if (besideTheSave) WriteProfile(path, 777, 6);
        const fs::path target = WithSuffix(path, c.at);
        const std::string held = c.make(dir.path(), target);
        {
            PrefsStore store(path);
            EXPECT_TRUE(store.writable()) << store.savingBlocked();
            EXPECT_TRUE(store.savingBlocked().empty()) << store.savingBlocked();
            EXPECT_EQ(store.GetInt("Money").value_or(0), besideTheSave ? 777 : 0);
            // A profile replaced by a fresh one is told; one whose lock or journal was replaced is not.
            EXPECT_EQ(
                store.TakeNotice(),
                besideTheSave ? "" : "the save could not be read; it was kept aside and a new profile begun");
            store.SetInt("Money", 5);
            EXPECT_TRUE(store.Save());
            EXPECT_TRUE(PrefsStore(path).readOnly()) << "the one-writer guard holds";
        }
        EXPECT_EQ(PrefsStore(path, PrefsStore::Access::Inspect).GetInt("Money"), 5);

        // Kept aside as it was.
        const fs::path corrupt = WithSuffix(target, ".corrupt");
        const fs::file_status status = fs::symlink_status(corrupt);
        switch (c.kind) {
            case Kind::Bytes:
                EXPECT_TRUE(fs::is_regular_file(status));
                EXPECT_TRUE(ReadBytes(corrupt) == held) << "the kept file holds its bytes";
                break;
            case Kind::Folder:
                EXPECT_TRUE(fs::is_directory(status));
                if (!held.empty()) {
                    EXPECT_EQ(ReadBytes(corrupt / "inside"), held) << "the folder is kept with what it holds";
                }
                break;
            case Kind::Fifo:
                EXPECT_TRUE(fs::is_fifo(status));
                break;
            case Kind::Link:
                ASSERT_TRUE(fs::is_symlink(status));
                EXPECT_EQ(fs::read_symlink(corrupt).string(), held);
                break;
        }
        EXPECT_TRUE(Listing(elsewhere) == elsewhereBefore) << "something was made beside a link's target";
        EXPECT_TRUE(ReadBytes(elsewhere / "theirs.sqlite3") == theirs);
    }
    EXPECT_TRUE(besideDevices() == devBefore) << "something was made in /dev";
}
