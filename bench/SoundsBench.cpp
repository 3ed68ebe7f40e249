#include <benchmark/benchmark.h>

#include "content/sounds/GameSounds.hpp"

// Every clip and both music loops, as the game synthesises them at start-up.
static void BM_MakeGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        content::GameSounds sounds = content::MakeGameSounds();
        benchmark::DoNotOptimize(sounds);
    }
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);
