#include "game/player/PDOScript.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/prefs/PrefsStore.hpp"

#include "game/Names.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/ProfileSaver.hpp"

namespace game {

namespace {

constexpr int kLevelCount = LevelsDOScript::kLevelCount;
constexpr int kLevelsPerWorld = LevelsDOScript::kLevelsPerWorld;
// Weapon IDs 0 to 3 each stand for a weapon of their own; target choices are 0 to 2.
constexpr int kWeaponIds = 4;
constexpr int kTargetChoices = 3;
constexpr int kIntMax = std::numeric_limits<int>::max();

// One entry of the stored profile: its key, the field it holds and the range a value read back is held
// to. A damaged or foreign save may hold anything, and the battle and the screens compute with these
// values unchecked (a shield level of -20 gives a hull below 0, a negative laser level heals enemies), so
// every value is held to what the game itself can write, here and nowhere else.
struct PersistedField {
    const char* key;
    std::variant<int PDOScript::*, float PDOScript::*> field;
    double lowest;
    double highest;
};

// The stored profile, in the order it is loaded and saved. The keys are what players' devices already
// hold, so they never change.
const std::array<PersistedField, 19> kPersistedFields{{
    // Winning the last level moves the current level one past it and opens one more.
    {"UnlockedLevels", &PDOScript::UNLOCKED_LEVELS, 1, kLevelCount + 1},
    {"UnlockedWeapons", &PDOScript::UNLOCKED_WEAPONS, 2, kWeaponIds},
    {"CurrentWorld", &PDOScript::CURRENT_WORLD, 1, LevelsDOScript::kWorldCount},
    {"CurrentLevel", &PDOScript::CURRENT_LEVEL, 0, kLevelCount},
    {"HealthUpgradeLevel", &PDOScript::HEALTH_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"LaserUpgradeLevel", &PDOScript::WEAPON_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"ShieldUpgradeLevel", &PDOScript::SHIELD_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"IncomeUpgradeLevel", &PDOScript::INCOME_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"RepairTileUpgradeLevel", &PDOScript::REPAIR_TILE_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"SpecialTileUpgradeLevel", &PDOScript::SPECIAL_TILE_UPGRADE_LEVEL, 0, PDOScript::kMaxUpgradeLevel},
    {"MaxHealth", &PDOScript::MAX_HEALTH, PDOScript::kLowestMaxHealth, PDOScript::kHighestMaxHealth},
    {"Slot1", &PDOScript::SLOT_1, 0, kWeaponIds - 1},
    {"Slot2", &PDOScript::SLOT_2, 0, kWeaponIds - 1},
    {"Slot1Target", &PDOScript::SLOT_1_TARGET, 0, kTargetChoices - 1},
    {"Slot2Target", &PDOScript::SLOT_2_TARGET, 0, kTargetChoices - 1},
    {"Money", &PDOScript::MONEY, 0, kIntMax},
    {"enemiesNeutralized", &PDOScript::enemiesNeutralized, 0, kIntMax},
    {"totalMoneyCollected", &PDOScript::totalMoneyCollected, 0, kIntMax},
    {"totalTimeSpentInGame", &PDOScript::totalTimeSpentInGame, 0, kIntMax},
}};

// The current value is the default, so a key that is missing leaves the field alone.
void Load(const engine::PrefsStore& from, const PersistedField& entry, int& value) {
    const int stored = from.GetInt(entry.key).value_or(value);
    value = int(std::clamp(double(stored), entry.lowest, entry.highest));
    if (value != stored) {
        engine::Log("The stored {} {} is outside {} to {}; reading {}", entry.key, stored, entry.lowest,
                    entry.highest, value);
    }
}
// The one float of the profile is the hull strength, which the battle divides and scales by: a stored
// value that is not a finite number above 0 would give a ship that cannot be hurt or is dead on arrival,
// so it reads as absent; a hull out of its range is held to it.
void Load(const engine::PrefsStore& from, const PersistedField& entry, float& value) {
    const float stored = from.GetFloat(entry.key).value_or(value);
    if (!std::isfinite(stored) || stored <= 0.0f) {
        engine::Log("Ignoring the stored {} {}: not a hull strength above 0; keeping {}", entry.key, stored,
                    value);
        return;
    }
    value = float(std::clamp(double(stored), entry.lowest, entry.highest));
    if (value != stored) {
        engine::Log("The stored {} {} is outside {} to {}; reading {}", entry.key, stored, entry.lowest,
                    entry.highest, value);
    }
}
void Store(const char* key, int value) { engine::PlayerPrefs::SetInt(key, value); }
void Store(const char* key, float value) { engine::PlayerPrefs::SetFloat(key, value); }

constexpr int kNewestLevelRewardFactor = 10;
constexpr int kRecentLevelRewardFactor = 3;
constexpr int kOldLevelReward = 1;
// The newest open level and the two below it pay by their level number; older ones pay the token reward.
constexpr int kRecentLevelSpan = 4;
constexpr float kMoneyPerExperience = 10.0f;

// The launch setting "level" (a level number 1 to 30, checked by the command line), if any.
std::optional<int> LaunchLevel() {
    const auto& settings = engine::Engine::Current().options().settings;
    auto it = settings.find("level");
    if (it == settings.end()) return std::nullopt;
    try {
        int number = std::stoi(it->second);
        if (number >= 1 && number <= kLevelCount) return number;
    } catch (const std::exception&) {
    }
    engine::LogWarning("Ignoring the launch level \"{}\": not a level number from 1 to {}", it->second,
                       kLevelCount);
    return std::nullopt;
}

}  // namespace

void PDOScript::Start() { nextCount = 1; }

void PDOScript::Update() {
    // Counts at most one second per frame, so a long stall adds a single second.
    const float now = engine::Time::time();
    if (now > float(nextCount)) {
        nextCount = int(now + 1.0f);
        totalTimeSpentInGame = SaturatingAdd(totalTimeSpentInGame, 1);
    }
}

void PDOScript::LoadData() {
    // The main menu reloads on every visit, while the counter has kept running since the last save. The
    // counter only ever grows, so the seconds counted here win over an older stored value.
    const int countedSeconds = totalTimeSpentInGame;
    const engine::PrefsStore& store = engine::Engine::Current().prefs();
    for (const PersistedField& entry : kPersistedFields) {
        std::visit([&](auto field) { Load(store, entry, this->*field); }, entry.field);
    }
    totalTimeSpentInGame = std::max(totalTimeSpentInGame, countedSeconds);
    UpdateExperience();
}

bool PDOScript::SaveData() {
    for (const PersistedField& entry : kPersistedFields) {
        std::visit([&](auto field) { Store(entry.key, this->*field); }, entry.field);
    }
    // The store logs a failed write itself and keeps the changes for the next save.
    const bool saved = engine::PlayerPrefs::Save();
    UpdateExperience();
    return saved;
}

bool PDOScript::ExportTo(const std::filesystem::path& file, std::string& problem) const {
    std::map<std::string, engine::PrefsStore::Value> values{{kExportMarker, kExportFormat}};
    for (const PersistedField& entry : kPersistedFields) {
        std::visit([&](auto field) { values[entry.key] = this->*field; }, entry.field);
    }
    if (file.empty()) {
        problem = "there is nowhere to write it";
        return false;
    }
    if (!engine::PrefsStore::WriteStore(file, values, problem)) {
        engine::LogWarning("The profile could not be written to {}: {}", file.string(), problem);
        return false;
    }
    engine::Log("Profile written to {} ({})", file.string(), Summary());
    return true;
}

bool PDOScript::ImportFrom(const std::filesystem::path& file, const std::filesystem::path& backup,
                           std::string& problem) {
    const engine::PrefsStore imported(file, engine::PrefsStore::Access::Inspect);
    if (!imported.loadProblem().empty()) {
        problem = "it is damaged or not a save file";
        engine::LogWarning("Import refused: {} ({})", file.string(), imported.loadProblem());
        return false;
    }
    const std::optional<int> format = imported.GetInt(kExportMarker);
    if (!format || *format < 1) {
        problem = "it is not a Starboard profile";
        engine::LogWarning("Import refused: {} has no {}", file.string(), kExportMarker);
        return false;
    }
    if (*format > kExportFormat) {
        problem = "it comes from a newer version of the game";
        engine::LogWarning("Import refused: {} has format {}", file.string(), *format);
        return false;
    }
    if (std::string why; !ExportTo(backup, why)) {
        problem = "the current profile could not be backed up first";
        return false;
    }
    const std::string before = Summary();
    // The file is the whole profile: what it lacks is a new player's, not what this one had.
    const PDOScript newPlayer;
    for (const PersistedField& entry : kPersistedFields) {
        std::visit(
            [&](auto field) {
                this->*field = newPlayer.*field;
                Load(imported, entry, this->*field);
            },
            entry.field);
    }
    engine::Log("Profile imported from {} ({}); the one before ({}) kept as {}", file.string(), Summary(),
                before, backup.string());
    SaveData();
    return true;
}

std::string PDOScript::Summary() const {
    return fmt::format("{} levels open, {} money, {} enemies destroyed, {} seconds in game", UNLOCKED_LEVELS,
                       MONEY, enemiesNeutralized, totalTimeSpentInGame);
}

WeaponType PDOScript::GetWeaponTypeByID(int weaponTypeId) {
    switch (weaponTypeId) {
        case 1:
            return WeaponType::PLASMA_BEAM;
        case 2:
            return WeaponType::ORANGE_BEAM;
        case 3:
            return WeaponType::TURRET;
        default:
            return WeaponType::MISSILE;
    }
}

int PDOScript::CalculateRewarForLevel(int levelId) const {
    const int64_t levelNumber = int64_t(levelId) + 1;
    if (levelNumber >= UNLOCKED_LEVELS) return Saturate(levelNumber * kNewestLevelRewardFactor);
    if (int64_t(UNLOCKED_LEVELS) - levelId < kRecentLevelSpan) {
        return Saturate(levelNumber * kRecentLevelRewardFactor);
    }
    return kOldLevelReward;
}

void PDOScript::CheckAndUnlock() {
    if (CURRENT_LEVEL >= UNLOCKED_LEVELS) UNLOCKED_LEVELS = SaturatingAdd(CURRENT_LEVEL, 1);
}

void PDOScript::EarnMoney(int64_t amount) {
    MONEY = SaturatingAdd(MONEY, amount);
    totalMoneyCollected = SaturatingAdd(totalMoneyCollected, amount);
}

void PDOScript::CountNeutralizedEnemy() { enemiesNeutralized = SaturatingAdd(enemiesNeutralized, 1); }

int PDOScript::SaturatingAdd(int value, int64_t amount) {
    // An int64 amount beyond twice the int range cannot come from ints; clamping it first keeps the sum
    // itself from overflowing.
    constexpr int64_t kWide = int64_t(std::numeric_limits<int>::max()) * 4;
    return Saturate(int64_t(value) + std::clamp<int64_t>(amount, -kWide, kWide));
}

int PDOScript::Saturate(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PDOScript::UpdateExperience() {
    const auto moneyPart = int64_t(std::floor(float(totalMoneyCollected) / kMoneyPerExperience));
    experience = Saturate(int64_t(UNLOCKED_LEVELS) * (int64_t(enemiesNeutralized) + moneyPart));
}

engine::GameObject* PDOScript::FindOrCreatePDO(std::string_view creator) {
    if (engine::GameObject* existing = engine::GameObject::Find(names::kPDO)) return existing;
    engine::Log("creating PDO in {}", creator);
    engine::GameObject* pdo = engine::GameObject::Create(names::kPDO);
    auto* profile = pdo->AddComponent<PDOScript>();
    pdo->AddComponent<LevelsDOScript>();
    pdo->AddComponent<ProfileSaver>();
    pdo->DontDestroyOnLoad();
    profile->LoadData();
    if (std::optional<int> number = LaunchLevel()) {
        profile->CURRENT_LEVEL = *number - 1;
        profile->CURRENT_WORLD = (*number - 1) / kLevelsPerWorld + 1;
    }
    return pdo;
}

}  // namespace game
