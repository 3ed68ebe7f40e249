#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store: integers and floats under string keys, kept in memory and written to an SQLite
// file on Save(). Set... changes memory only; Save() writes every changed key in one transaction and
// returns once it is durable (WAL journal, synchronous=FULL). A value stored with the other kind reads as
// absent. A file that is not a readable store is renamed with a ".corrupt" suffix (never deleted), the
// fact is logged, and a fresh store begins at the path. An empty path keeps the store in memory only.
// The file is data and nothing in it runs: triggers and views never fire, and every statement has a work
// limit. A store holding anything beyond its own table has its values read and is rewritten clean, the
// original kept beside it with an ".untrusted" suffix. A value or key over the length cap, a schema
// format SQLite does not know, and anything at the name that is not a regular file (a folder, a FIFO, a
// device, a link of any kind, never followed) are moved aside like a damaged file, and a fresh store made.
// A WAL beside the file that holds a commit (the game killed, as a phone ends it every day, or a backup
// restored over an old folder) or a hot rollback journal (another profile's interrupted write) is rolled
// in by SQLite whatever file it was written for, so the file and it are first copied aside, as
// ".unreplayed" with "-wal" or "-journal" added. TakeNotice() tells the player once of a journal, of a
// WAL that no game of this file left (a killed game leaves its lock file, and its WAL is only its own
// saves), and of a file replaced by a fresh store. Only the newest
// three copies are kept (".unreplayed" the newest, then ".unreplayed.1" and ".unreplayed.2"); a WAL of
// its header alone or of uncommitted frames, and an emptied journal, are left to SQLite without a copy.
// A clean close leaves no WAL.
// One game at a time writes a file: the store holds an advisory lock (a ".lock" file beside it) for as
// long as it is open, and a second store opening the file while that lock is held reads it read-only. A
// ".lock" that is not a regular file of one name (a folder, a link) is moved aside and a fresh one made.
// A file in a folder (or a file itself) that this process cannot write is opened read-only: its values
// load, nothing is ever written, moved or created there, and Save() reports failure; a damaged one stays
// where it is. savingBlocked() tells the game why this session's changes cannot be kept, and also why the
// last Save() failed, until one succeeds.
// The engine owns one; game code reaches it through the PlayerPrefs facade.
class PrefsStore {
public:
    using Value = std::variant<int, float>;

    // How the file is opened: for writing when the process may write it (and read-only otherwise), or
    // read-only whatever the permissions say (a run that must not touch the player's save, and tests).
    // Inspect: read-only, for a file that is not the save (an import); what is wrong with it is the
    // caller's to tell (loadProblem), so the store says nothing of it.
    enum class Access { Automatic, ReadOnly, Inspect };

    // `readOnlyReason` is what savingBlocked() says of a store opened with Access::ReadOnly ("the save is
    // opened read-only" when empty): the platform's reason, such as another tab of a browser holding it.
    explicit PrefsStore(std::filesystem::path path = {}, Access how = Access::Automatic,
                        std::string readOnlyReason = {});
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
    // Called after every Save() that wrote to the file, once the file holds the changes: where the file
    // system is only a copy of the real storage (a browser's), the platform copies it out then.
    void SetOnSaved(std::function<void()> onSaved) { onSaved_ = std::move(onSaved); }

    // The file in use (empty when in memory only).
    const std::filesystem::path& path() const { return path_; }
    // Whether Save() writes the file: false for a store in memory, opened read-only, or left without its
    // file by a failure.
    bool writable() const { return db_ != nullptr && !readOnly_; }
    // Whether the file was opened read-only (or would have been, had it existed and been readable).
    bool readOnly() const { return readOnly_; }
    // Why a store that was given a file cannot keep this session's changes, in a few words for the player
    // ("the save folder is read-only", "the last save failed (the disk is full)"); empty when it can, and
    // for a store meant to live in memory. A failed Save() sets it until a later Save() succeeds.
    const std::string& savingBlocked() const { return blocked_.empty() ? saveFailure_ : blocked_; }
    // Whether the file was unreadable at start and was moved aside.
    bool recoveredFromCorruption() const { return recovered_; }
    // What the player should be told once about how the file was found at start (recovered from an
    // interrupted write, say), in a few words; empty when nothing. Taking it empties it.
    std::string TakeNotice() { return std::exchange(notice_, {}); }

    // Why a store opened read-only holds none of its file's values (no such file, not a store, damaged);
    // empty when they loaded. Read by whoever opens a file that is not the save (an import).
    const std::string& loadProblem() const { return loadProblem_; }

    // Writes `values` as a store of their own at `file`, replacing what is there: built beside it and
    // renamed over it, flushed to disk, in a plain rollback journal so the one file is the whole store (it
    // travels alone: an export, a backup). False, with `problem` said and `file` untouched, on failure.
    static bool WriteStore(const std::filesystem::path& file, const std::map<std::string, Value>& values,
                           std::string& problem);

private:
    // How far opening the file got.
    // How far opening the file got; Foreign: its values are loaded but it holds more than our table.
    enum class OpenResult { Ready, Damaged, Foreign, Failed };
    // Whether this store holds the file's lock.
    enum class LockResult { Taken, HeldElsewhere, Unavailable };

    void Open(Access how);
    OpenResult TryOpen(std::string& problem);
    // Opens the file with SQLite's read-only URI and loads it; `reason` is what stops writing.
    void OpenReadOnly(const std::string& reason, bool inUse = false);
    // Reads a store from an open read-only connection (db_) into values_.
    OpenResult ReadOnlyLoad(std::string& problem);
    LockResult TakeLock();
    void ReleaseLock();
    // Copies the file, with a WAL holding a commit or a hot journal beside it, aside as the newest
    // ".unreplayed" copy before SQLite rolls them into the file, and sets the notice unless it is a WAL a
    // game of this file left as it was ended (`endedHere`).
    bool KeepBeforeRollIn(bool endedHere);
    // Frees ".unreplayed" for a new copy, keeping the newest others up to the bound.
    bool MakeRoomForUnreplayed();
    // Renames `from` (whatever it is, a link included, never followed) to the first free `from`+suffix,
    // `from`+suffix.1, ...; true when it is gone from its name.
    bool MoveAside(const std::filesystem::path& from, const std::string& suffix);
    // Replaces a file holding more than our table with a fresh one holding values_, keeping the original.
    bool RewriteClean(const std::string& problem);
    // Loads every row of an open database into values_.
    OpenResult ReadRows(std::string& problem);
    bool MoveDamagedFileAside(const std::string& problem);
    void CloseDatabase();
    bool WriteDirtyKeys();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    int lockFd_ = -1;
    // VM steps (in units of the progress handler's interval) the current statement has used.
    int work_ = 0;
    std::map<std::string, Value> values_;
    // Keys whose memory state differs from the file: present in values_ means write, absent means delete.
    std::set<std::string> dirty_;
    bool recovered_ = false;
    bool readOnly_ = false;
    std::string blocked_;
    std::string saveFailure_;
    std::string readOnlyReason_;
    std::string loadProblem_;
    std::string notice_;
    bool inspect_ = false;
    std::function<void()> onSaved_;
};

}  // namespace engine
