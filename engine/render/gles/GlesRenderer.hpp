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
    // What a frame cost: its draws, the GL calls the renderer made for them by kind, the triangles, and
    // an estimate of the pixels shaded (each draw's screen-space bounding rectangle, clipped to its
    // viewport, summed: overdraw counts, depth rejection does not). The sky's own calls inside the
    // starfield are not broken down: it counts as one draw over the whole window.
    struct Stats {
        int64_t drawCalls = 0;
        int64_t meshUploads = 0;
        int64_t textureUploads = 0;
        int64_t triangles = 0;
        int64_t uniformSets = 0;
        int64_t vertexArrayBinds = 0;
        int64_t blendChanges = 0;  // blending turned on or off, or its function set
        int64_t programSwitches = 0;
        int64_t textureBinds = 0;
        int64_t clears = 0;
        int64_t shadedPixelsEstimate = 0;

        // The GL calls counted above, draws and clears included.
        int64_t glCalls() const {
            return drawCalls + uniformSets + vertexArrayBinds + blendChanges + programSwitches +
                   textureBinds + clears;
        }
        Stats& operator+=(const Stats& frame);
    };

    // Compiles the shaders and makes the starfield; nullptr with `error` set when that fails.
    static std::unique_ptr<GlesRenderer> Create(std::string* error);
    ~GlesRenderer() override;

    void Render(Engine& engine) override;

    // The window's picture as drawn so far (before the swap): RGBA8, the top row first.
    static std::vector<uint8_t> ReadScreen(int width, int height);

    const Stats& lastStats() const { return stats_; }
    // Every frame's counts added up since the renderer was made, and how many frames that is.
    const Stats& totalStats() const { return total_; }
    int64_t framesRendered() const { return framesRendered_; }

private:
    GlesRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    Stats total_;
    int64_t framesRendered_ = 0;
};

}  // namespace engine
