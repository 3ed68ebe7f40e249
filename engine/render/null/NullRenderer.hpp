#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

class Camera;

// The renderer of headless runs and tests: draws nothing, but goes through the same list of cameras and
// renderers as the window does and keeps what the last frame would have drawn, so tests can check which
// camera sees what.
class NullRenderer : public RenderBackend {
public:
    // What one camera would have drawn in the last frame.
    struct CameraFrame {
        Camera* camera = nullptr;
        int meshDraws = 0;  // sub-meshes with a material
        int lines = 0;
        int particles = 0;  // living particles
    };

    void Render(Engine& engine) override;

    int64_t framesRendered() const { return frames_; }
    // Cameras of the last frame in the order they were drawn.
    const std::vector<CameraFrame>& lastFrame() const { return lastFrame_; }
    // UI quads the last frame would have drawn.
    int lastUiQuads() const { return uiQuads_; }

private:
    int64_t frames_ = 0;
    std::vector<CameraFrame> lastFrame_;
    int uiQuads_ = 0;
};

}  // namespace engine
