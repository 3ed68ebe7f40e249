#include "engine/render/RenderSettings.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// Kept among the engine's resources, so every engine (and every test) has its own.
constexpr const char* kResourcePath = "engine/RenderSettings";

}  // namespace

RenderSettings& RenderSettings::Of(Engine& engine) {
    auto settings = engine.resources().Find<RenderSettings>(kResourcePath);
    if (!settings) {
        settings = std::make_shared<RenderSettings>();
        engine.resources().Add(kResourcePath, settings);
    }
    return *settings;
}

RenderSettings& RenderSettings::Current() { return Of(Engine::Current()); }

}  // namespace engine
