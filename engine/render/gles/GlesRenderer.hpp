#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/DrawGroup.hpp"

namespace engine {

// The window's renderer, on OpenGL ES 3.0: a forward renderer. For each camera in turn (render-texture
// cameras first, then by depth) it clears, draws the starfield when asked, the opaque sub-meshes sorted
// by material and mesh, then everything transparent back to front (transparent and additive sub-meshes,
// lines, particles, world-space canvases). Screen-space canvases go on top at the end. Meshes, textures
// and render targets are uploaded on first use and again when their version changes.
// Needs a current GLES 3.0 context for its whole life, or one made again: a context can be lost (a
// browser takes the GPU away from a page in the background) and the renderer then makes everything
// again in the one that comes back, the same way on every platform (ContextLost, ContextRestored).
class GlesRenderer : public RenderBackend {
public:
    // What a frame cost: its draws, the GL calls the renderer made for them by kind, the triangles, and
    // an estimate of the pixels shaded (each draw's screen-space bounding rectangle, clipped to its
    // viewport, summed: overdraw counts, depth rejection does not). The sky's own calls inside the
    // starfield are not broken down: it counts as one draw, over its whole viewport when it draws the
    // backdrop and as no pixels when it only adds the nearer stars over a copied one.
    // The draws, triangles and pixels are also counted by draw group; the groups add up to the totals.
    struct GroupStats {
        int64_t drawCalls = 0;
        int64_t triangles = 0;
        int64_t shadedPixelsEstimate = 0;
    };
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
        int64_t flushes = 0;  // a frame handed to the rasteriser in parts
        int64_t shadedPixelsEstimate = 0;
        std::array<GroupStats, kDrawGroupCount> groups{};

        const GroupStats& group(DrawGroup g) const { return groups[size_t(g)]; }
        // The GL calls counted above, draws and clears included.
        int64_t glCalls() const {
            return drawCalls + uniformSets + vertexArrayBinds + blendChanges + programSwitches +
                   textureBinds + clears + flushes;
        }
        Stats& operator+=(const Stats& frame);
    };

    // Compiles the shaders and makes the starfield; nullptr with `error` set when that fails.
    static std::unique_ptr<GlesRenderer> Create(std::string* error);
    ~GlesRenderer() override;

    void Render(Engine& engine) override;

    // The context has gone, and every GL object in it: the renderer lets go of its programs, buffers,
    // textures and framebuffers without deleting them, and draws nothing until ContextRestored.
    void ContextLost();
    // A context is current again (the lost one given back, or a new one): the renderer compiles its
    // programs and makes the sky again now, and uploads every mesh, texture, text and picture again as
    // it is next drawn, so the next frame looks as the last one before the loss. False with `error` set
    // when the programs cannot be made; the renderer then still draws nothing.
    bool ContextRestored(std::string* error);
    // Whether it is waiting for a context (lost and not restored).
    bool contextLost() const { return !impl_; }
    // How many times ContextRestored has made everything again.
    int contextsRestored() const { return contextsRestored_; }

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
    int contextsRestored_ = 0;
};

}  // namespace engine
