#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// An RGBA8 picture in memory (straight alpha, row 0 at the top), made in code or by the text renderer.
// The renderer uploads it on first use and again after MarkChanged().
class Texture2D {
public:
    Texture2D(int width, int height)
        : width_(width), height_(height), pixels(size_t(width * height) * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool linearFilter = true;
    bool repeat = false;  // wrap (for scrolling offsets) instead of clamping at the edges

    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

private:
    static inline uint64_t nextId_ = 1;
    int width_;
    int height_;
    uint64_t version_ = 1;
    uint64_t id_ = nextId_++;

public:
    std::vector<uint8_t> pixels;
};

}  // namespace engine
