#pragma once

#include <cstddef>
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

// The next smaller level of a mipmap chain of an RGBA8 picture: half the width and height (rounded down,
// at least 1), each pixel the mean of the two by two it covers, rounded (a side one pixel long counts its
// pixels twice; the last row or column of an odd side is left out, as a halving does). A picture shorter
// than its size gives a transparent level. The renderer makes its chains with it rather than asking the
// driver, whose way costs a software rasteriser a blit shader compiled on first use.
std::vector<uint8_t> HalvedRgba(const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace engine
