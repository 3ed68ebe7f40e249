/*
 * Shrinks an RGBA8 picture by one level per call in integer arithmetic; a caller building a chain
 * feeds each result back in with its halved size.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalvedRgba(const std::vector<uint8_t>& pixels, int width, int height) {
    const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
    std::vector<uint8_t> half(size_t(halfWidth) * size_t(halfHeight) * 4);
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return half;
    for (int y = 0; y < halfHeight; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < halfWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return unsigned(pixels[(size_t(py) * size_t(width) + size_t(px)) * 4 + size_t(c)]);
                };
                const unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest: a sum of 7 gives 2, where plain division gives 1.
                // The largest sum, 1020, still gives 255.
                half[(size_t(y) * size_t(halfWidth) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
            }
        }
    }
    return half;
}

}  // namespace engine
