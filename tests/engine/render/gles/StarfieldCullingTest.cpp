// The stars go in a patch of sky at a time, and only the patches that may show: a patch wrongly left out
// is a hole in the sky at one edge of the screen.

#include <cmath>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/gles/Starfield.hpp"

namespace {

using engine::gles::Starfield;

TEST(StarfieldCulling, EveryDirectionOnScreenKeepsItsPatchAndThoseWellOutsideAreLeftOut) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // A tall phone, a wide window and a square picture.
    for (float aspect : {9.0f / 16.0f, 16.0f / 9.0f, 1.0f}) {
        SCOPED_TRACE(aspect);
        const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 100.0f);
        const Starfield::ViewSides sides = Starfield::SidesOf(projection);
        int inside = 0, outside = 0;
        for (int i = 0; i < 4000; ++i) {
            const glm::vec3 d = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)));
            const glm::vec4 clip = projection * glm::vec4(d, 0.0f);
            const bool onScreen = clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
            // Even a patch no wider than a point holds the stars the screen shows.
            if (onScreen) {
                ++inside;
                EXPECT_TRUE(Starfield::PatchMayShow(sides, d, 0.0f)) << d.x << " " << d.y << " " << d.z;
            }
            // Well clear of the screen (a tenth of its half-size out, or behind the eye): a small patch
            // round it is left out, and a patch reaching round a quarter of the sky never is.
            const bool farOut = clip.w <= 0.0f || std::abs(clip.x) > 1.1f * clip.w + 0.2f ||
                                std::abs(clip.y) > 1.1f * clip.w + 0.2f;
            if (farOut) {
                ++outside;
                EXPECT_FALSE(Starfield::PatchMayShow(sides, d, std::sin(0.02f)))
                    << d.x << " " << d.y << " " << d.z;
            }
            EXPECT_TRUE(Starfield::PatchMayShow(sides, d, 1.0f));
        }
        EXPECT_GT(inside, 50);
        EXPECT_GT(outside, 1000);
    }
}

}  // namespace
