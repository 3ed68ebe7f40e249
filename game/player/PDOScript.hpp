#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

#include "game/player/WeaponType.hpp"

namespace game {

// The player profile: the world and level being played, what is open, the money, the six upgrade lines,
// the two weapon slots and the lifetime statistics. It lives on the scene object "PDO", which survives
// scene loads and also carries the level catalogue (LevelsDOScript). Every screen and the battle find it
// by that name and read and write its fields directly; the main menu reloads it from the preferences
// store each time it starts, and the screens ask it to save itself after every change that matters.
class PDOScript : public engine::Component {
public:
    // The top level of every upgrade line. A shop row shows nine indicators, so levels above 8 look like
    // 8, but they still count (a repair tile heals 2 per cent from level 10 on). Level 1000 lies far past
    // what any player's earnings buy (its shield level alone costs 50 million), and below it every price
    // and every sum on a level stays within the int range.
    static constexpr int kMaxUpgradeLevel = 1000;
    // What a stored hull strength is held to: a tenth of a new player's hull to ten times it. Outside it
    // the battle's sums stop making sense (a hull of 1e30 absorbs every hit unchanged, one of 1e-30 is
    // gone at the first).
    static constexpr float kLowestMaxHealth = 10.0f;
    static constexpr float kHighestMaxHealth = 1000.0f;

    // World being played, counted from 1.
    int CURRENT_WORLD = 1;
    // Level index being played or preselected, counted from 0 across all worlds. A new player starts on
    // index 1, which is still locked; the level selection shows it as such.
    int CURRENT_LEVEL = 1;
    // Every level index below this value may be played.
    int UNLOCKED_LEVELS = 1;
    // Weapon IDs 0 to UNLOCKED_WEAPONS - 1 may be put in a slot.
    int UNLOCKED_WEAPONS = 2;
    // Weapon ID and target choice (0 random, 1 most powerful, 2 weakest) of each weapon slot.
    int SLOT_1 = 0;
    int SLOT_1_TARGET = 0;
    int SLOT_2 = 0;
    int SLOT_2_TARGET = 0;
    int MONEY = 0;
    // Stored and loaded only; no screen raises it.
    int HEALTH_UPGRADE_LEVEL = 0;
    // Base hull strength; the battle adds the shield upgrade on top.
    float MAX_HEALTH = 100.0f;
    // The laser upgrade line (stored as "LaserUpgradeLevel").
    int WEAPON_UPGRADE_LEVEL = 0;
    int REPAIR_TILE_UPGRADE_LEVEL = 0;
    int SPECIAL_TILE_UPGRADE_LEVEL = 0;
    int SHIELD_UPGRADE_LEVEL = 0;
    int INCOME_UPGRADE_LEVEL = 0;

    // Lifetime statistics: enemies destroyed, money earned and seconds the game has run.
    int enemiesNeutralized = 0;
    int totalMoneyCollected = 0;
    int totalTimeSpentInGame = 0;
    // Derived from the statistics by UpdateExperience; never stored.
    int experience = 0;
    // The next whole second of game time at which totalTimeSpentInGame grows; never stored.
    int nextCount = 0;

    // Starts the time-in-game counter.
    void Start() override;
    // Counts one second of time in game whenever game time has passed nextCount.
    void Update() override;

    // Reads the profile from the preferences store; a missing key leaves its field as it is, and a stored
    // value outside what the game can write (a damaged or foreign save) is held to its range, with one log
    // line for each. Called by the main menu every time it starts.
    void LoadData();
    // Writes the profile to the preferences store and flushes it to disk. Called after every purchase,
    // loadout change, victory and defeat.
    // False when the store could not write it (the changes then wait for the next save).
    bool SaveData();

    // The key an exported profile carries, holding the export's format number: a store without it is not
    // a profile this game exported, and one with a higher number comes from a newer game.
    static constexpr const char* kExportMarker = "StarboardProfileExport";
    static constexpr int kExportFormat = 1;

    // Writes the profile as it stands to `file` as a store of its own (the save's own format: the
    // profile's keys and the export marker), replacing what is there. False, with `problem` said, when the
    // file cannot be written. Called by the statistics screen's EXPORT and before an import.
    bool ExportTo(const std::filesystem::path& file, std::string& problem) const;

    // Replaces the profile with the one exported to `file`: read through a read-only store, which runs
    // nothing the file brings, and every value held to its range as LoadData holds it; a key the file
    // lacks takes a new player's value. The profile as it stood is written to `backup` first. Refused,
    // with `problem` said and nothing changed, when the file is not a readable store, is not an export
    // of ours or the backup cannot be written; otherwise the imported profile is saved. Called by the
    // statistics screen's IMPORT.
    bool ImportFrom(const std::filesystem::path& file, const std::filesystem::path& backup,
                    std::string& problem);

    // The profile in a few words for the log: levels open, money, enemies destroyed, seconds in game.
    std::string Summary() const;

    // The weapon a slot's weapon ID stands for: 0 missile, 1 plasma beam, 2 orange beam, 3 turret, any
    // other ID the missile.
    static WeaponType GetWeaponTypeByID(int weaponTypeId);
    // The money paid for winning the level with that index, given the levels open right now: the newest
    // open level pays most, the two below it less, older levels a token amount.
    int CalculateRewarForLevel(int levelId) const;
    // Opens the next level once the battle has moved CURRENT_LEVEL past the level just won.
    void CheckAndUnlock();
    // Recomputes experience from the open levels, the enemies destroyed and the money collected.
    void UpdateExperience();
    // Money earned in battle: MONEY and totalMoneyCollected each grow by `amount`, pinned at the int limit.
    void EarnMoney(int64_t amount);
    // One enemy destroyed: enemiesNeutralized grows by one, pinned at the int limit.
    void CountNeutralizedEnemy();

    // value + amount, pinned to the int range. Loading holds every stored value to its range, but the
    // counters keep growing from there and the fields are public, so every sum and product that starts
    // from a profile value goes through here instead of overflowing; for ordinary values it is the plain
    // sum.
    static int SaturatingAdd(int value, int64_t amount);
    // A wide result pinned to the int range.
    static int Saturate(int64_t value);

    // The scene object "PDO", made when there is none: the stored profile (defaults only where nothing is
    // stored), the level catalogue and the saver that keeps the profile when the game is left, kept alive
    // across scene loads, with a launch --level applied. Every
    // screen that may open first goes through here, so none saves a default profile over the player's
    // progress. `creator` names the screen in the log line "creating PDO in {creator}".
    static engine::GameObject* FindOrCreatePDO(std::string_view creator);
};

}  // namespace game
