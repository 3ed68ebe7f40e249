#pragma once

// Reads a preference file with SQLite itself, beside the game's own store, so a test sees what really
// reached the disk; and writes a stored profile for a test to start from.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/prefs/PrefsStore.hpp"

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

// A preference file holding these integers, written by the game's own store as a run of the game would
// leave it (a damaged or foreign profile is one with values the game never writes).
inline void StoreInts(const std::filesystem::path& path,
                      const std::vector<std::pair<std::string, int>>& values) {
    engine::PrefsStore store(path);
    for (const auto& [key, value] : values) store.SetInt(key, value);
    store.Save();
}

}  // namespace testing_support
