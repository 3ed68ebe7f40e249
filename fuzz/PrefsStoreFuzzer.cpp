// libFuzzer target: the bytes of a profile database, opened as the game opens the player's save.
// Whatever the file holds, opening it, reading every key and saving must neither crash nor lose a value
// the save reported as written.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace fs = std::filesystem;

namespace {

// The keys of the player's profile, read whether or not the file holds them.
constexpr const char* kProfileKeys[] = {"UnlockedLevels",
                                        "UnlockedWeapons",
                                        "CurrentWorld",
                                        "CurrentLevel",
                                        "HealthUpgradeLevel",
                                        "LaserUpgradeLevel",
                                        "ShieldUpgradeLevel",
                                        "IncomeUpgradeLevel",
                                        "RepairTileUpgradeLevel",
                                        "SpecialTileUpgradeLevel",
                                        "MaxHealth",
                                        "Slot1",
                                        "Slot2",
                                        "Slot1Target",
                                        "Slot2Target",
                                        "Money",
                                        "enemiesNeutralized",
                                        "totalMoneyCollected",
                                        "totalTimeSpentInGame"};

// A folder of the fuzzer's own for the file and its side files, removed at exit.
class Folder {
public:
    Folder() {
        // TMPDIR when given (scripts/fuzz gives one it removes at the end, as a job stopped at the time
        // limit leaves its folder behind), else memory where the system has such a folder: every save
        // waits for its fsync, which on a disk caps the fuzzer at a few dozen inputs a second.
        std::error_code ec;
        const char* given = std::getenv("TMPDIR");
        const fs::path base = given && *given                    ? fs::path(given)
                              : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                                 : fs::temp_directory_path();
        std::string pattern = (base / "starboard-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Empties the folder for the next input.
    void Clear() const {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(path_, ignored))
            fs::remove_all(entry.path(), ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// The keys in the file, as SQLite reads them (none when it is no database the store kept).
std::vector<std::string> KeysInFile(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs LIMIT 1000", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(select, 0);
                if (key) keys.emplace_back(reinterpret_cast<const char*>(key));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

void ReadEveryKey(const engine::PrefsStore& store, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const auto asInt = store.GetInt(key);
        const auto asFloat = store.GetFloat(key);
        // A key holds one kind or none.
        if (asInt && asFloat) std::abort();
        if (store.HasKey(key) != (asInt || asFloat)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store's own account of each file, when a crash is being looked into.
    engine::SetLogLevel(std::getenv("STARBOARD_FUZZ_LOG") ? "debug" : "off");
    TheFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Folder& folder = TheFolder();
    folder.Clear();
    const fs::path file = folder.path() / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    bool saved = false;
    {
        engine::PrefsStore store(file);
        std::vector<std::string> keys = KeysInFile(file);
        keys.insert(keys.end(), std::begin(kProfileKeys), std::end(kProfileKeys));
        ReadEveryKey(store, keys);
        store.SetInt("Money", 12345);
        store.SetFloat("MaxHealth", 2.5f);
        store.DeleteKey("Slot2");
        // And one key the file had, unless it is one just set.
        if (!keys.empty() && keys.front() != "Money" && keys.front() != "MaxHealth")
            store.DeleteKey(keys.front());
        saved = store.Save();
        ReadEveryKey(store, keys);
    }
    // What a successful save wrote is what the next start reads.
    engine::PrefsStore again(file);
    if (saved &&
        (again.GetInt("Money") != 12345 || again.GetFloat("MaxHealth") != 2.5f || again.HasKey("Slot2"))) {
        std::fprintf(stderr, "Saved, but the file then reads Money %d, MaxHealth %g, Slot2 %s\n",
                     again.GetInt("Money").value_or(-1), double(again.GetFloat("MaxHealth").value_or(-1.0f)),
                     again.HasKey("Slot2") ? "present" : "absent");
        std::abort();
    }
    return 0;
}
