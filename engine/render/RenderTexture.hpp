#pragma once

#include <cstdint>

namespace engine {

// A picture a camera draws into, shown in the UI (pictures of 3D models in menus). The renderer keeps the
// GPU side; headless it is only a size.
class RenderTexture {
public:
    RenderTexture(int width, int height) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // Identifies the texture to the renderer.
    uint64_t id() const { return id_; }

private:
    static inline uint64_t nextId_ = 1;
    int width_;
    int height_;
    uint64_t id_ = nextId_++;
};

}  // namespace engine
