#pragma once

#include <string>

namespace engine {

// Static access to the current engine's preference store. Getters return the default when the key is
// absent or holds the other kind; setters change memory until Save().
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Writes every changed key in one transaction; false when the write failed (changes stay pending).
    static bool Save();
    // Whether Save() reaches a file: false for a store in memory and for a file that cannot be written.
    static bool CanSave();
    // Why this session's progress cannot be kept ("the save folder is read-only", or why the last save
    // failed until one succeeds); empty when it can, and when the store was meant to live in memory (a
    // test, a demo battle).
    // The device's own problem keeping the saves (a browser's storage refusing the copy) comes second.
    static std::string SavingBlocked();
    // What the player should hear once about the save as it was found at start ("the save was recovered
    // from an interrupted write"); empty when there is nothing to say, and after the first call.
    static std::string TakeSaveNotice();
};

}  // namespace engine
