// The cost of the engine's world queries in a battle-like scene: a ray cast against the tiles' layer and
// the gathering of what a frame draws. Every object has a MeshRenderer and a BoxCollider; one in ten is on
// the tiles' layer, the rest (ships, bolts, fragments) are not. A few cameras and lights stand among them.

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderList.hpp"

namespace {

constexpr int kTileLayer = 8;
constexpr int kTileMask = 1 << kTileLayer;

// A scene of `objects` objects on a 2 m grid in the plane z = 0; every tenth is a tile.
void BuildCrowd(int objects) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    auto material = std::make_shared<engine::Material>();
    for (int i = 0; i < 3; ++i) {
        auto* camera = engine::GameObject::Create(i == 0 ? "Main Camera" : "Camera");
        auto* lens = camera->AddComponent<engine::Camera>();
        lens->depth = i;
        lens->isMain = i == 0;
        camera->transform()->localPosition = {0.0f, 0.0f, -20.0f};
    }
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    for (int i = 0; i < objects; ++i) {
        auto* go = engine::GameObject::Create(i % 10 == 0 ? "Tile" : "Thing");
        go->layer = i % 10 == 0 ? kTileLayer : 0;
        go->transform()->localPosition = {float(i % 32) * 2.0f, float(i / 32) * 2.0f, 0.0f};
        go->AddComponent<engine::MeshRenderer>(mesh, material);
        go->AddComponent<engine::BoxCollider>();
    }
}

void BM_RaycastTileLayer(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    BuildCrowd(int(state.range(0)));
    engine.RunFrames(2);
    // Straight at the first tile, as a tap on the board is.
    engine::Ray ray{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
    for (auto _ : state) {
        engine::RaycastHit hit;
        bool found = engine::Physics::Raycast(ray, hit, 100.0f, kTileMask);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastTileLayer)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RenderListGather(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    BuildCrowd(int(state.range(0)));
    engine.RunFrames(2);
    for (auto _ : state) {
        engine::RenderList list = engine::RenderList::Gather(engine);
        benchmark::DoNotOptimize(list.meshes.data());
    }
}
BENCHMARK(BM_RenderListGather)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CameraMain(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    BuildCrowd(int(state.range(0)));
    engine.RunFrames(2);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::main());
}
BENCHMARK(BM_CameraMain)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
