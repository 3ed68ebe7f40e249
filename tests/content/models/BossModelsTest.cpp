#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "content/models/BossModels.hpp"

namespace content {
namespace {

struct Surface {
    bool closed = true;            // every edge walked as often one way as the other
    double smallestVolume = 1e30;  // of the separate pieces: negative for one turned inside out
};

// Joins corners by position and looks at each separate piece of a sub-mesh.
Surface inspect(const engine::Mesh& mesh, int subMesh) {
    std::map<std::array<float, 3>, int> ids;
    auto id = [&](uint32_t v) {
        const glm::vec3& p = mesh.vertices[v];
        return ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, int(ids.size())).first->second;
    };
    const auto& triangles = mesh.subMeshes[size_t(subMesh)];
    std::vector<std::array<int, 3>> corners;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        corners.push_back({id(triangles[i]), id(triangles[i + 1]), id(triangles[i + 2])});
    }
    std::vector<int> piece(ids.size());
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = int(i);
    auto root = [&](int v) {
        while (piece[size_t(v)] != v) v = piece[size_t(v)] = piece[size_t(piece[size_t(v)])];
        return v;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const auto& c : corners) {
        for (int j = 0; j < 3; ++j) {
            ++edges[{c[j], c[(j + 1) % 3]}];
            piece[size_t(root(c[j]))] = root(c[(j + 1) % 3]);
        }
    }
    Surface surface;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) surface.closed = false;
    }
    std::map<int, double> volumes;
    for (size_t i = 0; i < corners.size(); ++i) {
        glm::dvec3 a = mesh.vertices[triangles[3 * i]], b = mesh.vertices[triangles[3 * i + 1]],
                   c = mesh.vertices[triangles[3 * i + 2]];
        volumes[root(corners[i][0])] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    for (const auto& [p, volume] : volumes) surface.smallestVolume = std::min(surface.smallestVolume, volume);
    return surface;
}

TEST(BossModels, EachWorldHasAWellFormedBossOfTheSameSize) {
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE(testing::Message() << "world " << world);
        auto mesh = MakeBossModel(world);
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
            for (uint32_t index : indices) ASSERT_LT(index, mesh->vertices.size());
            Surface surface = inspect(*mesh, s);
            EXPECT_TRUE(surface.closed) << "sub-mesh " << s;
            EXPECT_GT(surface.smallestVolume, 0.0) << "sub-mesh " << s;
            triangles += indices.size() / 3;
        }
        EXPECT_GE(triangles, 300u);
        EXPECT_LE(triangles, 6000u);

        float radius = 0.0f;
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
        for (uint32_t index : mesh->subMeshes[0])
            accentCorners += mesh->colors[index] == ClanAccentColor(world);
        for (uint32_t index : mesh->subMeshes[1]) glowCorners += mesh->colors[index] == ClanGlowColor(world);
        EXPECT_GT(accentCorners, 0);
        // The hull is not all accent: dark metal carries it.
        EXPECT_LT(accentCorners, int(mesh->subMeshes[0].size()));
        EXPECT_GT(glowCorners, 0);
        for (int other = 1; other <= 4; ++other) {
            if (other != world) {
                EXPECT_NE(ClanGlowColor(world), ClanGlowColor(other));
            }
        }
    }
}

TEST(BossModels, WorldsHaveDistinctBossesAndOthersFallBackToTheFirst) {
    std::vector<std::shared_ptr<engine::Mesh>> bosses;
    for (int world = 1; world <= 4; ++world) bosses.push_back(MakeBossModel(world));
    for (size_t a = 0; a < bosses.size(); ++a) {
        for (size_t b = a + 1; b < bosses.size(); ++b) {
            EXPECT_NE(bosses[a]->vertices, bosses[b]->vertices) << "worlds " << a + 1 << " and " << b + 1;
            EXPECT_NE(bosses[a]->name, bosses[b]->name);
        }
    }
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
