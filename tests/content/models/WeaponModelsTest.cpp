/*
 * Builds weapon models and glow materials directly, without starting an engine, and checks their
 * geometry, blend modes and pixels. The first test gathers named factories in a table, then runs
 * one set of checks over what each builds. The second reads texture pixels on the CPU and carries
 * colours from one material to the next, so that look-alikes fail.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"

#include "content/models/WeaponModels.hpp"

#include "tests/support/MeshSurface.hpp"

namespace content {
namespace {

using engine::MaterialMode;
using game::WeaponType;

TEST(WeaponModels, EveryWeaponAndTheEnemyBoltIsAClosedModelAlongZ) {
    struct Case {
        std::string name;
        std::function<ModelLook()> make;
        // True when the body sub-mesh must be additive as well; the glow sub-mesh must be additive
        // in either case.
        bool allGlow;
    };
    std::vector<Case> models;
    // As close up in the shop, and as coarse as the battle builds them.
    for (float detail : {1.0f, kBattleModelDetail}) {
        const std::string at = detail < 1.0f ? " in battle" : "";
        // The lambdas run after these loops have ended, so they capture detail and type by value;
        // references would dangle.
        models.push_back({"enemy bolt" + at, [detail] { return MakeEnemyBolt(detail); }, true});
        for (int type = 0; type < 5; ++type) {
            models.push_back({"weapon " + std::to_string(type) + at,
                              [type, detail] { return MakeWeaponModel(WeaponType(type), detail); },
                              WeaponType(type) == WeaponType::RAILGUN});
        }
    }
    for (const Case& model : models) {
        SCOPED_TRACE(model.name);
        ModelLook look = model.make();
        const engine::Mesh& mesh = *look.mesh;
        // These two are assertions because the indexing below relies on them: a missing sub-mesh
        // or material ends the test before it is read out of range.
        ASSERT_EQ(mesh.subMeshCount(), 2);
        ASSERT_EQ(look.materials.size(), 2u);
        EXPECT_EQ(look.materials[kWeaponBodySubMesh]->mode,
                  model.allGlow ? MaterialMode::Additive : MaterialMode::Lit);
        EXPECT_EQ(look.materials[kWeaponGlowSubMesh]->mode, MaterialMode::Additive);
        for (int sub = 0; sub < 2; ++sub) {
            ASSERT_FALSE(mesh.subMeshes[size_t(sub)].empty());
            testing_support::Surface surface = testing_support::inspect(mesh, sub);
            EXPECT_TRUE(surface.closed) << "sub-mesh " << sub;
            EXPECT_GT(surface.smallestVolume, 0.0) << "sub-mesh " << sub;
        }
        for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // One unit from tail to tip, the tip at +z, wider nowhere than it is long.
        glm::vec3 low = mesh.boundsMin(), high = mesh.boundsMax();
        EXPECT_NEAR(high.z, 0.5f, 0.01f);
        // With the tip near z = 0.5, a length of 0.7 to 1 puts the tail between about -0.5 and
        // -0.2, so a shorter model still passes.
        EXPECT_GE(high.z - low.z, 0.7f);
        EXPECT_LE(high.z - low.z, 1.0f + 1e-4f);
        EXPECT_LE(high.x - low.x, high.z - low.z);
        EXPECT_LE(high.y - low.y, high.z - low.z);
    }
    // A value outside the five types must still give a model, with the missile's exact vertices.
    EXPECT_EQ(MakeWeaponModel(WeaponType(9)).mesh->vertices,
              MakeWeaponModel(WeaponType::MISSILE).mesh->vertices);
}

TEST(WeaponModels, LineMaterialsGlowWithAWhiteCoreAndASoftEdgeEachInItsOwnColour) {
    const std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> lines = {
        {"laser", MakeLaserBoltMaterial()},
        {"orange beam", MakeOrangeBeamMaterial()},
        {"plasma beam", MakePlasmaBeamMaterial()},
        {"tracer", MakeTracerMaterial()},
        {"enemy plasma", MakeEnemyPlasmaMaterial()}};
    // Holds the rim colours, not those of row 0, where the line has almost faded out.
    std::vector<glm::vec3> edges;
    for (const auto& [name, material] : lines) {
        SCOPED_TRACE(name);
        EXPECT_EQ(material->mode, MaterialMode::Additive);
        ASSERT_NE(material->texture, nullptr);
        const engine::Texture2D& picture = *material->texture;
        // Across the ribbon: v runs down the picture's rows.
        auto at = [&](int row) {
            // Four bytes per pixel, first column only: in a picture 4 wide, row 2 starts at byte 2
            // * 4 * 4 = 32.
            const uint8_t* p = &picture.pixels[size_t(row * picture.width()) * 4];
            return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
        };
        // For 64 rows these are rows 32, 8 and 0.
        glm::vec4 core = at(picture.height() / 2), rim = at(picture.height() / 8), edge = at(0);
        EXPECT_GT(core.a, 0.9f);
        EXPECT_LT(edge.a, 0.1f);
        EXPECT_GT(core.a, rim.a);
        EXPECT_GT(std::min(core.r, std::min(core.g, core.b)), 0.7f) << "a near-white core";
        // Each line is compared with those before it, so five lines give ten pairs; the first has
        // nothing to compare with.
        for (const glm::vec3& other : edges) EXPECT_GT(glm::distance(other, glm::vec3(rim)), 0.15f);
        edges.push_back(glm::vec3(rim));
    }
    auto particles = MakeExplosionParticleMaterial();
    EXPECT_EQ(particles->mode, MaterialMode::Additive);
    EXPECT_EQ(particles->texture, nullptr) << "no picture: the renderer draws soft round dots";
    EXPECT_GT(particles->color.r, particles->color.b);
}

}  // namespace
}  // namespace content
