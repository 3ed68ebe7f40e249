/*
 * Checks the board's tile models and the flat pieces around them: meshes, materials, colours and
 * outlines. Every tile comes from one list of named build functions, which the solidity test and
 * the outline test both walk. Outlines are compared by drawing each mesh from the front into a
 * grid of covered cells and counting the cells that differ. Colours are compared as hues on a
 * circle. The remaining tests cover the fallbacks for unknown slots and weapons, the grid plate
 * that can be torn apart, and the flash and selection quads.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"

#include "content/models/TileModels.hpp"

#include "tests/support/MeshSurface.hpp"

namespace content {
namespace {

using engine::MaterialMode;
using game::WeaponType;

struct TileCase {
    std::string name;
    std::function<ModelLook()> make;
};

// Five single tiles and four weapons in each of two slots, 13 in all.
std::vector<TileCase> allTiles() {
    std::vector<TileCase> tiles = {{"repair", MakeRepairTile},
                                   {"laser", MakeLaserTile},
                                   {"money", MakeMoneyTile},
                                   {"special A", MakeSpecialATile},
                                   {"special B", MakeSpecialBTile}};
    const std::pair<const char*, WeaponType> weapons[] = {{"missile", WeaponType::MISSILE},
                                                          {"plasma", WeaponType::PLASMA_BEAM},
                                                          {"orange", WeaponType::ORANGE_BEAM},
                                                          {"turret", WeaponType::TURRET}};
    // The lambda copies slot and weapon because it runs after these loops are over.
    for (int slot : {1, 2}) {
        for (const auto& [name, weapon] : weapons) {
            tiles.push_back({std::string(name) + " slot " + std::to_string(slot),
                             [slot, weapon] { return MakeSlotTile(slot, weapon); }});
        }
    }
    return tiles;
}

// What the tile covers seen from the front: a grid of cells over the tile's square, marked where any
// triangle lies over the cell's centre.
constexpr int kRaster = 48;
// Half the side of the square that is drawn: 0.9 across 48 cells makes each cell 0.01875 wide.
constexpr float kRasterHalf = 0.45f;

std::vector<bool> frontSilhouette(const engine::Mesh& mesh) {
    std::vector<bool> covered(kRaster * kRaster, false);
    // Turns a coordinate into a cell number such that whole numbers fall on cell centres: the left
    // border, -0.45, gives -0.5, and the centre of the first cell, -0.440625, gives 0.
    auto cellOf = [](float v) { return (v + kRasterHalf) / (2.0f * kRasterHalf) * float(kRaster) - 0.5f; };
    // Twice the signed area of a, b, p: positive when p lies to the left of the line from a to b.
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (const auto& triangles : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // Dropping z is what makes this the view from straight ahead, without perspective.
            glm::vec2 a(mesh.vertices[triangles[i]]), b(mesh.vertices[triangles[i + 1]]),
                c(mesh.vertices[triangles[i + 2]]);
            float area = cross(a, b, c);
            // Seen edge-on, a triangle covers nothing, and its area has no sign to test against.
            if (std::abs(area) < 1e-9f) continue;
            glm::vec2 low = glm::min(a, glm::min(b, c)), high = glm::max(a, glm::max(b, c));
            // Visits the cells whose centres can lie within the triangle's bounds, clamped to the
            // grid. Rounding may let in a cell too many, but the test against the three edges
            // decides.
            for (int y = std::max(0, int(std::ceil(cellOf(low.y))));
                 y <= std::min(kRaster - 1, int(cellOf(high.y))); ++y) {
                for (int x = std::max(0, int(std::ceil(cellOf(low.x))));
                     x <= std::min(kRaster - 1, int(cellOf(high.x))); ++x) {
                    glm::vec2 p(-kRasterHalf + (float(x) + 0.5f) * 2.0f * kRasterHalf / kRaster,
                                -kRasterHalf + (float(y) + 0.5f) * 2.0f * kRasterHalf / kRaster);
                    // Evens out the winding, so triangles facing away mark cells just like those
                    // facing the viewer.
                    float s = area > 0.0f ? 1.0f : -1.0f;
                    if (s * cross(a, b, p) >= 0.0f && s * cross(b, c, p) >= 0.0f &&
                        s * cross(c, a, p) >= 0.0f) {
                        // Cells are stored row by row from the bottom left.
                        covered[size_t(y * kRaster + x)] = true;
                    }
                }
            }
        }
    }
    return covered;
}

TEST(TileModels, EveryTileIsAWellFormedSolidThatFitsItsCell) {
    for (const TileCase& tile : allTiles()) {
        SCOPED_TRACE(tile.name);
        ModelLook look = tile.make();
        const engine::Mesh& mesh = *look.mesh;
        ASSERT_EQ(mesh.subMeshCount(), 2);
        ASSERT_EQ(look.materials.size(), 2u);
        // The materials are indexed by sub-mesh number, which is why both lists must have length 2
        // before this line.
        EXPECT_EQ(look.materials[kTileBodySubMesh]->mode, MaterialMode::Lit);
        EXPECT_GT(glm::length(look.materials[kTileBodySubMesh]->emission), 0.0f) << "tiles glow a little";
        EXPECT_EQ(look.materials[kTileGlowSubMesh]->mode, MaterialMode::Additive);
        for (int sub = 0; sub < 2; ++sub) {
            ASSERT_FALSE(mesh.subMeshes[size_t(sub)].empty());
            testing_support::Surface surface = testing_support::inspect(mesh, sub);
            EXPECT_TRUE(surface.closed) << "sub-mesh " << sub;
            EXPECT_GT(surface.smallestVolume, 0.0) << "sub-mesh " << sub << " has a piece turned inside out";
        }
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);

        // Inside its cell with room to spin, big enough to read, and with depth to show edge-on.
        glm::vec3 low = mesh.boundsMin(), high = mesh.boundsMax();
        for (int axis = 0; axis < 2; ++axis) {
            // Takes the farther of the two sides from the origin, so a small tile that sits off
            // centre can still fail.
            EXPECT_LE(std::max(-low[axis], high[axis]), 0.5f * kTileModelSize + 1e-4f) << "axis " << axis;
            EXPECT_GE(high[axis] - low[axis], 0.45f) << "axis " << axis;
        }
        EXPECT_LE(std::max(-low.z, high.z), 0.3f);
        EXPECT_GE(high.z - low.z, 0.1f);
    }
}

TEST(TileModels, NoTwoTileLooksShareAFrontOutline) {
    // Slot 1 and slot 2 may carry the same weapon, and any two slot tiles share the slot's outline, so
    // the outlines must differ by more than the odd cell.
    std::vector<TileCase> tiles = allTiles();
    // Drawn once for each tile up front, since the loops below compare 78 pairs.
    std::vector<std::vector<bool>> outlines;
    for (const TileCase& tile : tiles) outlines.push_back(frontSilhouette(*tile.make().mesh));
    for (size_t a = 0; a < tiles.size(); ++a) {
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            // Cells where the two differ, and cells that at least one of them covers.
            int differ = 0, either = 0;
            for (size_t k = 0; k < outlines[a].size(); ++k) {
                differ += outlines[a][k] != outlines[b][k];
                either += outlines[a][k] || outlines[b][k];
            }
            // Measured against the covered cells, not the whole grid: if 1000 cells are covered by
            // either, more than 80 must differ. Two empty outlines fail as well, because 0 is not
            // greater than 0.
            EXPECT_GT(float(differ), 0.08f * float(either)) << tiles[a].name << " and " << tiles[b].name;
        }
    }
}

// The hue in degrees of a tile's own colour, as its body glows with it.
float hueOf(const ModelLook& look) {
    const glm::vec3 c = look.materials[kTileBodySubMesh]->emission;
    // The span between the strongest and weakest channel scales the hue, so brightness does not
    // affect it.
    const float high = std::max({c.r, c.g, c.b}), span = high - std::min({c.r, c.g, c.b});
    // White, grey and black have no hue; returning 0 avoids a division by zero.
    if (span <= 0.0f) return 0.0f;
    // Each sixth of the circle counts as 1, with red at 0, green at 2 and blue at 4. An orange of
    // 1, 0.5, 0 gives 0.5, which becomes 30 degrees.
    float hue = high == c.r   ? (c.g - c.b) / span
                : high == c.g ? 2.0f + (c.b - c.r) / span
                              : 4.0f + (c.r - c.g) / span;
    // Reds that lean to blue come out negative; adding a full turn first brings -30 to 330, while
    // fmod takes 390 back to 30.
    return std::fmod(hue * 60.0f + 360.0f, 360.0f);
}

// The shorter way round the circle: 350 and 10 are 20 apart, not 340.
float hueApart(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 360.0f - d);
}

TEST(TileModels, TheFourWayTileHasAWarmColourOfItsOwnFarFromSlotOnesCyan) {
    const float fourWay = hueOf(MakeSpecialBTile());
    EXPECT_GE(hueApart(fourWay, hueOf(MakeSlotTile(1, WeaponType::MISSILE))), 120.0f);
    EXPECT_LE(hueApart(fourWay, 30.0f), 20.0f) << "an orange, as the enemy side's warm colours";
    // The other coloured kinds (special A is white) keep their distance too.
    const std::pair<const char*, std::function<ModelLook()>> others[] = {
        {"repair", MakeRepairTile},
        {"laser", MakeLaserTile},
        {"money", MakeMoneyTile},
        {"slot 2", [] { return MakeSlotTile(2, WeaponType::MISSILE); }}};
    // 15 degrees is a much lower bar than the 120 from slot 1, as some of these colours are warm
    // too.
    for (const auto& [name, make] : others) EXPECT_GE(hueApart(fourWay, hueOf(make())), 15.0f) << name;
}

TEST(TileModels, SlotTilesFallBackLikeTheBoardsTilePaths) {
    // No railgun tile exists: the board shows the missile's; an unknown slot is slot 1.
    EXPECT_EQ(MakeSlotTile(1, WeaponType::RAILGUN).mesh->vertices,
              MakeSlotTile(1, WeaponType::MISSILE).mesh->vertices);
    // 42 stands for a weapon value the tile code has no case for.
    EXPECT_EQ(MakeSlotTile(2, WeaponType(42)).mesh->vertices,
              MakeSlotTile(2, WeaponType::MISSILE).mesh->vertices);
    for (int unknown : {0, 3, -1}) {
        EXPECT_EQ(MakeSlotTile(unknown, WeaponType::TURRET).mesh->vertices,
                  MakeSlotTile(1, WeaponType::TURRET).mesh->vertices)
            << unknown;
    }
}

TEST(TileModels, ThePlateHasEnoughTrianglesToTearAndAnUnimportantVertexZero) {
    ModelLook plate = MakeGridPlate();
    const engine::Mesh& mesh = *plate.mesh;
    ASSERT_EQ(mesh.subMeshCount(), 2);
    ASSERT_EQ(plate.materials.size(), 2u);
    EXPECT_EQ(plate.materials[0]->mode, MaterialMode::Transparent);
    EXPECT_LT(plate.materials[0]->color.a, 1.0f);
    EXPECT_EQ(plate.materials[1]->mode, MaterialMode::Additive);
    EXPECT_GE(mesh.subMeshes[0].size() / 3, 2000u);
    // Indices, not triangles, are counted here, so the limit is 50 triangles times 3.
    EXPECT_GT(mesh.subMeshes[1].size(), 50u * 3u);

    // Reaches past the 6 x 6 cells round the origin, not much further.
    glm::vec3 low = mesh.boundsMin(), high = mesh.boundsMax();
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_GT(-low[axis], 3.0f);
        EXPECT_GT(high[axis], 3.0f);
        EXPECT_LT(high[axis] - low[axis], 7.0f);
    }
    // The corner at the smallest x and the largest y, compared exactly.
    EXPECT_EQ(mesh.vertices[0], glm::vec3(low.x, high.y, 0.0f)) << "vertex 0 is a corner";
    int usingZero = 0;
    for (const auto& triangles : mesh.subMeshes)
        usingZero += int(std::count(triangles.begin(), triangles.end(), 0u));
    // A corner of the plate belongs to one or two triangles at most, so little of the picture
    // hangs on vertex 0.
    EXPECT_LE(usingZero, 2);

    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        ASSERT_EQ(mesh.normals[v], glm::vec3(0, 0, -1));
        ASSERT_TRUE(mesh.uv[v].x >= 0.0f && mesh.uv[v].x <= 1.0f && mesh.uv[v].y >= 0.0f &&
                    mesh.uv[v].y <= 1.0f);
    }
    // Every triangle faces the way its normals say, none is a sliver, and the plate's cover it once.
    double plateArea = 0.0;
    for (int sub = 0; sub < 2; ++sub) {
        const auto& triangles = mesh.subMeshes[size_t(sub)];
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            glm::vec3 a = mesh.vertices[triangles[i]], b = mesh.vertices[triangles[i + 1]],
                      c = mesh.vertices[triangles[i + 2]];
            // The cross product is twice as long as the triangle's area. A negative z means the
            // triangle faces the same way as the normals checked above.
            glm::vec3 face = glm::cross(b - a, c - a);
            ASSERT_LT(face.z, -1e-6f) << "sub-mesh " << sub << " triangle " << i / 3;
            // Half the length is the area. Since no triangle is flipped, an overlap would push the
            // sum above the plate's square and a gap would pull it below.
            if (sub == 0) plateArea += 0.5 * double(-face.z);
        }
    }
    EXPECT_NEAR(plateArea, double(kGridPlateSize) * kGridPlateSize, 1e-3);

    // A tear may cut at any place of the list and so rebuild the rest from any run of three corners;
    // every such run must stay a small piece of the plate, not a sliver across it.
    const auto& plateList = mesh.subMeshes[0];
    const float step = kGridPlateSize / float(kGridPlateCells);
    float widest = 0.0f;
    // Advances by one index rather than three, so it also looks at runs that start in the middle
    // of one triangle and end in the next.
    for (size_t a = 0; a + 2 < plateList.size(); ++a) {
        glm::vec3 p = mesh.vertices[plateList[a]], q = mesh.vertices[plateList[a + 1]],
                  r = mesh.vertices[plateList[a + 2]];
        widest = std::max({widest, glm::distance(p, q), glm::distance(q, r), glm::distance(r, p)});
    }
    // Counted in cells, a diagonal of two by one is about 2.24 and passes; two by two, about 2.83,
    // does not.
    EXPECT_LE(widest, 2.3f * step);
}

TEST(TileModels, FlashAndSelectionQuadsAreSoftAdditiveSquaresSeenFromBothSides) {
    struct Case {
        const char* name;
        ModelLook look;
        float size;
    };
    for (const Case& c :
         {Case{"bg quad", MakeBgQuad(), kBgQuadSize}, Case{"selection", MakeSelectionGlow(), 1.1f}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.look.materials.size(), 1u);
        const engine::Material& material = *c.look.materials[0];
        EXPECT_EQ(material.mode, MaterialMode::Additive);
        ASSERT_NE(material.texture, nullptr);
        // Soft: the picture fades out to nothing at its border.
        const auto& pixels = material.texture->pixels;
        // The fourth value of the first pixel, its alpha.
        EXPECT_EQ(pixels[3], 0) << "a corner of the picture is clear";
        glm::vec3 extent = c.look.mesh->boundsMax() - c.look.mesh->boundsMin();
        EXPECT_NEAR(extent.x, c.size, 1e-5f);
        EXPECT_NEAR(extent.y, c.size, 1e-5f);
        EXPECT_NEAR(extent.z, 0.0f, 1e-5f);
        int facingFront = 0, facingBack = 0;
        const auto& triangles = c.look.mesh->subMeshes[0];
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto& v = c.look.mesh->vertices;
            // The sign of z tells which way the triangle faces. Equal counts mean the front has as
            // many triangles as the back, so the quad shows from either side even when back faces
            // are not drawn.
            float z =
                glm::cross(v[triangles[i + 1]] - v[triangles[i]], v[triangles[i + 2]] - v[triangles[i]]).z;
            (z < 0.0f ? facingFront : facingBack) += 1;
        }
        EXPECT_GT(facingFront, 0);
        EXPECT_EQ(facingFront, facingBack);
    }
    // A new background quad stays dark until its cell is part of a hit.
    EXPECT_EQ(MakeBgQuad().materials[0]->color.a, 0.0f);
}

}  // namespace
}  // namespace content
