// Where the backdrop is copied from: the copy lays the picture on whole pixels, so it is taken only while
// that lands every pixel within a pixel of its place, and never from past the picture's edge.

#include <cmath>
#include <optional>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/gles/Starfield.hpp"

namespace {

using engine::gles::Starfield;

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kTextureWidth = 792, kTextureHeight = 1408;

// Target pixels to texels: scaled by `scale` and turned by `degrees` about the target's middle, then shifted
// so the middle lands at `middle`; `flipped` runs the picture's rows the other way.
glm::mat3 Mapping(glm::vec2 middle, bool flipped, float degrees = 0.0f, float scale = 1.0f) {
    const float a = glm::radians(degrees), c = std::cos(a) * scale, s = std::sin(a) * scale;
    const float rows = flipped ? -1.0f : 1.0f;
    const glm::vec2 half(0.5f * kWidth, 0.5f * kHeight);
    // t = middle + R (p - half), with the rows flipped after the turn.
    const glm::mat3 toMiddle(1, 0, 0, 0, 1, 0, -half.x, -half.y, 1);
    const glm::mat3 turn(c, rows * s, 0, -s, rows * c, 0, 0, 0, 1);
    const glm::mat3 place(1, 0, 0, 0, 1, 0, middle.x, middle.y, 1);
    return place * turn * toMiddle;
}

TEST(StarfieldCopy, AWholePixelShiftIsCopiedAndATurnOrAnEdgeIsNot) {
    const glm::vec2 centred(0.5f * kTextureWidth, 0.5f * kTextureHeight);
    struct Case {
        const char* what;
        glm::mat3 mapping;
        std::optional<glm::ivec4> source;
    };
    const Case cases[] = {
        {"just drawn", Mapping(centred, false), glm::ivec4(36, 64, 756, 1344)},
        {"just drawn, upside down for the window", Mapping(centred, true), glm::ivec4(36, 1344, 756, 64)},
        {"slid a little under half a pixel", Mapping(centred + glm::vec2(2.4f, -3.4f), false),
         glm::ivec4(38, 61, 758, 1341)},
        {"slid a little over half a pixel", Mapping(centred + glm::vec2(2.6f, -3.6f), true),
         glm::ivec4(39, 1340, 759, 60)},
        // Three tenths of a pixel off at the top and bottom: still a copy.
        {"seen a hair larger", Mapping(centred, false, 0.0f, 1.0005f), glm::ivec4(36, 64, 756, 1344)},
        // Several pixels off at the corners.
        {"turned half a degree", Mapping(centred, false, 0.5f), std::nullopt},
        {"seen a hundredth larger", Mapping(centred, true, 0.0f, 1.01f), std::nullopt},
        {"slid past the left edge", Mapping(centred - glm::vec2(40.0f, 0.0f), false), std::nullopt},
        {"slid past the top", Mapping(centred + glm::vec2(0.0f, 70.0f), true), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = Starfield::CopySource(c.mapping, kWidth, kHeight, kTextureWidth, kTextureHeight);
        ASSERT_EQ(source.has_value(), c.source.has_value());
        if (source) {
            EXPECT_EQ(*source, *c.source);
        }
    }
}

TEST(StarfieldCopy, AViewFacingAwayFromThePictureIsNotCopied) {
    // Every point maps behind the picture's eye (w < 0).
    const glm::mat3 behind(1, 0, 0, 0, 1, 0, 0, 0, -1);
    EXPECT_FALSE(Starfield::CopySource(behind, kWidth, kHeight, kTextureWidth, kTextureHeight).has_value());
}

}  // namespace
