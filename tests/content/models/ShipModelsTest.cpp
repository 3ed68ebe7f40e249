/*
 * Builds the player ship and ten enemy fighters and checks that each is a closed, outward-facing
 * mesh of the same radius with two filled sub-meshes. A list of named build functions lets one
 * loop treat all ships alike, at menu and at battle detail. A second test checks that the fighters
 * differ from one another and that unknown types get the first one's shape.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/models/MeshBuilder.hpp"
#include "content/models/ShipModels.hpp"

#include "tests/support/MeshSurface.hpp"

namespace content {
namespace {

// The farthest vertex from the model's origin, or 0 for a mesh without vertices.
float Radius(const engine::Mesh& mesh) {
    float radius = 0.0f;
    for (const glm::vec3& v : mesh.vertices) radius = std::max(radius, glm::length(v));
    return radius;
}

}  // namespace

TEST(ShipModels, ThePlayerShipAndEveryFighterAreWellFormedAndOfOneSize) {
    std::vector<std::pair<std::string, std::function<std::shared_ptr<engine::Mesh>()>>> ships;
    // As close up in the menus, and as coarse as the battle builds them.
    for (float detail : {1.0f, kBattleModelDetail}) {
        const std::string at = detail < 1.0f ? " in battle" : "";
        // The lambdas run only after these loops have ended, so they copy detail and kind instead
        // of referring to them.
        ships.push_back({"player" + at, [detail] { return MakePlayerShip(detail); }});
        for (int kind = 1; kind <= 10; ++kind) {
            ships.push_back({"fighter " + std::to_string(kind) + at,
                             [kind, detail] { return MakeEnemyFighter(kind, detail); }});
        }
    }
    for (const auto& [name, make] : ships) {
        SCOPED_TRACE(name);
        std::shared_ptr<engine::Mesh> mesh = make();
        ASSERT_EQ(mesh->subMeshCount(), 2);
        EXPECT_NEAR(Radius(*mesh), kShipModelRadius, 1e-3f);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        for (int sub = 0; sub < 2; ++sub) {
            ASSERT_FALSE(mesh->subMeshes[size_t(sub)].empty());
            // The indices are checked before inspect follows them into the vertices.
            for (uint32_t index : mesh->subMeshes[size_t(sub)]) ASSERT_LT(index, mesh->vertices.size());
            testing_support::Surface surface = testing_support::inspect(*mesh, sub);
            EXPECT_TRUE(surface.closed) << "sub-mesh " << sub;
            EXPECT_GT(surface.smallestVolume, 0.0) << "sub-mesh " << sub << " has a piece turned inside out";
        }
    }
}

TEST(ShipModels, FighterTypesDifferAndUnknownTypesFallBackToTheFirst) {
    std::vector<std::shared_ptr<engine::Mesh>> fighters;
    for (int kind = 1; kind <= 10; ++kind) fighters.push_back(MakeEnemyFighter(kind));
    for (size_t a = 0; a < fighters.size(); ++a) {
        for (size_t b = a + 1; b < fighters.size(); ++b) {
            // Compares the full vertex lists exactly, so any difference in count, order or
            // position is enough.
            EXPECT_NE(fighters[a]->vertices, fighters[b]->vertices) << "types " << a + 1 << " and " << b + 1;
        }
    }
    // Includes 0 and 11, the values just outside the valid range 1 to 10.
    for (int unknown : {0, -4, 11, 1000}) {
        EXPECT_EQ(MakeEnemyFighter(unknown)->vertices, MakeEnemyFighter(1)->vertices) << unknown;
    }
}

}  // namespace content
