#include "content/Content.hpp"

#include "engine/core/Engine.hpp"

namespace content {

void RegisterAll(engine::Engine& engine) {
    // The start-up scene: empty until the menus exist.
    engine.RegisterScene(kStartScene, [] {});
}

}  // namespace content
