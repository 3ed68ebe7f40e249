// A whole battle of level 10 (the world's boss), played by the autoplayer headless from the first frame
// to the win popup: the cost of a frame of the real battle scene, mean and 99th percentile.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/render/null/NullRenderer.hpp"

#include "game/main_game/TheGame.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far more than a battle needs; a run that gets here has not been won.
constexpr int kFrameLimit = 200000;

void BM_AutoplayedBossBattle(benchmark::State& state) {
    std::vector<double> frameMicros;
    double gameSeconds = 0.0, wallSeconds = 0.0;
    uint32_t seed = 1;
    for (auto _ : state) {
        engine::EngineOptions options;
        options.seed = seed++;
        options.settings = {{"level", "10"}, {"autoplay", "1"}};
        engine::Engine engine(options);
        engine.SetRenderer(std::make_unique<engine::NullRenderer>());
        engine.SetAds(engine::MakeAds("local"));
        content::RegisterAll(engine);
        content::OpenFirstScene(engine, "gamescene");
        auto* camera = engine::GameObject::Find("Main Camera");
        auto* game = camera ? camera->GetComponent<game::TheGame>() : nullptr;
        const auto started = std::chrono::steady_clock::now();
        int frames = 0;
        while (game && !(game->roundWon() && game->WinCanvas && game->WinCanvas->activeSelf()) &&
               frames < kFrameLimit) {
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        gameSeconds += frames * kFrame;
        if (frames >= kFrameLimit) state.SkipWithError("the battle was not won");
    }
    if (frameMicros.empty()) return;
    double sum = 0.0;
    for (double f : frameMicros) sum += f;
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = double(frameMicros.size()) / double(state.iterations());
    state.counters["mean_us"] = sum / double(frameMicros.size());
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, size_t(0.99 * double(sorted.size())))];
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_AutoplayedBossBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
