#include "engine/prefs/PrefsStore.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float')), value NOT NULL)";
// The schema as SQLite records it for kCreateTable: the whole of a file this game wrote.
constexpr const char* kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float')), value NOT NULL)";
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kSelectSchema = "SELECT type, name, sql FROM sqlite_schema";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Long enough to ride out a second process (a save tool, the sqlite3 shell) holding the write lock for a
// moment, short enough that a stuck lock only delays one Save() before it reports failure.
constexpr int kBusyTimeoutMs = 1000;

// A statement of ours takes a few thousand VM steps (an integrity check of a few thousand rows, a save of
// every key); anything running a hundred times longer is something the file brought and is stopped.
constexpr int kWorkStep = 1000;
constexpr int kWorkLimit = 20000;
// No value or key of ours comes near this; a file asking SQLite to build a bigger one is refused.
constexpr int kMaxLength = 1 << 20;

// Suffixes of the copies kept beside the file: a store holding more than our table, and the file with its
// WAL or journal as they were before SQLite rolled them in.
constexpr const char* kUntrustedSuffix = ".untrusted";
constexpr const char* kUnreplayedSuffix = ".unreplayed";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kRewriteSuffix = ".rewrite";
constexpr const char* kCorruptSuffix = ".corrupt";
// How many of those copies are kept, newest first: ".unreplayed", ".unreplayed.1", ".unreplayed.2". On a
// phone the system killing the game is the normal way it ends, so one is made at most starts.
constexpr int kKeptUnreplayed = 3;
// What the player is told once about a save found with a journal or a WAL to roll in.
constexpr const char* kRecoveredNotice = "the save was recovered from an interrupted write";
constexpr const char* kReplacedNotice =
    "the save could not be read; it was kept aside and a new profile begun";

// The 16 bytes every SQLite database file begins with.
constexpr char kFileHeader[] = "SQLite format 3";
// The database header is 100 bytes; the schema format number (1 to 4) is the big-endian word at 44.
constexpr std::size_t kDatabaseHeaderSize = 100;
constexpr std::size_t kSchemaFormatOffset = 44;
constexpr std::uint32_t kNewestSchemaFormat = 4;

// A rollback journal that SQLite would play back begins with these 8 bytes; one emptied or zeroed by a
// finished transaction does not.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// A WAL: a 32-byte header (magic, version, page size, checkpoint, two salts, two checksums), then frames of
// a 24-byte header (page number, the database size after a commit or 0, the salts, two checksums) and a
// page. The magic's low bit says which byte order the checksums use.
constexpr std::uint32_t kWalMagic = 0x377f0682;
constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kWalFrameHeaderSize = 24;

// SQLite files that belong to a database and must travel with it when it is moved aside. A stray journal
// left next to a fresh file would be replayed into it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Only these mean the bytes on disk are not a usable database; anything else (busy, I/O, permissions) is a
// problem with the moment or the machine, and moving the file aside for it would lose a good store.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    // A check or a read that runs past the work limit is not reading a store this game wrote.
    // So is one holding a value or key longer than any of ours.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_INTERRUPT ||
           primary == SQLITE_TOOBIG;
}

// A plain SQL error while creating the table or preparing our statements means the schema is not ours (the
// name taken by an index or a view, other columns, no key constraint): such a file can never hold our rows.
bool IsForeignSchema(int rc) { return (rc & 0xff) == SQLITE_ERROR; }

// The check a file passes before its rows are trusted. Not quick_check: only integrity_check compares the
// key index with the table, and a save through an index that disagrees with it writes a key into another
// key's row (the money saved under a damaged "Money" would never be read back).
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check";

// integrity_check reports one problem per line, possibly a hundred of them; the log gets one line.
std::string OneLine(std::string text) {
    constexpr std::size_t kMaxLineLength = 200;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > kMaxLineLength) text = text.substr(0, kMaxLineLength) + "...";
    return text;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::exists(fs::symlink_status(path, ec));
}

// What is at a name, not following a link: nothing, a regular file, or something else (a folder, a link,
// a FIFO, a device), which no store of ours can be.
enum class Entry { Missing, Regular, Other };

Entry EntryAt(const fs::path& path) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0) {
        // Unreadable for another reason (a folder that may not be searched): the open that follows says
        // what it is, and nothing is moved for it.
        return errno == ENOENT ? Entry::Missing : Entry::Regular;
    }
    return S_ISREG(info.st_mode) ? Entry::Regular : Entry::Other;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 |
           std::uint32_t(bytes[0]);
}

// Opens a regular file to read without following a link or waiting on a FIFO; -1 for anything else.
int OpenRegularToRead(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `size` bytes; how many it got.
std::size_t ReadUpTo(int fd, unsigned char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    return got;
}

// SQLite's running checksum of a WAL: over 8-byte steps, each word in the WAL's own byte order.
void WalChecksum(bool bigEndian, const unsigned char* bytes, std::size_t size, std::uint32_t& first,
                 std::uint32_t& second) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint32_t a = bigEndian ? BigEndian32(bytes + at) : LittleEndian32(bytes + at);
        const std::uint32_t b = bigEndian ? BigEndian32(bytes + at + 4) : LittleEndian32(bytes + at + 4);
        first += a + second;
        second += b + first;
    }
}

// Whether SQLite would replay anything of the WAL at `wal`: a valid header, then a run of frames of its
// salts and checksums holding at least one commit. A WAL of its header alone, or of frames no commit
// closed (a save cut short), or of an earlier generation's frames, changes nothing.
bool WalHoldsACommit(const fs::path& wal) {
    const int fd = OpenRegularToRead(wal);
    if (fd < 0) return false;
    unsigned char header[kWalHeaderSize];
    bool commit = false;
    if (ReadUpTo(fd, header, sizeof header) == sizeof header && (BigEndian32(header) & ~1u) == kWalMagic) {
        const bool bigEndian = (BigEndian32(header) & 1u) != 0;
        const std::uint32_t pageSize = BigEndian32(header + 8);
        std::uint32_t first = 0, second = 0;
        WalChecksum(bigEndian, header, 24, first, second);
        const bool validSize = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
        if (validSize && first == BigEndian32(header + 24) && second == BigEndian32(header + 28)) {
            std::vector<unsigned char> frame(kWalFrameHeaderSize + pageSize);
            while (!commit && ReadUpTo(fd, frame.data(), frame.size()) == frame.size()) {
                if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
                WalChecksum(bigEndian, frame.data(), 8, first, second);
                WalChecksum(bigEndian, frame.data() + kWalFrameHeaderSize, pageSize, first, second);
                if (first != BigEndian32(frame.data() + 16) || second != BigEndian32(frame.data() + 20))
                    break;
                commit = BigEndian32(frame.data() + 4) != 0;
            }
        }
    }
    close(fd);
    return commit;
}

// Whether the rollback journal at `journal` is one SQLite would play back into the file.
bool JournalIsHot(const fs::path& journal) {
    const int fd = OpenRegularToRead(journal);
    if (fd < 0) return false;
    unsigned char magic[sizeof kJournalMagic];
    const bool hot = ReadUpTo(fd, magic, sizeof magic) == sizeof magic &&
                     std::memcmp(magic, kJournalMagic, sizeof magic) == 0;
    close(fd);
    return hot;
}

// Renames from -> to, failing with EEXIST instead of replacing an existing file: a moved-aside store must
// never clobber an earlier one, even if another process creates the name in between.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The file system cannot rename atomically without replacing; a hard link refuses existing names too.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Whether this process (its effective ids, as the kernel will judge the writes) has that access.
bool MayWrite(const fs::path& path, int mode) {
#if defined(__EMSCRIPTEN__)
    // A browser's file system has one user and takes no flags here.
    return access(path.c_str(), mode) == 0;
#else
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
#endif
}

// A path as the path part of an SQLite URI: every byte but the unreserved ones and '/' percent-encoded, so
// a '?', '#' or '%' in a folder name is not read as the start of the query.
std::string UriPath(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            result += char(c);
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0xf];
        }
    }
    return result;
}

// Runs one statement to completion; the first column of its first row goes to firstValue if asked.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int OverWorkLimit(void* work) { return ++*static_cast<int*>(work) > kWorkLimit; }

// Opens a connection that runs nothing the file brings: no triggers, no views, no functions a schema
// names unless they are harmless, no extensions, no writes to the schema itself, and a work limit on
// every statement (`work` counts it; reset it before each operation).
int OpenHardened(const std::string& name, int flags, sqlite3** db, int* work) {
    int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, kBusyTimeoutMs);
    for (int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                       SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION,
                       SQLITE_DBCONFIG_ENABLE_FKEY, SQLITE_DBCONFIG_DQS_DDL, SQLITE_DBCONFIG_DQS_DML}) {
        sqlite3_db_config(*db, option, 0, static_cast<int*>(nullptr));
    }
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
    sqlite3_limit(*db, SQLITE_LIMIT_LENGTH, kMaxLength);
    sqlite3_limit(*db, SQLITE_LIMIT_ATTACHED, 0);
    *work = 0;
    sqlite3_progress_handler(*db, kWorkStep, OverWorkLimit, work);
    return SQLITE_OK;
}

// Why the bytes at path cannot be an SQLite database SQLite will read; empty when they could be. SQLite
// takes a file too short for its header as an empty database and writes a new store over it, and refuses
// a schema format newer than it knows on every open, so both are checked here.
std::string HeaderProblem(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) return {};
    const int fd = OpenRegularToRead(path);
    if (fd < 0) return {};  // Unreadable now is not damage; opening will say what it is.
    unsigned char header[kDatabaseHeaderSize] = {};
    const std::size_t got = ReadUpTo(fd, header, sizeof header);
    close(fd);
    if (got < sizeof kFileHeader || std::memcmp(header, kFileHeader, sizeof kFileHeader) != 0) {
        return "the file does not begin with an SQLite header";
    }
    if (got == sizeof header) {
        const std::uint32_t format = BigEndian32(header + kSchemaFormatOffset);
        if (format > kNewestSchemaFormat)
            return "its schema format (" + std::to_string(format) + ") is unknown";
    }
    return {};
}

// Copies from -> to (which must not exist) and flushes it to disk; errno-style code, 0 on success.
int CopyDurably(const fs::path& from, const fs::path& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        int err = errno;
        close(in);
        return err;
    }
    int err = 0;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) err = errno;
            break;
        }
        for (ssize_t done = 0; done < got && err == 0;) {
            ssize_t put = write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno != EINTR) err = errno;
            if (put > 0) done += put;
        }
        if (err != 0) break;
    }
    if (err == 0 && fsync(out) != 0) err = errno;
    close(in);
    if (close(out) != 0 && err == 0) err = errno;
    if (err != 0) unlink(to.c_str());
    return err;
}

// Flushes a folder's entries (a rename or a new file in it) to disk.
void SyncFolder(const fs::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The kept copy of path numbered n: ".unreplayed" (the newest), ".unreplayed.1", ...
fs::path UnreplayedName(const fs::path& path, int n) {
    return WithSuffix(
        path, n == 0 ? std::string(kUnreplayedSuffix) : kUnreplayedSuffix + ("." + std::to_string(n)));
}

// The first of path+suffix, path+suffix.1, ... for which neither the name nor name+"-wal" is taken.
std::optional<fs::path> FreeName(const fs::path& path, const std::string& suffix) {
    for (int n = 0; n < 10000; ++n) {
        fs::path name = WithSuffix(path, n == 0 ? suffix : suffix + "." + std::to_string(n));
        if (!Exists(name) && !Exists(WithSuffix(name, "-wal"))) return name;
    }
    return std::nullopt;
}

// Builds a store holding `values` at `fresh` (leftovers of an earlier attempt removed first); SQLite's code,
// with `message` said on failure, when the file is then removed.
int WriteFresh(const fs::path& fresh, const std::map<std::string, PrefsStore::Value>& values,
               std::string& message) {
    std::error_code ec;
    for (const char* leftover : {"", "-journal", "-wal", "-shm"}) fs::remove(WithSuffix(fresh, leftover), ec);
    sqlite3* db = nullptr;
    int work = 0;
    int rc = OpenHardened(fresh.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db, &work);
    sqlite3_stmt* insert = nullptr;
    if (rc == SQLITE_OK) rc = Run(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = Run(db, kCreateTable);
    if (rc == SQLITE_OK) rc = Run(db, "BEGIN");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kUpsert, -1, &insert, nullptr);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        sqlite3_bind_text(insert, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_text(insert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, *i);
        } else {
            sqlite3_bind_text(insert, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, double(std::get<float>(it->second)));
        }
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
    if (rc != SQLITE_OK) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        for (const char* leftover : {"", "-journal"}) fs::remove(WithSuffix(fresh, leftover), ec);
    }
    return rc;
}

// What a failed save means to the player, from SQLite's code.
std::string SaveFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the last save failed (another program holds the save file)";
        case SQLITE_FULL:
            return "the last save failed (the disk is full)";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "the last save failed (the save file can no longer be written)";
        default:
            return "the last save failed";
    }
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path path, Access how, std::string readOnlyReason)
    : path_(std::move(path)), readOnlyReason_(std::move(readOnlyReason)) {
    if (!path_.empty()) Open(how);
}

PrefsStore::~PrefsStore() {
    if (!dirty_.empty() && !path_.empty()) {
        LogDebug("Preferences: {} unsaved change(s) dropped on close of {}", dirty_.size(), path_.string());
    }
    // Folding the WAL into the file and emptying it leaves nothing that a later copy of the folder could
    // carry over an older file (SQLite removes it too when no other connection is open).
    if (db_ && !readOnly_) {
        work_ = 0;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    CloseDatabase();
    ReleaseLock();
}

std::optional<int> PrefsStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<float> PrefsStore::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const float* value = std::get_if<float>(&it->second)) return *value;
    return std::nullopt;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_.insert(key);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    // SQLite turns a NaN into NULL, which the table refuses: accepting one would fail every later Save().
    if (std::isnan(value)) {
        LogWarning("Preferences: refused to store NaN under '{}'", key);
        return;
    }
    values_[key] = value;
    dirty_.insert(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // Marked even when memory never had it: the file may hold a row that was skipped on load.
    dirty_.insert(key);
}

bool PrefsStore::Save() {
    if (dirty_.empty()) return true;
    if (path_.empty()) {
        dirty_.clear();
        return true;
    }
    // Said once when the store opened; every later save would only repeat it.
    if (readOnly_) return false;
    if (!db_) {
        LogError("Preferences not saved: {} is not open; {} change(s) kept in memory", path_.string(),
                 dirty_.size());
        return false;
    }
    if (!WriteDirtyKeys()) return false;
    saveFailure_.clear();
    if (onSaved_) {
        // In WAL mode the changes sit in the journal until a checkpoint; the copy the platform takes must
        // hold them in the file itself, with no journal to replay on the next start.
        if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK) {
            LogWarning("Preferences: could not fold the journal into {}: {}", path_.string(),
                       sqlite3_errmsg(db_));
        }
        onSaved_();
    }
    return true;
}

bool PrefsStore::WriteDirtyKeys() {
    auto fail = [&](const std::string& step) {
        // Read the message before ROLLBACK replaces it.
        std::string message = sqlite3_errmsg(db_);
        saveFailure_ = SaveFailure(sqlite3_extended_errcode(db_));
        work_ = 0;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        LogError("Preferences not saved to {}: {} failed ({}); {} change(s) kept for the next save",
                 path_.string(), step, message, dirty_.size());
        return false;
    };

    work_ = 0;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it != values_.end() ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            if (const int* i = std::get_if<int>(&it->second)) {
                sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 3, *i);
            } else {
                sqlite3_bind_text(stmt, 2, "float", 5, SQLITE_STATIC);
                sqlite3_bind_double(stmt, 3, double(std::get<float>(it->second)));
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // The key text is bound without a copy; drop it before the string can go away.
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return fail("writing '" + key + "'");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    dirty_.clear();
    return true;
}

void PrefsStore::Open(Access how) {
    inspect_ = how == Access::Inspect;
    if (how != Access::Automatic) {
        OpenReadOnly(readOnlyReason_.empty() ? "the save is opened read-only" : readOnlyReason_);
        return;
    }
    std::error_code ec;
    fs::path folder = path_.parent_path();
    if (!folder.empty() && !Exists(folder)) {
        fs::create_directories(folder, ec);
        if (ec) {
            LogError("Preferences: cannot create folder {} ({}); keeping preferences in memory only",
                     folder.string(), ec.message());
            blocked_ = "the save folder cannot be made";
            return;
        }
    }
    // SQLite writes beside the file (its journal, the WAL and its index), so the folder must take new
    // files, not only the file itself. Opened for writing anyway, SQLite would fail on the first read of a
    // WAL store and the player's profile would be taken for a new one.
    if (!MayWrite(folder.empty() ? fs::path(".") : folder, W_OK | X_OK)) {
        OpenReadOnly("the save folder is read-only");
        return;
    }
    // Only a regular file can be a store. Anything else at the name (a folder, a FIFO, a device, a link,
    // dangling or not) is never opened or followed: it is moved aside as it is, like a damaged file.
    const Entry entry = EntryAt(path_);
    if (entry == Entry::Regular && !MayWrite(path_, R_OK | W_OK)) {
        OpenReadOnly("the save file is read-only");
        return;
    }

    // The game removes its lock file as it closes, so one already there was left by a game of this save
    // that was ended (killed: on a phone, the usual way it ends): its WAL is the game's own saves, which
    // SQLite rolls in with nothing lost, and nothing is worth telling the player.
    const bool endedHere = EntryAt(WithSuffix(path_, kLockSuffix)) == Entry::Regular;
    if (TakeLock() == LockResult::HeldElsewhere) {
        OpenReadOnly("another game has this save open", true);
        return;
    }
    if (entry == Entry::Other) {
        if (!MoveDamagedFileAside("it is not a regular file")) {
            blocked_ = "the save file is damaged and cannot be moved aside";
            return;
        }
        recovered_ = true;
        notice_ = kReplacedNotice;
    }
    // SQLite writes its journal, WAL and WAL index through whatever is at their names: a link there would
    // lead its writes anywhere, a FIFO would hold the start. Such a thing is moved aside and SQLite makes
    // its own.
    for (const char* side : kSideSuffixes) {
        const fs::path name = WithSuffix(path_, side);
        if (EntryAt(name) == Entry::Other && !MoveAside(name, kCorruptSuffix)) {
            blocked_ = "the save file cannot be opened";
            return;
        }
    }
    if (!KeepBeforeRollIn(endedHere)) {
        // Read without replaying, so the file stays as it is until its WAL can be kept.
        OpenReadOnly("the save's journal cannot be copied aside");
        return;
    }

    std::string problem;
    OpenResult result = TryOpen(problem);
    if (result == OpenResult::Foreign) {
        if (!RewriteClean(problem)) {
            CloseDatabase();
            LogError("Preferences: {} {}; its values are kept in memory only", path_.string(), problem);
            blocked_ = "the save file holds more than the game's data and cannot be cleaned";
            return;
        }
        result = TryOpen(problem);
    }
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        if (!MoveDamagedFileAside(problem)) {
            blocked_ = "the save file is damaged and cannot be moved aside";
            return;
        }
        recovered_ = true;
        notice_ = kReplacedNotice;
        result = TryOpen(problem);
    }
    if (result != OpenResult::Ready) {
        CloseDatabase();
        LogError("Preferences: cannot use {} ({}); keeping preferences in memory only", path_.string(),
                 problem);
        blocked_ = "the save file cannot be opened";
    }
}

PrefsStore::OpenResult PrefsStore::ReadRows(std::string& problem) {
    auto failure = [&](int rc, const std::string& step, bool schemaStep = false) {
        problem = step + " failed: " + sqlite3_errmsg(db_);
        bool damaged = IsDamage(rc) || (schemaStep && IsForeignSchema(rc));
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    };
    work_ = 0;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return failure(rc, "reading the prefs table", true);
    std::map<std::string, Value> loaded;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        int type = sqlite3_column_type(select, 2);
        if (key && kind && std::strcmp(kind, "int") == 0 && type == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= INT_MIN && value <= INT_MAX) {
                loaded[key] = int(value);
                continue;
            }
        } else if (key && kind && std::strcmp(kind, "float") == 0 && type == SQLITE_FLOAT) {
            double value = sqlite3_column_double(select, 2);
            // Narrowing a finite double beyond the float range is undefined, so such a row is foreign.
            if (std::isinf(value) || std::fabs(value) <= double(FLT_MAX)) {
                loaded[key] = float(value);
                continue;
            }
        }
        ++skipped;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failure(rc, "reading the prefs table");
    if (skipped > 0) {
        LogWarning("Preferences: ignored {} row(s) in {} whose value does not fit its kind", skipped,
                   path_.string());
    }
    values_ = std::move(loaded);
    return OpenResult::Ready;
}

void PrefsStore::OpenReadOnly(const std::string& reason, bool inUse) {
    readOnly_ = true;
    blocked_ = reason;
    if (EntryAt(path_) == Entry::Other) {
        // Reading a FIFO would wait for ever, a link could lead anywhere: nothing there is read.
        loadProblem_ = "it is not a regular file";
        if (!inspect_) {
            LogError(
                "Preferences: {} is not a regular file; it stays where it is ({}), and progress made now "
                "is kept in memory only",
                path_.string(), reason);
        }
        return;
    }
    if (!Exists(path_)) {
        if (!inspect_) {
            LogWarning(
                "Preferences: {} cannot be written ({}) and holds no save yet; progress made now is kept in "
                "memory only",
                path_.string(), reason);
        }
        loadProblem_ = "there is no such file";
        return;
    }
    const bool wal = Exists(WithSuffix(path_, "-wal"));
    const bool shm = Exists(WithSuffix(path_, "-shm"));
    std::string problem;
    OpenResult result = OpenResult::Failed;
    if (wal && !shm) {
        // SQLite reads a WAL only through its index (-shm), which it would create beside the file, and
        // cannot in a folder it may not write: the file and its WAL are read from a private copy.
        std::string folder = (fs::temp_directory_path() / "starboard-prefs-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            problem = std::string("cannot make a folder to read a copy in: ") + std::strerror(errno);
        } else {
            const fs::path copy = fs::path(folder) / "prefs.sqlite3";
            int err = CopyDurably(path_, copy);
            if (err == 0) err = CopyDurably(WithSuffix(path_, "-wal"), WithSuffix(copy, "-wal"));
            if (err != 0) {
                problem = std::string("cannot copy it to read it: ") + std::strerror(err);
            } else if (problem = HeaderProblem(copy); !problem.empty()) {
                result = OpenResult::Damaged;
            } else {
                int rc = OpenHardened("file:" + UriPath(copy) + "?mode=ro",
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db_, &work_);
                if (rc != SQLITE_OK) {
                    problem = std::string("open failed: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
                } else {
                    result = ReadOnlyLoad(problem);
                }
            }
            CloseDatabase();
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } else if (problem = HeaderProblem(path_); !problem.empty()) {
        result = OpenResult::Damaged;
    } else {
        // With no WAL beside the file its bytes are the whole store and nobody is writing it, so SQLite may
        // read it as immutable: no lock and no WAL index, which it could not create in such a folder. A
        // WAL beside it holds the latest saves and must be read, so then it is a plain read-only open, as
        // it is while another game has the file open.
        const std::string uri =
            "file:" + UriPath(fs::absolute(path_)) + "?mode=ro" + (wal || shm || inUse ? "" : "&immutable=1");
        int rc = OpenHardened(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db_, &work_);
        if (rc != SQLITE_OK) {
            problem = std::string("open failed: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        } else {
            result = ReadOnlyLoad(problem);
        }
    }
    // Nothing is written later, so the file is not held open.
    CloseDatabase();
    if (inspect_) {
        if (result != OpenResult::Ready) {
            values_.clear();
            loadProblem_ = problem.empty() ? "it cannot be read" : problem;
        }
        LogDebug("Preferences: read {} for inspection ({})", path_.string(),
                 loadProblem_.empty() ? "readable" : loadProblem_);
        return;
    }
    if (result == OpenResult::Ready) {
        LogWarning("Preferences: {} opened read-only ({}); progress made now will not be saved",
                   path_.string(), reason);
        return;
    }
    values_.clear();
    loadProblem_ = problem.empty() ? "it cannot be read" : problem;
    if (result == OpenResult::Damaged) {
        LogError(
            "Preferences: {} is not a readable store ({}); it stays where it is ({}), and progress made "
            "now is kept in memory only",
            path_.string(), problem, reason);
    } else {
        LogError("Preferences: cannot read {} ({}; {}); progress made now is kept in memory only",
                 path_.string(), problem, reason);
    }
}

PrefsStore::OpenResult PrefsStore::ReadOnlyLoad(std::string& problem) {
    std::string check;
    work_ = 0;
    Run(db_, "PRAGMA ignore_check_constraints=ON");
    int rc = Run(db_, kIntegrityCheck, &check);
    if (rc != SQLITE_OK) problem = std::string("integrity_check failed: ") + sqlite3_errmsg(db_);
    Run(db_, "PRAGMA ignore_check_constraints=OFF");
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    if (check != "ok") {
        problem = "integrity_check reports: " + OneLine(check);
        return OpenResult::Damaged;
    }
    // Whatever else the file holds, only our table is read, and reading it runs nothing.
    return ReadRows(problem);
}

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& problem) {
    auto failure = [&](int rc, const std::string& step, bool schemaStep = false) {
        problem = step + " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        bool damaged = IsDamage(rc) || (schemaStep && IsForeignSchema(rc));
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    };

    if (problem = HeaderProblem(path_); !problem.empty()) return OpenResult::Damaged;
    // Never through a link: what is at the name was looked at before, and SQLite would make its journal
    // beside the link's target.
    int rc = OpenHardened(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                          &db_, &work_);
    if (rc != SQLITE_OK) {
        failure(rc, "open");
        CloseDatabase();
        return OpenResult::Failed;
    }

    // Everything up to the journal switch only reads (or creates the table in a file that lacks it), so a
    // file found unusable is moved aside with the bytes it had. Opening reads nothing; integrity_check is
    // the first look at the header, so a file of foreign bytes shows up there.
    // Rows breaking the kind CHECK are a foreign writer's doing and are skipped when loading; with checks
    // ignored, integrity_check reports only damage to the file itself.
    if ((rc = Run(db_, "PRAGMA ignore_check_constraints=ON")) != SQLITE_OK) return failure(rc, "pragma");
    std::string check;
    work_ = 0;
    // A plain error here is a file SQLite cannot read at all (a collation or a format it does not know).
    if ((rc = Run(db_, kIntegrityCheck, &check)) != SQLITE_OK) return failure(rc, "integrity_check", true);
    if ((rc = Run(db_, "PRAGMA ignore_check_constraints=OFF")) != SQLITE_OK) return failure(rc, "pragma");
    if (check != "ok") {
        problem = "integrity_check reports: " + OneLine(check);
        return OpenResult::Damaged;
    }

    // A file this game wrote holds its table and the table's key index, nothing else. Anything more
    // (triggers, views, other tables or indexes, other columns or constraints) is read for its values
    // and never used.
    sqlite3_stmt* schema = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, kSelectSchema, -1, &schema, nullptr)) != SQLITE_OK) {
        return failure(rc, "reading the schema");
    }
    int objects = 0;
    std::string foreign;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        ++objects;
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(schema, column);
            return value ? std::optional<std::string>(reinterpret_cast<const char*>(value)) : std::nullopt;
        };
        const std::string type = text(0).value_or(""), name = text(1).value_or("");
        const std::optional<std::string> sql = text(2);
        const bool ours = (type == "table" && name == "prefs" && sql == kTableSql) ||
                          (type == "index" && name == kKeyIndex && !sql);
        if (!ours) foreign += (foreign.empty() ? "" : ", ") + type + " '" + name + "'";
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return failure(rc, "reading the schema");

    if (objects == 0 && (rc = Run(db_, kCreateTable)) != SQLITE_OK) {
        return failure(rc, "creating the prefs table", true);
    }
    if (OpenResult rows = ReadRows(problem); rows != OpenResult::Ready) return rows;
    if (!foreign.empty()) {
        problem = "holds more than the game's own table (" + OneLine(foreign) + ")";
        return OpenResult::Foreign;
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kUpsert, &upsert_}, {kDelete, &delete_}};
    for (const auto& [sql, stmt] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) return failure(rc, "preparing the prefs statements", true);
    }

    std::string mode;
    if ((rc = Run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(rc, "journal_mode");
    if (mode != "wal") {
        LogWarning("Preferences: {} runs in journal mode '{}' instead of WAL", path_.string(), mode);
    }
    if ((rc = Run(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failure(rc, "synchronous");
    return OpenResult::Ready;
}

bool PrefsStore::RewriteClean(const std::string& problem) {
    // Closing folds the WAL into the file (page copies only: nothing in the file runs), so the kept copy
    // is the whole original.
    CloseDatabase();
    std::error_code ec;
    for (const char* side : {"-wal", "-journal"}) {
        if (fs::file_size(WithSuffix(path_, side), ec) > 0 && !ec) {
            LogError("Preferences: {} is still in use by another program and cannot be cleaned",
                     path_.string());
            return false;
        }
    }
    const std::optional<fs::path> kept = FreeName(path_, kUntrustedSuffix);
    if (!kept) {
        LogError("Preferences: every {} name beside {} is taken", kUntrustedSuffix, path_.string());
        return false;
    }

    // The clean store is built beside the file and renamed over it, so the path holds either the original
    // or the clean store at every moment.
    const fs::path fresh = WithSuffix(path_, kRewriteSuffix);
    std::string message;
    int rc = WriteFresh(fresh, values_, message);

    int err = 0;
    if (rc == SQLITE_OK) err = CopyDurably(path_, *kept);
    if (rc == SQLITE_OK && err == 0 && std::rename(fresh.c_str(), path_.c_str()) != 0) {
        err = errno;
        fs::remove(*kept, ec);
    }
    if (rc != SQLITE_OK || err != 0) {
        for (const char* leftover : {"", "-journal"}) fs::remove(WithSuffix(fresh, leftover), ec);
        LogError("Preferences: cannot rewrite {} clean ({})", path_.string(),
                 rc != SQLITE_OK ? message : std::string(std::strerror(err)));
        return false;
    }
    SyncFolder(path_.parent_path());
    LogWarning("Preferences: {} {}; kept it as {} and rewrote it with its {} value(s)", path_.string(),
               problem, kept->string(), values_.size());
    return true;
}

bool PrefsStore::WriteStore(const fs::path& file, const std::map<std::string, Value>& values,
                            std::string& problem) {
    const fs::path fresh = WithSuffix(file, kRewriteSuffix);
    std::string message;
    if (WriteFresh(fresh, values, message) != SQLITE_OK) {
        problem = message;
        return false;
    }
    // Files SQLite kept beside the old one belong to it; a journal left there would be replayed into the
    // new store.
    std::error_code ec;
    for (const char* side : kSideSuffixes) fs::remove(WithSuffix(file, side), ec);
    if (std::rename(fresh.c_str(), file.c_str()) != 0) {
        problem = std::strerror(errno);
        fs::remove(fresh, ec);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

bool PrefsStore::KeepBeforeRollIn(bool endedHere) {
    const fs::path wal = WithSuffix(path_, "-wal");
    const fs::path journal = WithSuffix(path_, "-journal");
    // A WAL or a hot journal is rolled into whatever file sits beside it, whether or not it was written for
    // that file (a backup restored over an old folder, a journal from another profile's interrupted write);
    // one SQLite would not replay is left to SQLite.
    const bool keepWal = WalHoldsACommit(wal);
    const bool keepJournal = JournalIsHot(journal);
    if (!keepWal && !keepJournal) return true;
    if (!MakeRoomForUnreplayed()) return false;
    const fs::path kept = UnreplayedName(path_, 0);
    std::vector<std::pair<fs::path, fs::path>> copies;
    if (Exists(path_)) copies.emplace_back(path_, kept);
    if (keepWal) copies.emplace_back(wal, WithSuffix(kept, "-wal"));
    if (keepJournal) copies.emplace_back(journal, WithSuffix(kept, "-journal"));
    std::error_code ec;
    std::string names;
    for (const auto& [from, to] : copies) {
        if (int err = CopyDurably(from, to); err != 0) {
            for (const auto& [unused, made] : copies) fs::remove(made, ec);
            LogError("Preferences: cannot copy {} aside before it is rolled in ({})", from.string(),
                     std::strerror(err));
            return false;
        }
        names += (names.empty() ? "" : ", ") + to.string();
    }
    SyncFolder(path_.parent_path());
    LogWarning("Preferences: {} had {} beside it; kept {} before SQLite rolls it in", path_.string(),
               keepWal && keepJournal ? "a WAL and a journal"
               : keepWal              ? "a WAL of committed saves"
                                      : "the journal of an interrupted write",
               names);
    // A journal is never the game's own (it saves through its WAL), and a WAL with no game of this save
    // ended here came from elsewhere (a folder copied or restored over this one).
    if (keepJournal || !endedHere) notice_ = kRecoveredNotice;
    return true;
}

bool PrefsStore::MakeRoomForUnreplayed() {
    // The oldest kept copy goes, the others move one number up, and ".unreplayed" is free for the new one.
    // Copies beyond the newest few (an earlier version of the game kept one for every start after a kill,
    // under ever higher numbers) go too.
    std::error_code ec;
    const std::string prefix = UnreplayedName(path_, 0).filename().string() + ".";
    std::vector<fs::path> stale;
    for (const auto& item :
         fs::directory_iterator(path_.parent_path().empty() ? "." : path_.parent_path(), ec)) {
        const std::string name = item.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::size_t digits = prefix.size();
        while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
        if (digits == prefix.size() || digits - prefix.size() > 9) continue;
        const std::string rest = name.substr(digits);
        const bool side = rest.empty() || rest == "-wal" || rest == "-journal" || rest == "-shm";
        if (side && std::stoi(name.substr(prefix.size(), digits - prefix.size())) >= kKeptUnreplayed - 1) {
            stale.push_back(item.path());
        }
    }
    for (const fs::path& name : stale) fs::remove(name, ec);
    for (int n = kKeptUnreplayed - 2; n >= 0; --n) {
        for (const char* side : {"", "-wal", "-journal", "-shm"}) {
            const fs::path from = WithSuffix(UnreplayedName(path_, n), side);
            if (EntryAt(from) == Entry::Missing) continue;
            if (std::rename(from.c_str(), WithSuffix(UnreplayedName(path_, n + 1), side).c_str()) != 0) {
                LogError("Preferences: cannot make room beside {} for a copy of it ({})", path_.string(),
                         std::strerror(errno));
                return false;
            }
        }
    }
    return true;
}

PrefsStore::LockResult PrefsStore::TakeLock() {
    const fs::path lock = WithSuffix(path_, kLockSuffix);
    // The holder removes the lock file as it closes, so a lock taken on a file that is no longer at the
    // name guards nothing: take the one that is there now. Only a regular file of one name, as the game
    // makes it, can be the lock; anything else there (a folder, a link, a second name of another file)
    // would leave the guard off, so it is moved aside and a fresh lock made.
    int err = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (EntryAt(lock) == Entry::Other && !MoveAside(lock, kCorruptSuffix)) break;
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            err = errno;
            // Replaced by something else since it was looked at: look again.
            if (err == ELOOP || err == EISDIR || err == ENXIO) continue;
            break;
        }
        struct stat held = {};
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink != 1) {
            close(fd);
            if (!MoveAside(lock, kCorruptSuffix)) break;
            continue;
        }
        // flock is the kernel's: it goes with the process, however that ends.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            err = errno;
            close(fd);
            if (err == EWOULDBLOCK) return LockResult::HeldElsewhere;
            break;
        }
        struct stat named = {};
        if (lstat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            lockFd_ = fd;
            return LockResult::Taken;
        }
        close(fd);
    }
    LogWarning("Preferences: cannot lock {} ({}); another game could write the same save", lock.string(),
               err != 0 ? std::strerror(err) : "it keeps being replaced");
    return LockResult::Unavailable;
}

bool PrefsStore::MoveAside(const fs::path& from, const std::string& suffix) {
    for (int n = 0; n < 10000; ++n) {
        const fs::path to = WithSuffix(from, n == 0 ? suffix : suffix + "." + std::to_string(n));
        const int err = MoveWithoutReplacing(from, to);
        if (err == EEXIST) continue;
        if (err != 0 && err != ENOENT) {
            LogError("Preferences: cannot move {} aside ({})", from.string(), std::strerror(err));
            return false;
        }
        if (err == 0)
            LogWarning("Preferences: {} was not made by the game; moved it to {}", from.string(),
                       to.string());
        return true;
    }
    LogError("Preferences: every {} name beside {} is taken", suffix, from.string());
    return false;
}

void PrefsStore::ReleaseLock() {
    if (lockFd_ < 0) return;
    // Removed while still held, so nobody can take a lock on a name that is about to go.
    unlink(WithSuffix(path_, kLockSuffix).c_str());
    close(lockFd_);
    lockFd_ = -1;
}

bool PrefsStore::MoveDamagedFileAside(const std::string& problem) {
    for (int n = 0; n < 10000; ++n) {
        fs::path target = WithSuffix(path_, n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n));
        bool taken = false;
        for (const char* side : kSideSuffixes) taken = taken || Exists(WithSuffix(target, side));
        if (taken) continue;

        int err = MoveWithoutReplacing(path_, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            LogError(
                "Preferences: {} is not a readable store ({}) but could not be moved to {} ({}); "
                "keeping preferences in memory only",
                path_.string(), problem, target.string(), std::strerror(err));
            return false;
        }
        for (const char* side : kSideSuffixes) {
            fs::path from = WithSuffix(path_, side);
            if (!Exists(from)) continue;
            fs::path to = WithSuffix(target, side);
            if (int sideErr = MoveWithoutReplacing(from, to); sideErr != 0) {
                LogError(
                    "Preferences: moved damaged {} to {} but could not move {} to {} ({}); keeping "
                    "preferences in memory only",
                    path_.string(), target.string(), from.string(), to.string(), std::strerror(sideErr));
                return false;
            }
        }
        LogWarning(
            "Preferences: {} is not a readable store ({}); moved it to {} and starting with empty "
            "preferences",
            path_.string(), problem, target.string());
        return true;
    }
    LogError(
        "Preferences: {} is not a readable store ({}) and every .corrupt name is taken; keeping "
        "preferences in memory only",
        path_.string(), problem);
    return false;
}

void PrefsStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = nullptr;
    delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
