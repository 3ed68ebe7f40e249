#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

// The window's renderer, on OpenGL ES 3.0: a forward renderer. For each camera in turn (render-texture
// cameras first, then by depth) it clears, draws the starfield when asked, the opaque sub-meshes sorted
// by material and mesh, then everything transparent back to front (transparent and additive sub-meshes,
// lines, particles, world-space canvases). Screen-space canvases go on top at the end. Meshes, textures
// and render targets are uploaded on first use and again when their version changes.
// Needs a current GLES 3.0 context for its whole life.
class GlesRenderer : public RenderBackend {
public:
    // What the last frame cost.
    struct Stats {
        int drawCalls = 0;
        int meshUploads = 0;
        int textureUploads = 0;
    };

    // Compiles the shaders and makes the starfield; nullptr with `error` set when that fails.
    static std::unique_ptr<GlesRenderer> Create(std::string* error);
    ~GlesRenderer() override;

    void Render(Engine& engine) override;

    // The window's picture as drawn so far (before the swap): RGBA8, the top row first.
    static std::vector<uint8_t> ReadScreen(int width, int height);

    const Stats& lastStats() const { return stats_; }

private:
    GlesRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace engine
