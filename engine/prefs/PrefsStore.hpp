#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store: integers and floats under string keys, kept in memory and written to an SQLite
// file on Save(). Set... changes memory only; Save() writes every changed key in one transaction and
// returns once it is durable (WAL journal, synchronous=FULL). A value stored with the other kind reads as
// absent. A file that is not a readable store is renamed with a ".corrupt" suffix (never deleted), the
// fact is logged, and a fresh store begins at the path. An empty path keeps the store in memory only.
// The engine owns one; game code reaches it through the PlayerPrefs facade.
class PrefsStore {
public:
    explicit PrefsStore(std::filesystem::path path = {});
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The integer under key, or none when absent or stored as a float.
    std::optional<int> GetInt(const std::string& key) const;
    // The float under key, or none when absent or stored as an integer.
    std::optional<float> GetFloat(const std::string& key) const;
    // Whether key holds a value of either kind.
    bool HasKey(const std::string& key) const;

    // Stores an integer under key (in memory until the next Save()).
    void SetInt(const std::string& key, int value);
    // Stores a float under key (in memory until the next Save()); a NaN is refused and logged.
    void SetFloat(const std::string& key, float value);
    // Forgets a key; the deletion reaches the file with the next Save().
    void DeleteKey(const std::string& key);

    // Writes the changed keys in one transaction. False (and logged) when the write failed; the changes
    // then stay pending for the next Save().
    bool Save();

    // The file in use (empty when in memory only).
    const std::filesystem::path& path() const { return path_; }
    // Whether the file was unreadable at start and was moved aside.
    bool recoveredFromCorruption() const { return recovered_; }

private:
    using Value = std::variant<int, float>;

    // How far opening the file got.
    enum class OpenResult { Ready, Damaged, Failed };

    void Open();
    OpenResult TryOpen(std::string& problem);
    bool MoveDamagedFileAside(const std::string& problem);
    void CloseDatabase();
    bool WriteDirtyKeys();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value> values_;
    // Keys whose memory state differs from the file: present in values_ means write, absent means delete.
    std::set<std::string> dirty_;
    bool recovered_ = false;
};

}  // namespace engine
