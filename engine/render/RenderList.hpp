#pragma once

#include <vector>

namespace engine {

class Camera;
class Engine;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class QuadOverlay;

// What a frame draws, gathered once from every loaded scene: enabled components on active objects.
// Both renderers start from it, so what the null renderer counts is what the window would draw.
struct RenderList {
    // Cameras in drawing order: those with a target texture first, then by increasing depth; equal
    // depths keep scene order.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> lights;
    std::vector<QuadOverlay*> overlays;

    static RenderList Gather(Engine& engine);
    // Whether a camera with `cullingMask` draws objects on `layer`.
    static bool Sees(int cullingMask, int layer) {
        return layer >= 0 && layer < 32 && (unsigned(cullingMask) >> unsigned(layer) & 1u) != 0;
    }
};

}  // namespace engine
