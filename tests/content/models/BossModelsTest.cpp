/*
 * Builds the four boss meshes through MakeBossModel and holds them to the rules their users rely
 * on: two closed sub-meshes, a common radius, a bounded triangle count and clan colours on the
 * right parts. The mesh's arrays are checked for matching sizes before anything indexes one by
 * another. The geometric checks go through the shared inspect helper, one sub-mesh at a time. The
 * last test compares whole vertex lists to tell bosses apart and to recognise the fallback.
 */
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "content/models/BossModels.hpp"
#include "content/models/MeshBuilder.hpp"

#include "tests/support/MeshSurface.hpp"

namespace content {
namespace {

using testing_support::inspect;
using testing_support::Surface;

TEST(BossModels, EachWorldHasAWellFormedBossOfTheSameSize) {
    // Values 0 to 3 are worlds 1 to 4 at full detail and 4 to 7 the same worlds at battle detail,
    // so 5 is world 2 built coarsely.
    for (int at = 0; at < 8; ++at) {
        // As close up in the menus, and as coarse as the battle builds them.
        const int world = at % 4 + 1;
        const float detail = at < 4 ? 1.0f : kBattleModelDetail;
        SCOPED_TRACE(testing::Message() << "world " << world << " at detail " << detail);
        auto mesh = MakeBossModel(world, detail);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());

        size_t triangles = 0;
        for (int s = 0; s < 2; ++s) {
            const auto& indices = mesh->subMeshes[size_t(s)];
            EXPECT_FALSE(indices.empty());
            EXPECT_EQ(indices.size() % 3, 0u);
            // A bad index ends the test here, before inspect reads vertices through it.
            for (uint32_t index : indices) ASSERT_LT(index, mesh->vertices.size());
            Surface surface = inspect(*mesh, s);
            EXPECT_TRUE(surface.closed) << "sub-mesh " << s;
            EXPECT_GT(surface.smallestVolume, 0.0) << "sub-mesh " << s;
            triangles += indices.size() / 3;
        }
        EXPECT_GE(triangles, 300u);
        EXPECT_LE(triangles, 6000u);

        float radius = 0.0f;
        // Measured from the model's origin rather than the middle of its bounds, so a boss built
        // off centre fails too.
        for (const auto& v : mesh->vertices) radius = std::max(radius, glm::length(v));
        EXPECT_NEAR(radius, kBossModelRadius, 0.01f);
        for (const auto& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
    }
}

TEST(BossModels, HullsWearTheirClanColours) {
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE(testing::Message() << "world " << world);
        auto mesh = MakeBossModel(world);
        int accentCorners = 0, glowCorners = 0;
        // This counts triangle corners, not vertices: a vertex used by three triangles counts
        // three times. The upper bound below is therefore the length of the index list.
        for (uint32_t index : mesh->subMeshes[0])
            accentCorners += mesh->colors[index] == ClanAccentColor(world);
        for (uint32_t index : mesh->subMeshes[1]) glowCorners += mesh->colors[index] == ClanGlowColor(world);
        EXPECT_GT(accentCorners, 0);
        // The hull is not all accent: dark metal carries it.
        EXPECT_LT(accentCorners, int(mesh->subMeshes[0].size()));
        EXPECT_GT(glowCorners, 0);
        // Only the glow colours have to differ between worlds; the accents are not compared here.
        for (int other = 1; other <= 4; ++other) {
            if (other != world) {
                EXPECT_NE(ClanGlowColor(world), ClanGlowColor(other));
            }
        }
    }
}

TEST(BossModels, WorldsHaveDistinctBossesAndOthersFallBackToTheFirst) {
    // Holding the pointers keeps all four meshes alive, so the pointer comparison at the end
    // cannot meet a reused address.
    std::vector<std::shared_ptr<engine::Mesh>> bosses;
    for (int world = 1; world <= 4; ++world) bosses.push_back(MakeBossModel(world));
    for (size_t a = 0; a < bosses.size(); ++a) {
        for (size_t b = a + 1; b < bosses.size(); ++b) {
            EXPECT_NE(bosses[a]->vertices, bosses[b]->vertices) << "worlds " << a + 1 << " and " << b + 1;
            EXPECT_NE(bosses[a]->name, bosses[b]->name);
        }
    }
    // Values on both sides of the valid range 1 to 4, with 0 and 5 right at its edges.
    for (int world : {0, -3, 5, 99}) {
        SCOPED_TRACE(testing::Message() << "world " << world);
        auto fallback = MakeBossModel(world);
        EXPECT_EQ(fallback->vertices, bosses[0]->vertices);
        EXPECT_EQ(fallback->subMeshes, bosses[0]->subMeshes);
        EXPECT_EQ(ClanAccentColor(world), ClanAccentColor(1));
    }
    // Each call builds its own mesh, so cutting one apart in battle leaves the next untouched.
    EXPECT_NE(MakeBossModel(1), bosses[0]);
}

}  // namespace
}  // namespace content
