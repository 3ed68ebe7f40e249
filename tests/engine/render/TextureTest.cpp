#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"

namespace {

using Pixels = std::vector<uint8_t>;

TEST(HalvedRgba, EachPixelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    struct Case {
        const char* name;
        int width, height;
        Pixels pixels;
        Pixels half;
    };
    const Case cases[] = {
        // Every channel alone, alpha as it stands (straight, not weighted by colour): 10+20+30+41 = 101.
        {"two by two",
         2,
         2,
         {10, 0, 255, 0, 20, 0, 255, 255, 30, 0, 255, 0, 41, 0, 255, 255},
         {25, 0, 255, 128}},
        // Four by one: two pixels, each of a pair counted twice.
        {"a row", 4, 1, {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 255, 0, 0, 0}, {50, 0, 0, 0, 228, 0, 0, 0}},
        // One by two: the single column counts twice, the two rows once each.
        {"a column", 1, 2, {0, 0, 0, 255, 255, 255, 255, 255}, {128, 128, 128, 255}},
        // Three by three: the last row and column are left out.
        {"odd",
         3,
         3,
         {4, 4, 4,  4,  8,  8,  8,  8,  99, 99, 99, 99, 4,  4,  4,  4,  8,  8,
          8, 8, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
         {6, 6, 6, 6}},
        // A picture missing its pixels: the level still has its size, and nothing is read past the end.
        {"short", 4, 4, {1, 2, 3}, Pixels(2 * 2 * 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::HalvedRgba(c.pixels, c.width, c.height), c.half);
    }
}

}  // namespace
