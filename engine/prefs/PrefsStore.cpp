#include "engine/prefs/PrefsStore.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float')), value NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Long enough to ride out a second process (a save tool, the sqlite3 shell) holding the write lock for a
// moment, short enough that a stuck lock only delays one Save() before it reports failure.
constexpr int kBusyTimeoutMs = 1000;

// SQLite files that belong to a database and must travel with it when it is moved aside. A stray journal
// left next to a fresh file would be replayed into it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Only these mean the bytes on disk are not a usable database; anything else (busy, I/O, permissions) is a
// problem with the moment or the machine, and moving the file aside for it would lose a good store.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
    constexpr std::size_t kMaxLength = 200;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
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

// Renames from -> to, failing with EEXIST instead of replacing an existing file: a moved-aside store must
// never clobber an earlier one, even if another process creates the name in between.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot rename atomically without replacing; a hard link refuses existing names too.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Whether this process (its effective ids, as the kernel will judge the writes) has that access.
bool MayWrite(const fs::path& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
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

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path path, Access how) : path_(std::move(path)) {
    if (!path_.empty()) Open(how);
}

PrefsStore::~PrefsStore() {
    if (!dirty_.empty() && !path_.empty()) {
        LogDebug("Preferences: {} unsaved change(s) dropped on close of {}", dirty_.size(), path_.string());
    }
    CloseDatabase();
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
    return WriteDirtyKeys();
}

bool PrefsStore::WriteDirtyKeys() {
    auto fail = [&](const std::string& step) {
        // Read the message before ROLLBACK replaces it.
        std::string message = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        LogError("Preferences not saved to {}: {} failed ({}); {} change(s) kept for the next save",
                 path_.string(), step, message, dirty_.size());
        return false;
    };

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
    if (how == Access::ReadOnly) {
        OpenReadOnly("the save is opened read-only");
        return;
    }
    std::error_code ec;
    fs::path folder = path_.parent_path();
    if (!folder.empty() && !Exists(folder)) {
        fs::create_directories(folder, ec);
        if (ec) {
            LogError("Preferences: cannot create folder {} ({}); keeping preferences in memory only",
                     folder.string(), ec.message());
            blocked_ = "the save folder cannot be created";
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
    if (Exists(path_) && !MayWrite(path_, R_OK | W_OK)) {
        OpenReadOnly("the save file is read-only");
        return;
    }

    std::string problem;
    OpenResult result = TryOpen(problem);
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        if (!MoveDamagedFileAside(problem)) {
            blocked_ = "the save file is damaged and cannot be moved aside";
            return;
        }
        recovered_ = true;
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

void PrefsStore::OpenReadOnly(const std::string& reason) {
    readOnly_ = true;
    blocked_ = reason;
    if (!Exists(path_)) {
        LogWarning(
            "Preferences: {} cannot be written ({}) and holds no save yet; progress made now is kept in "
            "memory only",
            path_.string(), reason);
        return;
    }
    // With no WAL beside the file its bytes are the whole store and nobody can be writing it, so SQLite may
    // read it as immutable: no lock and no WAL index, which it could not create in such a folder. A WAL
    // left beside it holds the latest saves and must be read, so then it is a plain read-only open.
    const bool sideFiles = Exists(WithSuffix(path_, "-wal")) || Exists(WithSuffix(path_, "-shm"));
    const std::string uri =
        "file:" + UriPath(fs::absolute(path_)) + "?mode=ro" + (sideFiles ? "" : "&immutable=1");
    std::string problem;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    OpenResult result = OpenResult::Failed;
    if (rc != SQLITE_OK) {
        problem = std::string("open failed: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        std::string check;
        Run(db_, "PRAGMA ignore_check_constraints=ON");
        rc = Run(db_, kIntegrityCheck, &check);
        if (rc != SQLITE_OK) problem = std::string("integrity_check failed: ") + sqlite3_errmsg(db_);
        Run(db_, "PRAGMA ignore_check_constraints=OFF");
        if (rc != SQLITE_OK) {
            result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
        } else if (check != "ok") {
            problem = "integrity_check reports: " + OneLine(check);
            result = OpenResult::Damaged;
        } else {
            result = ReadRows(problem);
        }
    }
    // Nothing is written later, so the file is not held open.
    CloseDatabase();
    if (result == OpenResult::Ready) {
        LogWarning("Preferences: {} opened read-only ({}); progress made now will not be saved",
                   path_.string(), reason);
        return;
    }
    values_.clear();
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

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& problem) {
    auto failure = [&](int rc, const std::string& step, bool schemaStep = false) {
        problem = step + " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        bool damaged = IsDamage(rc) || (schemaStep && IsForeignSchema(rc));
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        failure(rc, "open");
        CloseDatabase();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Everything up to the journal switch only reads (or creates the table in a file that lacks it), so a
    // file found unusable is moved aside with the bytes it had. Opening reads nothing; integrity_check is
    // the first look at the header, so a file of foreign bytes shows up there.
    // Rows breaking the kind CHECK are a foreign writer's doing and are skipped when loading; with checks
    // ignored, integrity_check reports only damage to the file itself.
    if ((rc = Run(db_, "PRAGMA ignore_check_constraints=ON")) != SQLITE_OK) return failure(rc, "pragma");
    std::string check;
    if ((rc = Run(db_, kIntegrityCheck, &check)) != SQLITE_OK) return failure(rc, "integrity_check");
    if ((rc = Run(db_, "PRAGMA ignore_check_constraints=OFF")) != SQLITE_OK) return failure(rc, "pragma");
    if (check != "ok") {
        problem = "integrity_check reports: " + OneLine(check);
        return OpenResult::Damaged;
    }
    if ((rc = Run(db_, kCreateTable)) != SQLITE_OK) return failure(rc, "creating the prefs table", true);

    // A prefs table whose columns or key constraint differ cannot hold our rows; preparing the writing
    // statements finds that before anything is written or trusted.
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

    return ReadRows(problem);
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
