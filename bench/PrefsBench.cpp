#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/prefs/PrefsStore.hpp"

namespace {

namespace fs = std::filesystem;

// The keys a finished level writes, about as many as the game changes between two saves.
const std::array<const char*, 19> kKeys = {
    "Money",  "Level", "Score",  "Stars",  "Lives", "Energy",  "Shields",  "Torpedoes", "Fuel",   "Crew",
    "Sector", "Wins",  "Losses", "Streak", "Bombs", "Credits", "Boosters", "MusicOn",   "SoundOn"};
constexpr std::size_t kFloatEvery = 4;

// Save() waits for the disk, so the figure is wall time per Save of 19 changed keys.
void BM_PrefsSave19Keys(benchmark::State& state) {
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("starboard-prefs-bench-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(random()));
    fs::create_directories(dir);
    {
        engine::PrefsStore store(dir / "prefs.sqlite3");
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                if (i % kFloatEvery == kFloatEvery - 1) {
                    store.SetFloat(kKeys[i], float(round) * 0.5f);
                } else {
                    store.SetInt(kKeys[i], round + int(i));
                }
            }
            if (!store.Save()) {
                state.SkipWithError("Save failed");
                break;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSave19Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
