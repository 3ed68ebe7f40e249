#pragma once

// Reads a preference file with SQLite itself, beside the game's own store, so a test sees what really
// reached the disk.

#include <filesystem>
#include <optional>
#include <string>

#include <sqlite3.h>

namespace testing_support {

// The integer stored under `key` in the file's prefs table; none when the file, the key or an integer
// under it is missing.
inline std::optional<int> StoredInt(const std::filesystem::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace testing_support
