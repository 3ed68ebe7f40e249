// The cost of one headless frame: 1,000 objects whose components do a small Update and FixedUpdate, and
// 100 routines that keep waiting for the next frame.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace {

class Drifter : public engine::Component {
public:
    void FixedUpdate() override { velocity += 0.01f * engine::Time::deltaTime(); }
    void Update() override {
        transform()->localPosition.x += velocity * engine::Time::deltaTime();
        if (transform()->localPosition.x > 10.0f) transform()->localPosition.x = -10.0f;
    }
    float velocity = 1.0f;
};

class Ticker : public engine::Component {
public:
    engine::Routine Tick() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    int ticks = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    const int objects = int(state.range(0));
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    for (int i = 0; i < objects; ++i) {
        engine::GameObject::Create("Drifter")->AddComponent<Drifter>();
    }
    auto* tickers = engine::GameObject::Create("Tickers");
    for (int i = 0; i < 100; ++i) {
        auto* t = tickers->AddComponent<Ticker>();
        t->StartRoutine(t->Tick());
    }
    engine.RunFrames(2);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    // Printed in seconds with an SI prefix: "25n" is 25 ns per object per frame.
    state.counters["per_object"] = benchmark::Counter(
        double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Loading a scene of 1,000 objects (a root each, half with a child) over the last one: the old scene's
// teardown and the new one's construction.
void BM_SceneLoad(benchmark::State& state) {
    const int objects = int(state.range(0));
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine.RegisterScene("crowd", [objects] {
        for (int i = 0; i < objects; ++i) {
            auto* go = engine::GameObject::Create("Drifter");
            go->AddComponent<Drifter>();
            if (i % 2 == 0) engine::GameObject::Create("Part", go->transform());
        }
    });
    for (auto _ : state) engine.LoadSceneNow("crowd");
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
