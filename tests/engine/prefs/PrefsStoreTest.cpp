/*
 * Checks PrefsStore mostly against SQLite files in temporary folders. A typical test writes
 * through one store in an inner block, lets the end of the block close it, then opens the same
 * path again to see what the file holds. Connection plays the other program: it prepares tables,
 * holds locks or reads rows without going through the store. Where a lock or a crash has to belong
 * to another process, the test forks, and the child reports back through its exit status, a pipe
 * or the file itself. Block ends therefore matter: they decide which connections are still open
 * when bytes are read or a file is reopened.
 */
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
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

// The seed is a constant, so a given count yields the same bytes on each run and a failure can be
// repeated.
std::string RandomBytes(std::size_t count) {
    std::mt19937 random(20240611);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = char(random() & 0xff);
    return bytes;
}

// A second connection to the file, the way another process or tool would see it.
class Connection {
public:
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and a
    // constructor does not allow that.
    explicit Connection(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    // Closing also rolls back a transaction left open. SQLite refuses to close a handle with
    // unfinished statements, so Query must finalize its own first.
    ~Connection() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs every statement in a semicolon-separated string and stops at the first that fails.
    // Callers pass whole scripts this way.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // The message is allocated by SQLite. On success it is still null, which sqlite3_free
        // accepts.
        sqlite3_free(error);
    }

    // The first column of the first row, as text.
    std::string Query(const std::string& sql) {
        // Only the first statement of the string is compiled, unlike in Exec.
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        std::string result;
        // No row, a NULL and a failed step all give an empty string, so a caller that expects text
        // sees a mismatch in each case.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // The text belongs to the statement and dies with it, so it is copied before the
            // finalize below.
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// The value column has no declared type, so SQLite keeps integers and reals as they were inserted.
// The text primary key makes SQLite add an index of its own, sqlite_autoindex_prefs_1.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float')), "
    "value NOT NULL)";

TEST(PrefsStore, IntsAndFloatsSurviveReopening) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    // Zero must come back as a stored value, not as an absent key, and the two limits would show
    // any narrowing or sign error.
    const std::vector<std::pair<std::string, int>> ints = {
        {"Zero", 0}, {"Level", 12}, {"Debt", -40}, {"Max", INT_MAX}, {"Min", INT_MIN}};
    // 0.1f has no exact binary form, yet a float widened to double and narrowed again is
    // unchanged. The smallest subnormal and infinity would show any clamping on the way.
    const std::vector<std::pair<std::string, float>> floats = {
        {"Volume", 0.1f},       {"Offset", -2.5f},   {"Huge", FLT_MAX},
        {"Tiny", FLT_TRUE_MIN}, {"FloatZero", 0.0f}, {"Endless", std::numeric_limits<float>::infinity()}};
    {
        PrefsStore store(path);
        // The two lists share no key, because a key holds one kind at a time.
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : floats) store.SetFloat(key, value);
        ASSERT_TRUE(store.Save());
        // Changed after the last Save: must not reach the file.
        store.SetInt("Level", 99);
        store.SetInt("Unsaved", 1);
    }
    PrefsStore store(path);
    EXPECT_FALSE(store.recoveredFromCorruption());
    EXPECT_EQ(store.path(), path);
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key), value) << key;
    // Compared without a tolerance: the very same float has to return.
    for (const auto& [key, value] : floats) EXPECT_EQ(store.GetFloat(key), value) << key;
    EXPECT_FALSE(store.HasKey("Unsaved"));
}

TEST(PrefsStore, ValueOfTheOtherKindReadsAsAbsent) {
    // An ASSERT that fails in here leaves only this lambda, and the test goes on to expectKinds.
    auto fill = [](PrefsStore& store) {
        store.SetInt("Level", 3);
        store.SetFloat("Speed", 1.5f);
        store.SetInt("Switched", 4);
        ASSERT_TRUE(store.Save());
        // The first Save has already written Switched as an int, so the second has to change the
        // kind of an existing row and not just add one.
        store.SetFloat("Switched", 0.5f);
        ASSERT_TRUE(store.Save());
    };
    // The same expectations run on a store in memory, one with a file and one reopened, so the
    // three must agree on what absent means.
    auto expectKinds = [](const PrefsStore& store) {
        EXPECT_TRUE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level"), 3);
        EXPECT_EQ(store.GetFloat("Level"), std::nullopt);
        EXPECT_EQ(store.GetFloat("Speed"), 1.5f);
        EXPECT_EQ(store.GetInt("Speed"), std::nullopt);
        EXPECT_EQ(store.GetFloat("Switched"), 0.5f);
        EXPECT_EQ(store.GetInt("Switched"), std::nullopt);
    };
    {
        SCOPED_TRACE("memory only");
        PrefsStore store;
        fill(store);
        expectKinds(store);
    }
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        SCOPED_TRACE("file");
        PrefsStore store(path);
        fill(store);
        expectKinds(store);
    }
    SCOPED_TRACE("reopened file");
    // The temporary store lives until the call is over, long enough for the reference the lambda
    // takes.
    expectKinds(PrefsStore(path));
}

TEST(PrefsStore, DeleteKeyReachesTheFile) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        PrefsStore store(path);
        store.SetInt("Money", 100);
        store.SetFloat("Volume", 0.5f);
        store.SetInt("Level", 2);
        ASSERT_TRUE(store.Save());
    }
    {
        // Deleting keys this session only knows from the file.
        PrefsStore store(path);
        // Nothing was set in this session, so the deletion itself has to count as a change to be
        // written.
        store.DeleteKey("Money");
        store.DeleteKey("Volume");
        // The deletion shows at once, before the Save.
        EXPECT_FALSE(store.HasKey("Money"));
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(path);
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_FALSE(store.HasKey("Volume"));
    EXPECT_EQ(store.GetInt("Level"), 2);
    // Counts the rows themselves: three were written and two deleted. A store that merely hid
    // deleted keys would pass the checks above and fail here.
    EXPECT_EQ(Connection(path).Query("SELECT count(*) FROM prefs"), "1");
}

TEST(PrefsStore, NaNIsRefused) {
    PrefsStore store;
    engine::LogCapture log;
    store.SetFloat("Volume", 0.5f);
    // A refused value leaves the old one in place, here 0.5, and a key that did not exist is not
    // created.
    store.SetFloat("Volume", std::nanf(""));
    store.SetFloat("Fresh", std::nanf(""));
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("Fresh"));
    EXPECT_TRUE(log.contains("NaN"));

    TempDir dir;
    PrefsStore fileStore(dir / "prefs.sqlite3");
    // SQLite turns a bound NaN into NULL, which a NOT NULL column rejects. The Save below works
    // only if the NaN is dropped before it reaches the database, so it cannot take Level down with
    // it.
    fileStore.SetFloat("Volume", std::nanf(""));
    fileStore.SetInt("Level", 1);
    EXPECT_TRUE(fileStore.Save());
}

TEST(PrefsStore, FailedSaveKeepsChangesPending) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    PrefsStore store(path);
    store.SetInt("Level", 4);
    ASSERT_TRUE(store.Save());
    // One changed key and one deleted key are pending, so both sorts of change go through the
    // failed save.
    store.SetInt("Money", 50);
    store.DeleteKey("Level");
    {
        // Another writer holds the lock longer than Save() waits.
        Connection other(path);
        // Takes the write lock at once, without having to change a row.
        other.Exec("BEGIN IMMEDIATE");
        engine::LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(log.lines().empty());
        // The player is told through the same problem a read-only store reports.
        EXPECT_EQ(store.savingBlocked(), "the last save failed (another program holds the save file)");
        // Frees the lock, so that the next Save can succeed.
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(store.GetInt("Money"), 50);
    // Nothing was set since the failure, so whatever this writes can only be the changes that were
    // kept.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.savingBlocked(), "") << "a save that works again clears the problem";
    PrefsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Money"), 50);
    EXPECT_FALSE(reopened.HasKey("Level"));
}

// A writer killed at any moment leaves either its last complete Save or the one before, never a mix.
TEST(PrefsStore, KilledWriterLeavesACompleteSet) {
    // The key at index 0 must be an int, since both writer and checker read the generation from
    // it. Indexes 2, 5, 8, 11, 14 and 17 hold floats, which makes 6 floats and 13 ints.
    const std::array<std::string, 19> keys = {
        "Money", "Level", "Score",  "Stars", "Lives",  "Volume", "Music", "Energy",  "Shields", "Torpedoes",
        "Fuel",  "Crew",  "Sector", "Wins",  "Losses", "Streak", "Bombs", "Credits", "Boosters"};
    // Every third key a float, so both kinds ride in the same transaction.
    auto isFloat = [](std::size_t i) { return i % 3 == 2; };

    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    int lastGeneration = 0;
    // The rounds share one file, so the second and third writers start from what a killed one left
    // behind.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The parent has no store open at this point: the one it checks with is destroyed at the
        // end of each round. An SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            PrefsStore store(path);
            // Continues from the last complete save. If the file holds 40, this child writes 41
            // next, so the number does not fall from round to round.
            int generation = store.GetInt(keys[0]).value_or(0);
            // Bounded, so a child whose parent is gone does not spin forever.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                ++generation;
                // Every key gets the same number, so a file that mixed two saves would show two
                // different numbers.
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    if (isFloat(i)) {
                        store.SetFloat(keys[i], float(generation));
                    } else {
                        store.SetInt(keys[i], generation);
                    }
                }
                store.Save();
            }
            // Leaves without destructors, so the child neither removes the parent's temporary
            // folder nor runs on into the remaining tests.
            _exit(0);
        }
        // Long enough for at least one Save to complete. After that the kill may land anywhere in
        // the loop, inside a Save included.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Once this returns the writer is gone, so the store opened below does not compete with
        // it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

        PrefsStore store(path);
        EXPECT_FALSE(store.recoveredFromCorruption());
        std::optional<int> generation = store.GetInt(keys[0]);
        ASSERT_TRUE(generation.has_value()) << "no Save completed within 200 ms";
        // Equal is allowed, because a writer may be killed before it completes a save of its own.
        EXPECT_GE(*generation, lastGeneration);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (isFloat(i)) {
                // The writer made the same int to float conversion, so the comparison holds even
                // for a number a float cannot represent exactly.
                EXPECT_EQ(store.GetFloat(keys[i]), float(*generation)) << keys[i];
            } else {
                EXPECT_EQ(store.GetInt(keys[i]), *generation) << keys[i];
            }
        }
        lastGeneration = *generation;
    }
}

// One way to spoil a save: make creates the file at a path where nothing exists yet, and name
// labels the failures.
struct UnreadableFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST(PrefsStore, UnreadableFileIsMovedAside) {
    const UnreadableFile cases[] = {
        {"random bytes", [](const fs::path& path) { WriteBytes(path, RandomBytes(8192)); }},
        {"damaged page",
         [](const fs::path& path) {
             {
                 // The inner block closes the connection before the bytes are read, so the file is
                 // complete by then.
                 Connection db(path);
                 db.Exec(kSchema);
                 db.Exec(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO prefs SELECT 'Key' || i, 'int', i FROM n");
             }
             std::string bytes = ReadBytes(path);
             // Makes sure that the third page, bytes 8192 to 12287, exists before it is
             // overwritten.
             ASSERT_GT(bytes.size(), 4u * 4096);
             // Replaces one page by the same number of bytes, so the size stays right and the
             // first page, with the header and the schema, stays intact. The damage shows only
             // when the pages behind it are read.
             bytes.replace(2 * 4096, 4096, std::string(4096, '\xab'));
             WriteBytes(path, bytes);
         }},
        {"prefs table of other columns",
         [](const fs::path& path) {
             Connection db(path);
             // A sound database, but its prefs table has no key, kind or value column to load
             // from.
             db.Exec("CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('Money', 5)");
         }},
        // SQLite would take it for an empty database and write a new store over it.
        {"one byte", [](const fs::path& path) { WriteBytes(path, "x"); }},
        {"prefs name taken by an index",
         [](const fs::path& path) {
             // Tables and indexes share one set of names in SQLite, so no prefs table can be
             // created while this index exists.
             Connection db(path);
             db.Exec("CREATE TABLE scores(prefs INTEGER); CREATE INDEX prefs ON scores(prefs)");
         }},
    };
    for (const UnreadableFile& unreadable : cases) {
        SCOPED_TRACE(unreadable.name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite3";
        const fs::path corrupt = WithSuffix(path, ".corrupt");
        unreadable.make(path);
        // Read before a store touches the file, as the measure for the moved copy.
        const std::string bytes = ReadBytes(path);
        {
            engine::LogCapture log;
            PrefsStore store(path);
            EXPECT_TRUE(store.recoveredFromCorruption());
            EXPECT_FALSE(store.HasKey("Money"));
            // Key1 comes from the damaged page case: rows that might still be readable are not
            // loaded in part.
            EXPECT_FALSE(store.HasKey("Key1"));
            EXPECT_TRUE(log.contains(corrupt.string())) << "the log should say where the file went";
            // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary
            // data.
            EXPECT_TRUE(ReadBytes(corrupt) == bytes) << "the moved file should keep its bytes";

            store.SetInt("Money", 7);
            EXPECT_TRUE(store.Save());
        }
        // The replacement must be an ordinary store: it opens without another recovery and holds
        // the value saved after the first.
        PrefsStore reopened(path);
        EXPECT_FALSE(reopened.recoveredFromCorruption());
        EXPECT_EQ(reopened.GetInt("Money"), 7);
        EXPECT_TRUE(ReadBytes(corrupt) == bytes);
    }
}

// A profile as the game leaves it, then changed by another tool with `sql`.
void WriteProfileThen(const fs::path& path, const std::string& sql) {
    {
        PrefsStore store(path);
        store.SetInt("Money", 4321);
        store.SetInt("UnlockedLevels", 8);
        store.SetFloat("MaxHealth", 100.0f);
        ASSERT_TRUE(store.Save());
    }
    // The temporary connection closes at the end of this statement, so the caller can read the
    // finished file right after.
    Connection(path).Exec(sql);
}

// Nothing a file brings runs: its values load, the file is rewritten with our table alone, and what it
// was is kept beside it. Unmended, the first case hangs the first save, the second writes 64 MB a save,
// the third drops every save and the last fails every save.
TEST(PrefsStore, WhatAFileBringsNeverRunsAndTheFileIsRewrittenClean) {
    // Each script runs on a profile of three rows. The first two triggers wait for an update and
    // the third case also catches inserts, which is why the test later saves both a key that
    // exists and a new one. In the last case note is NOT NULL without a default, so an insert that
    // names only the three known columns fails.
    const std::pair<const char*, std::string> cases[] = {
        {"endless trigger",
         "CREATE TABLE junk(n); CREATE TRIGGER endless AFTER UPDATE ON prefs BEGIN INSERT INTO junk "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n; END"},
        {"growing trigger",
         "CREATE TABLE junk(b); CREATE TRIGGER grow AFTER UPDATE ON prefs BEGIN "
         "INSERT INTO junk VALUES(zeroblob(64000000)); END"},
        {"trigger dropping saves",
         "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END; "
         "CREATE TRIGGER keepNew BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END"},
        {"view, table and index of others",
         "CREATE VIEW everything AS SELECT * FROM prefs; CREATE TABLE notes(t); "
         "CREATE INDEX prefsByValue ON prefs(value)"},
        {"column the saves do not fill",
         "CREATE TABLE old AS SELECT * FROM prefs; DROP TABLE prefs; "
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, note TEXT NOT NULL); "
         "INSERT INTO prefs SELECT key, kind, value, '' FROM old; DROP TABLE old"},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite3";
        const fs::path kept = WithSuffix(path, ".untrusted");
        WriteProfileThen(path, sql);
        // The bytes as the other tool left them, taken before the store can rewrite the file.
        const std::string original = ReadBytes(path);
        {
            engine::LogCapture log;
            PrefsStore store(path);
            EXPECT_FALSE(store.recoveredFromCorruption());
            EXPECT_EQ(store.GetInt("Money"), 4321);
            EXPECT_EQ(store.GetInt("UnlockedLevels"), 8);
            EXPECT_EQ(store.GetFloat("MaxHealth"), 100.0f);
            EXPECT_EQ(log.count(kept.string()), 1) << "one line says where the original went";
            EXPECT_TRUE(ReadBytes(kept) == original) << "the original is kept as it was";
            EXPECT_TRUE(store.savingBlocked().empty());
            // Money already has a row and Wins has none, so this save would set off update and
            // insert triggers alike, had they stayed.
            store.SetInt("Money", 5);
            store.SetInt("Wins", 1);
            EXPECT_TRUE(store.Save());
            EXPECT_TRUE(store.Save());
        }
        PrefsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("Money"), 5);
        EXPECT_EQ(reopened.GetInt("Wins"), 1);
        EXPECT_EQ(reopened.GetInt("UnlockedLevels"), 8);
        // Lists every object in the file. Only the table and its automatic index may be left, so a
        // trigger, view or extra table would lengthen the answer.
        EXPECT_EQ(Connection(path).Query("SELECT group_concat(name) FROM sqlite_schema"),
                  "prefs,sqlite_autoindex_prefs_1");
        // A single run of the growing trigger would add 64 million bytes, far above this limit.
        EXPECT_LT(fs::file_size(path), 64u * 1024);
        EXPECT_TRUE(ReadBytes(kept) == original);
    }
}

// A WAL beside a good profile (a backup restored over an older folder) is replayed into it, whatever file
// it was written for: both are kept first.
TEST(PrefsStore, AWalFoundAtOpenIsKeptWithTheFileBeforeItIsReplayed) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        PrefsStore store(path);
        store.SetInt("Money", 4321);
        ASSERT_TRUE(store.Save());
    }
    std::string wal;
    {
        // Another profile's last saves, still in its WAL.
        const fs::path other = dir / "other.sqlite3";
        // This connection must stay open until the WAL has been read: closing the last connection
        // copies the WAL into the database and deletes it.
        Connection db(other);
        // With automatic checkpoints off, the inserted row stays in the WAL. kSchema has no
        // closing semicolon, so the next string starts with one.
        db.Exec(std::string(kSchema) +
                "; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                "INSERT INTO prefs VALUES('Money', 'int', 666666)");
        wal = ReadBytes(WithSuffix(other, "-wal"));
    }
    ASSERT_FALSE(wal.empty());
    // Both halves are now known, the profile and the foreign WAL, so each can be compared with
    // what the store keeps.
    const std::string file = ReadBytes(path);
    WriteBytes(WithSuffix(path, "-wal"), wal);

    engine::LogCapture log;
    {
        PrefsStore store(path);
        EXPECT_FALSE(store.recoveredFromCorruption());
    }
    const fs::path kept = WithSuffix(path, ".unreplayed");
    EXPECT_TRUE(ReadBytes(kept) == file) << "the file as it was before the replay";
    // The kept WAL is named after the kept file, the pairing SQLite itself looks for, so the two
    // can still be opened together.
    EXPECT_TRUE(ReadBytes(WithSuffix(kept, "-wal")) == wal);
    EXPECT_EQ(log.count(kept.string()), 1);
}

// Even with another program reading the file (which keeps SQLite from removing the WAL), closing the
// store leaves nothing in the WAL that a copy of the folder could carry over another file.
TEST(PrefsStore, ACleanCloseLeavesAnEmptyWal) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    // Declared outside the block so that it can be opened while the store is running and outlive
    // it.
    std::optional<Connection> reader;
    {
        PrefsStore store(path);
        store.SetInt("Money", 10);
        ASSERT_TRUE(store.Save());
        reader.emplace(path);
        // Opening a connection does not read the file yet. This query does, so the reader really
        // is attached when the store closes.
        EXPECT_EQ(reader->Query("SELECT value FROM prefs WHERE key = 'Money'"), "10");
    }
    std::error_code ec;
    const auto size = fs::file_size(WithSuffix(path, "-wal"), ec);
    // An error means that the WAL is gone, which is as good as an empty one.
    EXPECT_TRUE(ec || size == 0) << size << " bytes left in the WAL";
    EXPECT_EQ(reader->Query("SELECT value FROM prefs WHERE key = 'Money'"), "10");
}

// Where the file system is a copy of the real storage (a browser's), the platform copies the file out
// after each save: the copy must hold every change in the file itself, with nothing left in the WAL, and
// a save that wrote nothing asks for no copy.
TEST(PrefsStore, ASaveThatWroteCallsTheSavedHookWithTheChangesInTheFileItself) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    PrefsStore store(path);
    int copies = 0;
    // The hook runs while Save is still in progress, so the checks inside it see the file just as
    // a platform copying it would.
    store.SetOnSaved([&] {
        ++copies;
        std::error_code ec;
        const auto walSize = fs::file_size(WithSuffix(path, "-wal"), ec);
        EXPECT_TRUE(ec || walSize == 0) << walSize << " bytes still in the WAL when the copy is taken";
        // What a copy of the file alone would hold.
        TempDir elsewhere;
        // A new folder each time, because copy_file fails if the target exists, and because no WAL
        // may lie beside the copy.
        fs::copy_file(path, elsewhere / "copy.sqlite3");
        // The copy must hold what the store holds, 10 after the first save and 20 after the
        // second. The -1 stands for a missing key and matches neither.
        EXPECT_EQ(Connection(elsewhere / "copy.sqlite3").Query("SELECT value FROM prefs WHERE key = 'Money'"),
                  std::to_string(store.GetInt("Money").value_or(-1)));
    });
    store.SetInt("Money", 10);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(store.Save()) << "nothing changed";
    EXPECT_EQ(copies, 1) << "a save with nothing to write asks for no copy";
    store.SetInt("Money", 20);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(copies, 2);
}

// Two games on one save: the second reads it and writes nothing, so neither loses the other's wins; the
// lock goes with its process, however that ends.
TEST(PrefsStore, ASecondGameOnTheSaveOpensItReadOnly) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    // Returns the exit code, or -1 if a signal ended the child, so a crash cannot pass for the 0
    // of success.
    auto childExit = [](pid_t child) {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        PrefsStore first(path);
        first.SetInt("Wins", 1);
        ASSERT_TRUE(first.Save());
        // The first store is open across the fork. The child does not touch its inherited copy: it
        // opens a store of its own and leaves through _exit, which skips the destructor.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore second(path);
            // Expectations that fail in a child would not count in the parent, so each check sets
            // its own bit. An exit code of 9, for example, is 1 + 8: the store was writable and it
            // saved.
            int code = 0;
            if (!second.readOnly()) code |= 1;
            if (second.savingBlocked() != "another game has this save open") code |= 2;
            if (second.GetInt("Wins") != 1) code |= 4;
            second.SetInt("Wins", 2);
            if (second.Save()) code |= 8;
            _exit(code);
        }
        EXPECT_EQ(childExit(child), 0) << "1 not read-only, 2 no reason, 4 profile not loaded, 8 saved";
        // The refused attempt must not have cost the first game its right to write. This 3 is also
        // the value that the end of the test looks for.
        first.SetInt("Wins", 3);
        EXPECT_TRUE(first.Save());
        EXPECT_TRUE(first.savingBlocked().empty());
    }

    // A game that holds the save and is killed.
    int ready[2];
    // The pipe tells the parent when the holder has its store open, with no need to guess a delay.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        PrefsStore store(path);
        const char state = store.writable() ? 'w' : 'r';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        // pause returns after a handled signal, hence the loop. Only the kill ends this process.
        for (;;) pause();
    }
    // With the parent's write end closed, the read below returns 0 if the child dies before it
    // writes, instead of waiting forever.
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    EXPECT_EQ(state, 'w');
    EXPECT_TRUE(PrefsStore(path).readOnly()) << "the holder still runs";
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    // Also waits until the process is gone, and its lock with it, before the next store opens.
    EXPECT_EQ(childExit(holder), -1);
    PrefsStore after(path);
    EXPECT_TRUE(after.writable()) << "the lock died with its holder";
    EXPECT_EQ(after.GetInt("Wins"), 3);
}

TEST(PrefsStore, EarlierCorruptFileIsKept) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    const fs::path earlier = WithSuffix(path, ".corrupt");
    // Occupies the name a damaged file would normally be moved to.
    WriteBytes(earlier, "an earlier damaged store");
    const std::string bytes = RandomBytes(3000);
    WriteBytes(path, bytes);

    PrefsStore store(path);
    EXPECT_TRUE(store.recoveredFromCorruption());
    EXPECT_EQ(ReadBytes(earlier), "an earlier damaged store");
    int copies = 0;
    // The new name is not laid down here, so the moved file is found by its contents.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path() != earlier && ReadBytes(entry.path()) == bytes) {
            ++copies;
            // rfind with position 0 is a test for a prefix: the name must begin with the usual
            // .corrupt name, whatever follows.
            EXPECT_EQ(entry.path().string().rfind(earlier.string(), 0), 0u) << entry.path();
        }
    }
    EXPECT_EQ(copies, 1);
}

// A file that is only locked right now is a good store: it must stay where it is.
TEST(PrefsStore, LockedFileIsNotMovedAside) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    {
        PrefsStore store(path);
        store.SetInt("Money", 300);
        ASSERT_TRUE(store.Save());
    }
    {
        Connection other(path);
        // In WAL mode a writer does not keep readers out. Going back to a rollback journal first
        // makes the exclusive lock shut out reading as well, so the store cannot even load the
        // file.
        other.Exec("PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE");
        engine::LogCapture log;
        PrefsStore store(path);
        EXPECT_FALSE(store.recoveredFromCorruption());
        EXPECT_FALSE(log.lines().empty());
        store.SetInt("Money", 1);
        // The store never got to read the file, so a save from it must not replace the good
        // profile.
        EXPECT_FALSE(store.Save());
        other.Exec("ROLLBACK");
    }
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt")));
    // Still the value from before the lock, not the 1 that was refused.
    EXPECT_EQ(PrefsStore(path).GetInt("Money"), 300);
}

// Rows another tool wrote with a bad kind or a value of the wrong type: ignored, the rest still loads.
TEST(PrefsStore, RowsThatDoNotFitTheirKindReadAsAbsent) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    const char* badKeys[] = {"Text", "RealAsInt", "IntAsFloat", "Blob", "Huge", "TooBigFloat", "Bool"};
    {
        Connection db(path);
        db.Exec(kSchema);
        db.Exec("INSERT INTO prefs VALUES('Good', 'int', 7), ('GoodFloat', 'float', 0.25)");
        // Needed for the kind 'bool' alone. The schema checks the kind but not the type of the
        // value, so the other bad rows would be accepted anyway.
        db.Exec("PRAGMA ignore_check_constraints = ON");
        // 1099511627776 is 2 to the power 40, too large for a 32-bit int, and 1e300 is far beyond
        // the largest float, about 3.4e38.
        db.Exec(
            "INSERT INTO prefs VALUES('Text', 'int', 'seven'), ('RealAsInt', 'int', 2.5), "
            "('IntAsFloat', 'float', 3), ('Blob', 'float', x'0001'), ('Huge', 'int', 1099511627776), "
            "('TooBigFloat', 'float', 1e300), ('Bool', 'bool', 1)");
    }
    {
        PrefsStore store(path);
        EXPECT_FALSE(store.recoveredFromCorruption());
        EXPECT_EQ(store.GetInt("Good"), 7);
        EXPECT_EQ(store.GetFloat("GoodFloat"), 0.25f);
        for (const char* key : badKeys) {
            EXPECT_FALSE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt(key), std::nullopt) << key;
            EXPECT_EQ(store.GetFloat(key), std::nullopt) << key;
        }
        // Fixing one row and deleting another both reach the file.
        store.SetInt("Text", 8);
        // HasKey is false for Bool, yet deleting it must still remove the row.
        store.DeleteKey("Bool");
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt")));
    EXPECT_EQ(PrefsStore(path).GetInt("Text"), 8);
    // Asked of the table directly, since a store would report the key as absent even if the row
    // were still there.
    EXPECT_EQ(Connection(path).Query("SELECT count(*) FROM prefs WHERE key = 'Bool'"), "0");
}

TEST(PrefsStore, Sqlite3ShellSeesSavedValues) {
    const fs::path shell = "/usr/bin/sqlite3";
    if (!fs::exists(shell)) GTEST_SKIP() << shell << " is not installed";
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    PrefsStore store(path);
    store.SetInt("Money", 1250);
    store.SetFloat("Volume", 0.75f);
    ASSERT_TRUE(store.Save());

    // The store stays open, as it does while the game runs.
    auto run = [&](const std::string& sql) {
        // The shell sees the path in single quotes and the SQL in double quotes, so a query passed
        // here must not contain double quotes, dollar signs or backquotes. Error messages are
        // merged into the output, where a mismatch shows them.
        std::string command = shell.string() + " '" + path.string() + "' \"" + sql + "\" 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // pclose returns the status of the command, so 0 means that the query ran without an
        // error.
        EXPECT_EQ(pclose(pipe), 0) << output;
        return output;
    };
    // 0.75 is exact in binary, so it prints without stray digits.
    EXPECT_EQ(run("SELECT key, kind, value FROM prefs ORDER BY key"), "Money|int|1250\nVolume|float|0.75\n");
    // The storage class must follow the kind: a float written as text or an int written as a real
    // would show up here.
    EXPECT_EQ(run("SELECT typeof(value) FROM prefs ORDER BY key"), "integer\nreal\n");
    EXPECT_EQ(run("PRAGMA journal_mode"), "wal\n");
}

}  // namespace
