// Starboard's balance run: the autoplayer plays the campaign from a new profile, level after level, with a
// simple shop between battles, and one CSV row tells what every battle came to.
//
//     starboard_balance --seed 1 --levels 1-30 --csv out.csv [--money 0] [--profile file]
//                       [--max-tries 50] [--max-seconds 1200] [--continues 0] [--break-hull S]
//
// Each battle runs in a fresh engine on the real battle scene, as `starboard --headless --scene gamescene
// --level N --autoplay --ads off --prefs FILE` would run it, and ends when the win is in (the game has
// saved the reward) or the game-over screen shows. By default there are no rewarded advertisements, so a
// defeat is a lost try: the money earned on the way stays, and the level is played again. A life still
// going after --max-seconds of game time counts as lost ("cut" in the log); a level not won in --max-tries
// tries is left, and the run goes on with the next level as a menu that opened it would.
//
// --continues N plays with rewarded advertisements instead (`--ads local`, the desktop's own service): on
// the game-over screen the autoplayer presses "WATCH AD & CONTINUE", the advertisement counts down its
// seconds of game time and rewards the rebirth, and the battle goes on with a full hull, a new board and
// the enemy fleet as it stood. Up to N continues a battle; a defeat after the Nth (or with no advertisement
// ready) ends the try lost.
//
// --break-hull S breaks the hull once, S seconds of game time into every battle, as the game's "q"
// development key does, so a check can have a battle lost without waiting for the enemies.
//
// The shop policy, before every battle: the next level needs damage and hull, so buy one level of laser or
// shield, whichever is cheaper (laser on a tie), at the shop's own prices, and again while the money
// reaches. Income, repair and special tiles and the weapons are never bought; the slots keep the missile.
// --money gives the new profile some money to start with (none by default).
//
// CSV columns, one row per try:
//     seed, level, try, won (1 or 0), money_before (what the profile held when it came to the shop before
//     this try), upgrades_bought (levels bought in that shop step), battle_seconds (game time, the
//     advertisements and rebirths included), laser_level and shield_level (after that shop step, as the
//     battle was fought), continues (rewarded continues taken in the battle)

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/render/null/NullRenderer.hpp"

#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/UpgradeType.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kLevelCount = 30;
constexpr const char* kCsvHeader =
    "seed,level,try,won,money_before,upgrades_bought,battle_seconds,laser_level,shield_level,continues";

struct Settings {
    uint32_t seed = 1;
    int firstLevel = 1;
    int lastLevel = kLevelCount;
    int maxTries = 50;
    double maxSeconds = 1200.0;
    // Rewarded continues a battle may take; none means no advertisements.
    int continues = 0;
    // When set, the hull is broken once, this many seconds into every battle.
    std::optional<double> breakHullAt;
    // What the new profile starts with.
    int money = 0;
    fs::path csv;
    // The profile the run plays; a new one is made beside the CSV unless named.
    fs::path profile;
};

// An upgrade line the shop policy buys: its shop line and the profile key holding its level (as
// game/player/PDOScript stores it).
struct NeededLine {
    game::UpgradeType type;
    const char* key;
};
// In the order a tie is broken.
constexpr std::array<NeededLine, 2> kNeededLines{{
    {game::UpgradeType::LASER, "LaserUpgradeLevel"},
    {game::UpgradeType::SHIELD, "ShieldUpgradeLevel"},
}};
constexpr const char* kMoneyKey = "Money";

// What one shop step saw and did.
struct ShopVisit {
    int money = 0;
    int bought = 0;
    int laserLevel = 0;
    int shieldLevel = 0;
};

// The shop step before a battle, on the profile file: buys the cheaper next level of the needed lines while
// the money reaches, paying and raising the level as the shop's buy button does (its prices, its top
// level), and saves the profile. The store is closed again before the battle opens the file.
ShopVisit Shop(const fs::path& profile) {
    engine::PrefsStore store(profile);
    ShopVisit visit;
    visit.money = store.GetInt(kMoneyKey).value_or(0);
    std::array<int, kNeededLines.size()> levels{};
    for (size_t i = 0; i < kNeededLines.size(); ++i)
        levels[i] = store.GetInt(kNeededLines[i].key).value_or(0);
    int money = visit.money;
    for (;;) {
        std::optional<size_t> cheapest;
        int cheapestPrice = 0;
        for (size_t i = 0; i < kNeededLines.size(); ++i) {
            if (levels[i] >= game::PDOScript::kMaxUpgradeLevel) continue;
            const int price = game::UpgradeScreen::UpgradePrice(kNeededLines[i].type, levels[i]);
            if (!cheapest || price < cheapestPrice) cheapest = i, cheapestPrice = price;
        }
        if (!cheapest || money < cheapestPrice) break;
        money -= cheapestPrice;
        levels[*cheapest] += 1;
        ++visit.bought;
    }
    if (visit.bought > 0) {
        store.SetInt(kMoneyKey, money);
        for (size_t i = 0; i < kNeededLines.size(); ++i) store.SetInt(kNeededLines[i].key, levels[i]);
        store.Save();
    }
    visit.laserLevel = levels[0];
    visit.shieldLevel = levels[1];
    return visit;
}

// A seed of its own for every battle of the run, so no two tries replay the same battle.
uint32_t BattleSeed(uint32_t runSeed, int level, int tryNumber) {
    return runSeed * 1000003u + uint32_t(level) * 1009u + uint32_t(tryNumber);
}

struct Battle {
    bool won = false;
    bool cut = false;
    double seconds = 0.0;
    int continues = 0;
};

void PressKey(engine::Engine& engine, engine::KeyCode key) {
    engine.input().KeyDown(key);
    engine.Frame(kFrameTime);
    engine.input().KeyUp(key);
    engine.Frame(kFrameTime);
}

// Plays one battle of `level` on the profile file; nothing when the battle scene would not open.
std::optional<Battle> PlayBattle(const Settings& settings, int level, int tryNumber) {
    const char* ads = settings.continues > 0 ? "local" : "off";
    engine::EngineOptions options;
    options.seed = BattleSeed(settings.seed, level, tryNumber);
    options.prefsPath = settings.profile;
    options.mute = true;
    options.analytics = false;
    // --break-hull presses "q", a development key.
    options.developerKeys = settings.breakHullAt.has_value();
    options.settings["level"] = std::to_string(level);
    options.settings["autoplay"] = "1";
    options.settings["ads"] = ads;
    engine::Engine engine(options);
    engine.SetRenderer(std::make_unique<engine::NullRenderer>());
    engine.SetAds(engine::MakeAds(ads));
    content::RegisterAll(engine);
    if (!content::OpenFirstScene(engine, "gamescene")) return std::nullopt;
    engine.Frame(kFrameTime);
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    game::TheGame* game = camera ? camera->GetComponent<game::TheGame>() : nullptr;
    if (!game || !game->playerData) return std::nullopt;
    game::GameOverScript* gameOver =
        game->GameOverCanvas ? game->GameOverCanvas->GetComponent<game::GameOverScript>() : nullptr;

    Battle battle;
    const double start = engine.time();
    double lifeStart = start;
    bool hullBroken = false;
    auto gameOverShown = [&] { return game->GameOverCanvas && game->GameOverCanvas->activeInHierarchy(); };
    auto continueOffered = [&] {
        return gameOver && gameOver->RewardButton && gameOver->RewardButton->activeInHierarchy();
    };
    // A boss may still blow up after the hull broke, which turns the defeat into a win; only the
    // game-over screen, shown a few seconds later, makes it final, unless the autoplayer may take the
    // continue it offers. The rebirth hides the screen again: that is a continue taken.
    bool wasShown = false;
    for (;;) {
        const bool shown = gameOverShown();
        if (wasShown && !shown && !game->roundWon()) {
            ++battle.continues;
            lifeStart = engine.time();
        }
        wasShown = shown;
        if (game->roundWon()) break;
        if (shown && (battle.continues >= settings.continues || !continueOffered())) break;
        if (engine.time() - lifeStart >= settings.maxSeconds) {
            battle.cut = true;
            break;
        }
        if (settings.breakHullAt && !hullBroken && engine.time() - start >= *settings.breakHullAt) {
            hullBroken = true;
            PressKey(engine, engine::KeyCode::Q);
            continue;
        }
        engine.Frame(kFrameTime);
    }
    battle.won = game->roundWon();
    battle.seconds = engine.time() - start;
    return battle;
}

// "A-B" or "N" within 1 to 30.
bool ParseLevels(const std::string& text, Settings& settings) {
    const size_t dash = text.find('-');
    try {
        settings.firstLevel = std::stoi(text.substr(0, dash));
        settings.lastLevel =
            dash == std::string::npos ? settings.firstLevel : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return settings.firstLevel >= 1 && settings.firstLevel <= settings.lastLevel &&
           settings.lastLevel <= kLevelCount;
}

std::optional<Settings> ParseArguments(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        try {
            if (name == "--seed") {
                settings.seed = uint32_t(std::stoul(value));
            } else if (name == "--levels") {
                if (!ParseLevels(value, settings)) return std::nullopt;
            } else if (name == "--csv") {
                settings.csv = value;
            } else if (name == "--money") {
                settings.money = std::max(0, std::stoi(value));
            } else if (name == "--profile") {
                settings.profile = value;
            } else if (name == "--max-tries") {
                settings.maxTries = std::max(1, std::stoi(value));
            } else if (name == "--max-seconds") {
                settings.maxSeconds = std::max(1.0, std::stod(value));
            } else if (name == "--continues") {
                settings.continues = std::max(0, std::stoi(value));
            } else if (name == "--break-hull") {
                settings.breakHullAt = std::max(0.0, std::stod(value));
            } else {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (settings.csv.empty()) return std::nullopt;
    if (settings.profile.empty()) {
        settings.profile = settings.csv;
        settings.profile.replace_extension(".profile.sqlite3");
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Settings> parsed = ParseArguments(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: starboard_balance --csv FILE [--seed N] [--levels A-B] [--money N] "
                     "[--profile FILE] [--max-tries N] [--max-seconds S] [--continues N] [--break-hull S]\n");
        return 2;
    }
    const Settings& settings = *parsed;
    engine::SetLogLevel("warn");
    // A new player: nothing of an earlier run's profile carries over.
    std::error_code ignored;
    fs::remove(settings.profile, ignored);
    if (settings.money > 0) {
        engine::PrefsStore store(settings.profile);
        store.SetInt(kMoneyKey, settings.money);
        store.Save();
    }
    std::ofstream csv(settings.csv);
    if (!csv) {
        std::fprintf(stderr, "starboard_balance: cannot write %s\n", settings.csv.c_str());
        return 1;
    }
    csv << kCsvHeader << "\n";

    for (int level = settings.firstLevel; level <= settings.lastLevel; ++level) {
        for (int tryNumber = 1; tryNumber <= settings.maxTries; ++tryNumber) {
            const ShopVisit shop = Shop(settings.profile);
            const std::optional<Battle> battle = PlayBattle(settings, level, tryNumber);
            if (!battle) {
                std::fprintf(stderr, "starboard_balance: the battle of level %d did not open\n", level);
                return 1;
            }
            csv << fmt::format("{},{},{},{},{},{},{:.1f},{},{},{}\n", settings.seed, level, tryNumber,
                               int(battle->won), shop.money, shop.bought, battle->seconds, shop.laserLevel,
                               shop.shieldLevel, battle->continues);
            csv.flush();
            std::printf(
                "seed %u level %2d try %2d: %-4s %7.1f s  $%-7d bought %d, laser %d shield %d, %d "
                "continues\n",
                settings.seed, level, tryNumber,
                battle->won   ? "won"
                : battle->cut ? "cut"
                              : "lost",
                battle->seconds, shop.money, shop.bought, shop.laserLevel, shop.shieldLevel,
                battle->continues);
            std::fflush(stdout);
            if (battle->won) break;
        }
    }
    return 0;
}
