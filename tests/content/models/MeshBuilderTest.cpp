/*
 * Checks MeshBuilder by measuring the meshes it produces rather than its internal steps. Parts are
 * added to a builder, Build turns them into a mesh, and the helpers below compute its enclosed
 * volume and whether its surface closes. A table of parts with volumes worked out by hand drives
 * the main test, once flat and once smooth. The other tests cover detail, placement, mirroring,
 * frames, outlines, normals and the routing of parts to sub-meshes and colours. Settings such as
 * colour or smoothness are made before the parts they are meant for.
 */
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "content/models/MeshBuilder.hpp"

namespace content {
namespace {

constexpr double kPi = glm::pi<double>();

// Here i is a position in the index list, not a vertex number. Nothing checks the range, so
// callers stop while i + 2 is still inside the list.
glm::vec3 corner(const engine::Mesh& mesh, const std::vector<uint32_t>& triangles, size_t i) {
    return mesh.vertices[triangles[i]];
}

// Points towards the viewer who sees a, b, c counter-clockwise. A triangle without area has no
// normal, and normalize would divide by zero.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::normalize(glm::cross(b - a, c - a));
}

// Enclosed volume, positive when the triangles face outwards.
double signedVolume(const engine::Mesh& mesh) {
    // Adds the signed tetrahedra from the origin to each triangle. On a closed surface the parts
    // outside the solid cancel, so the origin may lie anywhere, but on an open one the sum means
    // nothing. All sub-meshes count together.
    double volume = 0.0;
    for (const auto& triangles : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // The corners widen to double before the products, so rounding does not build up over
            // many small triangles.
            glm::dvec3 a = corner(mesh, triangles, i), b = corner(mesh, triangles, i + 1),
                       c = corner(mesh, triangles, i + 2);
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return volume;
}

// True when, with corners joined by position, every edge is walked once each way: the surface is closed
// and its triangles agree on which side is outside.
bool closedAndConsistent(const engine::Mesh& mesh) {
    // Numbers each distinct position in order of first sight. When the position is known, emplace
    // inserts nothing and hands back the earlier number. Positions must match exactly: corners
    // that differ by a rounding error count as two, and leave a seam.
    std::map<std::array<float, 3>, int> ids;
    auto id = [&](glm::vec3 p) {
        return ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, int(ids.size())).first->second;
    };
    // Counts directed edges, so 1 to 2 and 2 to 1 are separate entries.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& triangles : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            int v[3] = {id(corner(mesh, triangles, i)), id(corner(mesh, triangles, i + 1)),
                        id(corner(mesh, triangles, i + 2))};
            for (int j = 0; j < 3; ++j) ++edges[{v[j], v[(j + 1) % 3]}];
        }
    }
    // The two directions need equal counts, not a count of one, so solids that touch along an edge
    // still pass. A triangle turned the wrong way walks an edge twice in one direction and fails.
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) return false;
    }
    // A mesh without triangles has no surface, so it does not count as closed.
    return !edges.empty();
}

// One row of the volume test: how to add the part, what it should enclose, and whether the check
// against an inner point may be used on it.
struct PartCase {
    const char* name;
    std::function<void(MeshBuilder&, const Place&)> add;
    double volume;     // of the ideal solid
    double tolerance;  // relative, for the facets of round parts
    bool convex;
};

// Counter-clockwise with side 2, so its area is 4. The volumes below that use it start from that
// number.
const std::vector<glm::vec2> kSquare = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

std::vector<PartCase> partCases() {
    std::vector<glm::vec2> torusTube;
    // The loop makes 17 points, and i % 16 makes the last one exactly equal to the first.
    // Computing it from a full turn could miss by a rounding error and leave the tube open.
    for (int i = 0; i <= 16; ++i) {
        float a = glm::two_pi<float>() * float(i % 16) / 16.0f;
        torusTube.emplace_back(1.0f + 0.25f * std::cos(a), 0.25f * std::sin(a));
    }
    // A C, given clockwise on purpose: no corner sees all the others, so a plain fan would fold over.
    std::vector<glm::vec2> notched = {{0, 3}, {3, 3}, {3, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}, {0, 0}};
    // Flat-sided parts get a tolerance for rounding only; round ones lose volume to their facets
    // and get more. The C is a 3 by 3 square less a 2 by 1 notch, which leaves 7, and at depth 0.5
    // that makes 3.5.
    return {
        {"Box",
         [](MeshBuilder& b, const Place& at) {
             b.Box(at, {1, 2, 3});
         },
         6.0, 1e-4, true},
        {"Wedge",
         [](MeshBuilder& b, const Place& at) {
             // Half the 1 by 2 by 3 box of the row above, so 3 instead of 6.
             b.Wedge(at, {1, 2, 3});
         },
         3.0, 1e-4, true},
        {"Prism", [](MeshBuilder& b, const Place& at) { b.Prism(at, 6, 1.0f, 2.0f); }, 3.0 * std::sqrt(3.0),
         1e-4, true},
        {"Cylinder", [](MeshBuilder& b, const Place& at) { b.Cylinder(at, 1.0f, 2.0f, 48); }, 2.0 * kPi, 0.01,
         true},
        {"Cone", [](MeshBuilder& b, const Place& at) { b.Cone(at, 1.0f, 3.0f, 48); }, kPi, 0.01, true},
        {"Frustum", [](MeshBuilder& b, const Place& at) { b.Cone(at, 1.0f, 2.0f, 48, 0.5f); },
         kPi * 2.0 / 3.0 * 1.75, 0.01, true},
        {"Sphere", [](MeshBuilder& b, const Place& at) { b.Sphere(at, 1.0f, 32); }, 4.0 / 3.0 * kPi, 0.03,
         true},
        {"IcoSphere", [](MeshBuilder& b, const Place& at) { b.IcoSphere(at, 1.0f, 2); }, 4.0 / 3.0 * kPi,
         0.05, true},
        {"Torus", [=](MeshBuilder& b, const Place& at) { b.Lathe(at, torusTube, 48); },
         2.0 * kPi * kPi * 1.0 * 0.25 * 0.25, 0.03, false},
        {"ConcaveExtrusion", [=](MeshBuilder& b, const Place& at) { b.Extrusion(at, notched, 0.5f); }, 3.5,
         1e-4, false},
        {"TaperedExtrusion",
         [](MeshBuilder& b, const Place& at) {
             // The far end is scaled to half, so the end areas are 4 and 1. With their geometric
             // mean, 2, the frustum formula gives (4 + 2 + 1) / 3, about 2.33, for depth 1.
             b.Extrusion(at, kSquare, 1.0f, {0.0f, 0.5f});
         },
         4.0 * (1.0 + 0.5 + 0.25) / 3.0, 1e-4, true},
        // A 0.8 deep block and two 0.1 deep chamfers from the full square to one inset by 0.1.
        {"BevelledExtrusion",
         [](MeshBuilder& b, const Place& at) {
             // Inset by 0.1 on every side, the square has side 1.8 and area 3.24; 3.6 is the
             // geometric mean of 4 and 3.24. The block gives 3.2 and the chamfers about 0.72.
             b.Extrusion(at, kSquare, 1.0f, {0.1f, 1.0f});
         },
         3.2 + 2.0 * 0.1 / 3.0 * (4.0 + 3.24 + 3.6), 1e-4, true},
        {"Ring", [](MeshBuilder& b, const Place& at) { b.Ring(at, kSquare, 0.5f, 1.0f); }, 4.0 - 1.0, 1e-4,
         false},
        // The bevelled block above less a hole of side 1 whose mouths widen to side 1.2.
        {"BevelledRing", [](MeshBuilder& b, const Place& at) { b.Ring(at, kSquare, 0.5f, 1.0f, 0.1f); },
         3.2 + 2.0 * 0.1 / 3.0 * (4.0 + 3.24 + 3.6) - (0.8 + 2.0 * 0.1 / 3.0 * (1.0 + 1.44 + 1.2)), 1e-4,
         false},
        {"RoundedRing",
         [](MeshBuilder& b, const Place& at) {
             // Rounding corners by r takes (4 - pi) * r * r off a rectangle. A wall of 0.25 leaves
             // a hole of side 1.5 whose corner radius has shrunk from 0.5 to 0.25, hence 2.25 and
             // 0.0625.
             b.Ring(at, RoundedRectOutline({2, 2}, 0.5f, 16), 0.25f, 1.0f);
         },
         (4.0 - (4.0 - kPi) * 0.25) - (2.25 - (4.0 - kPi) * 0.0625), 0.01, false},
    };
}

TEST(MeshBuilder, PartsAreClosedFaceOutwardsAndHoldTheirVolume) {
    // Turned about all three axes and moved off the origin, so a part that is right only when
    // aligned with the axes fails. There is no scale, so the volumes stay as listed.
    const Place at({0.3f, -0.2f, 0.5f}, {20, 30, 40});
    for (const PartCase& part : partCases()) {
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(std::string(part.name) + (smooth ? " smooth" : " flat"));
            MeshBuilder builder;
            builder.SetSmooth(smooth);
            part.add(builder, at);
            auto mesh = builder.Build(part.name);

            EXPECT_TRUE(closedAndConsistent(*mesh));
            // The tolerance is relative: the sphere's 0.03 allows about 0.13 on its volume of
            // 4.19.
            EXPECT_NEAR(signedVolume(*mesh), part.volume, part.volume * part.tolerance);
            ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
            ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
            for (size_t v = 0; v < mesh->vertices.size(); ++v) {
                EXPECT_NEAR(glm::length(mesh->normals[v]), 1.0f, 1e-4f);
                EXPECT_TRUE(mesh->uv[v].x >= -1e-5f && mesh->uv[v].x <= 1.00001f && mesh->uv[v].y >= -1e-5f &&
                            mesh->uv[v].y <= 1.00001f);
            }
            // The mean of the vertices lies inside a convex solid, so each face must point away
            // from it. In a torus or a ring it can fall in the hole, which is why those rows skip
            // the check.
            glm::vec3 inside(0.0f);
            for (glm::vec3 v : mesh->vertices) inside += v / float(mesh->vertices.size());
            const auto& triangles = mesh->subMeshes[0];
            for (size_t i = 0; i < triangles.size(); i += 3) {
                glm::vec3 a = corner(*mesh, triangles, i), b = corner(*mesh, triangles, i + 1),
                          c = corner(*mesh, triangles, i + 2);
                glm::vec3 face = faceNormal(a, b, c);
                if (part.convex) {
                    EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - inside), 0.0f);
                }
                for (size_t j = 0; j < 3; ++j) {
                    glm::vec3 n = mesh->normals[triangles[i + j]];
                    // Flat shading uses the face's own normal; smooth shading may bend it, never past 90°.
                    if (smooth) {
                        EXPECT_GT(glm::dot(n, face), 0.0f);
                    } else {
                        EXPECT_NEAR(glm::distance(n, face), 0.0f, 1e-4f);
                    }
                }
            }
        }
    }
}

// Adds the same part to a builder at detail 1 and to one at 0.5, then compares the triangle
// counts.
TEST(MeshBuilder, LowerDetailDividesRoundPartsMoreCoarselyButKeepsFacetedOnes) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        int full, half;  // triangles at detail 1 and at 0.5
    };
    // The sphere has half as many rings as sides, and 2 * sides * (rings - 1) triangles: 20 sides
    // and 10 rings make 360, 10 and 5 make 80. The geodesic starts from 20 faces and each
    // subdivision multiplies by 4: two give 320, one gives 80. The gem has two triangles a side,
    // one towards each point.
    const Case cases[] = {
        // A capped cylinder has four triangles a side; 24 sides become 12, and 8 no fewer than 6.
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({}, 1.0f, 1.0f, 24); }, 96, 48},
        {"narrow cylinder", [](MeshBuilder& b) { b.Cylinder({}, 1.0f, 1.0f, 8); }, 32, 24},
        // Six sides or fewer is a shape of its own: a six-sided gem, a four-sided spike.
        {"gem",
         [](MeshBuilder& b) {
             b.Lathe({}, {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, 6);
         },
         12, 12},
        {"spike", [](MeshBuilder& b) { b.Cone({}, 1.0f, 1.0f, 4); }, 8, 8},
        // Fewer sides, and as many fewer rings.
        {"sphere", [](MeshBuilder& b) { b.Sphere({}, 1.0f, 20); }, 360, 80},
        // One subdivision less for each halving.
        {"geodesic", [](MeshBuilder& b) { b.IcoSphere({}, 1.0f, 2); }, 320, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder full, half;
        // Set before the part is added; the other builder stays at its default, which the table
        // takes as detail 1.
        half.SetDetail(0.5f);
        c.add(full);
        c.add(half);
        EXPECT_EQ(full.triangleCount(), c.full);
        EXPECT_EQ(half.triangleCount(), c.half);
        // The coarser part must still close, not just have fewer triangles.
        EXPECT_TRUE(closedAndConsistent(*half.Build(c.name)));
    }
}

TEST(MeshBuilder, EulerAnglesApplyZThenXThenY) {
    // A rod along x shows where each rotation sends it; the wrong order sends it elsewhere.
    struct Case {
        glm::vec3 euler;
        int axis;
    };
    // Take 90, 0, 90: the z turn sends the rod from x to y, then the x turn sends it on to z, axis
    // 2. With x first, the rod would spin in place and end along y, axis 1.
    for (const Case& c : {Case{{0, 0, 90}, 1}, Case{{90, 0, 90}, 2}, Case{{0, 90, 90}, 1},
                          Case{{0, 90, 0}, 2}, Case{{90, 90, 0}, 2}, Case{{90, 0, 0}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        MeshBuilder builder;
        builder.Box({{0, 0, 0}, c.euler}, {2.0f, 0.1f, 0.1f});
        auto mesh = builder.Build("Rod");
        // The extent shows which axis the rod lies along but not which way it points, so the sign
        // of a turn is not tested here.
        glm::vec3 extent = mesh->boundsMax() - mesh->boundsMin();
        EXPECT_NEAR(extent[c.axis], 2.0f, 1e-4f);
    }
}

TEST(MeshBuilder, PlacementScalesThenRotatesThenMoves) {
    MeshBuilder builder;
    builder.Box({{1, 2, 3}, {0, 90, 0}, {2, 1, 1}}, {1, 1, 1});
    // The same turn given as a quaternion lands on the same box.
    builder.Box({{1, 2, 3}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)), {2, 1, 1}}, {1, 1, 1});
    auto mesh = builder.Build("Box");
    // Scaling first makes the box 2 long in x, and the turn about y swings that length onto z.
    // Round the centre 1, 2, 3 that gives x from 0.5 to 1.5 and z from 2 to 4. Turning first would
    // leave the long side on x.
    EXPECT_NEAR(glm::distance(mesh->boundsMin(), glm::vec3(0.5f, 1.5f, 2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh->boundsMax(), glm::vec3(1.5f, 2.5f, 4.0f)), 0.0f, 1e-5f);
    // Two boxes of volume 2 lie on top of each other, and signed volume counts both.
    EXPECT_NEAR(signedVolume(*mesh), 4.0, 1e-4);
}

TEST(MeshBuilder, LaidAndFacingPlacementsPointWhereAsked) {
    // A top-view outline: x stays x, its y runs forward along z; banking lifts +x towards +y.
    const std::vector<glm::vec2> fin = {{0, 0}, {1, 0}, {0, 2}};
    MeshBuilder flat, banked;
    flat.Extrusion(Place::Laid({0, 0, 0}), fin, 0.1f);
    banked.Extrusion(Place::Laid({0, 0, 0}, 0, 90), fin, 0.1f);
    auto lying = flat.Build("Flat"), standing = banked.Build("Banked");
    // The outline's plane runs through the middle of the extrusion, so a depth of 0.1 reaches 0.05
    // up and down.
    EXPECT_NEAR(glm::distance(lying->boundsMin(), glm::vec3(0, -0.05f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(lying->boundsMax(), glm::vec3(1, 0.05f, 2)), 0.0f, 1e-5f);
    // Banked by 90 degrees, the corner at x = 1 ends up at height 1.
    EXPECT_NEAR(standing->boundsMax().y, 1.0f, 1e-5f);

    // The direction has length 1, which the expected tip position below depends on.
    const glm::vec3 from(1, 2, 3), direction = glm::normalize(glm::vec3(1, -2, 0.5f));
    MeshBuilder cone;
    cone.Cone(Place::Facing(from, direction), 0.2f, 2.0f);
    auto mesh = cone.Build("Cone");
    // The vertex farthest along the direction is the tip; starting from a real vertex means no
    // made-up minimum is needed.
    glm::vec3 tip = mesh->vertices[0];
    for (glm::vec3 v : mesh->vertices) {
        if (glm::dot(v, direction) > glm::dot(tip, direction)) tip = v;
    }
    // The cone is centred on its place, so a height of 2 puts the tip 1 ahead of it.
    EXPECT_NEAR(glm::distance(tip, from + direction), 0.0f, 1e-5f);
}

// A mirror reverses the winding of triangles, so without a correction the reflected parts would
// face inwards. Both ways of mirroring are tried: the builder's mirror setting and a negative
// scale.
TEST(MeshBuilder, MirroredPartsStayOutwardFacing) {
    const std::vector<glm::vec2> fin = {{0.2f, 0.0f}, {1.5f, -0.4f}, {1.2f, 0.3f}};
    MeshBuilder single;
    single.Extrusion({{0.1f, 0, 0}, {90, 20, 10}}, fin, 0.1f);
    MeshBuilder pair;
    // With the mirror set, each call adds the part and its reflection in the plane x = 0. The
    // setting persists, so the sphere added next is doubled as well.
    pair.SetMirrorX(true).Extrusion({{0.1f, 0, 0}, {90, 20, 10}}, fin, 0.1f);
    pair.SetSmooth(true).Sphere({{1, 0.5f, 0}}, 0.3f, 16);
    MeshBuilder ball;
    ball.Sphere({{1, 0.5f, 0}}, 0.3f, 16);
    MeshBuilder flipped;
    flipped.Extrusion({{0, 0, 0}, {0, 0, 0}, {-1, 2, 1}}, fin, 0.1f);

    auto one = single.Build("One"), two = pair.Build("Two"), negative = flipped.Build("Negative");
    double sphere = signedVolume(*ball.Build("Ball"));
    EXPECT_TRUE(closedAndConsistent(*two));
    EXPECT_TRUE(closedAndConsistent(*negative));
    EXPECT_GT(signedVolume(*negative), 0.0);
    // Signed volumes of separate closed parts simply add up, even where the parts overlap. An
    // inward-facing copy would subtract its volume and show up here.
    EXPECT_NEAR(signedVolume(*two), 2.0 * (signedVolume(*one) + sphere), 1e-5);
    EXPECT_NEAR(two->boundsMin().x, -two->boundsMax().x, 1e-5f);
    // The mirrored sphere's smooth normals point away from its own centre.
    for (size_t v = 0; v < two->vertices.size(); ++v) {
        // The sphere centres are at x = 1 and x = -1, so the sign of x picks the one a vertex
        // could belong to.
        glm::vec3 centre(two->vertices[v].x < 0.0f ? -1.0f : 1.0f, 0.5f, 0.0f);
        glm::vec3 radial = two->vertices[v] - centre;
        // The fin's corners are in the same mesh; the distance from the centre picks out the
        // sphere's vertices.
        if (std::abs(glm::length(radial) - 0.3f) < 1e-4f) {
            EXPECT_GT(glm::dot(two->normals[v], glm::normalize(radial)), 0.99f);
        }
    }
}

TEST(MeshBuilder, AFramePlacesAWholeSubModel) {
    // A part inside a frame lands where the frame's placement of the part would put it, mirrored or not.
    const Place frame({1, -2, 0.5f}, {10, 70, -30}, glm::vec3(0.5f));
    const Place part({0.3f, 0.1f, 0}, {0, 0, 20});
    MeshBuilder framed, direct;
    framed.SetFrame(frame).SetMirrorX(true).Extrusion(part, kSquare, 0.2f);
    // The part comes first and its reflection second, because the vertices are compared one by one
    // and the order has to match the mirrored builder's.
    for (const Place& p : {part, part.MirroredX()}) {
        // Puts frame and part together by hand: the part's position is scaled, turned and then
        // moved by the frame, the rotations multiply with the frame's on the left, and the scales
        // multiply.
        direct.Extrusion({frame.position + frame.rotation * (0.5f * p.position), frame.rotation * p.rotation,
                          0.5f * p.scale},
                         kSquare, 0.2f);
    }
    auto a = framed.Build("Framed"), b = direct.Build("Direct");
    ASSERT_EQ(a->vertices.size(), b->vertices.size());
    for (size_t v = 0; v < a->vertices.size(); ++v) {
        EXPECT_NEAR(glm::distance(a->vertices[v], b->vertices[v]), 0.0f, 1e-5f);
    }
    EXPECT_TRUE(closedAndConsistent(*a));
    EXPECT_GT(signedVolume(*a), 0.0);

    MeshBuilder flipped;
    // A frame that flips x sends the sphere from 1.5 to 2.5 over to -2.5 to -1.5, so even its
    // largest x is negative.
    flipped.SetFrame({{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}}).Sphere({{2, 0, 0}}, 0.5f, 12);
    auto mirror = flipped.Build("Flipped");
    EXPECT_TRUE(closedAndConsistent(*mirror));
    EXPECT_GT(signedVolume(*mirror), 0.0);
    EXPECT_LT(mirror->boundsMax().x, 0.0f);
}

TEST(MeshBuilder, OutlinesAreCounterClockwiseAndOfTheirSize) {
    // The shoelace sum, closed by wrapping from the last point to the first. It is positive for
    // counter-clockwise outlines, so each comparison tests direction and size at once.
    auto area = [](const std::vector<glm::vec2>& p) {
        double twice = 0.0;
        for (size_t i = 0; i < p.size(); ++i) {
            twice += double(p[i].x) * p[(i + 1) % p.size()].y - double(p[(i + 1) % p.size()].x) * p[i].y;
        }
        return 0.5 * twice;
    };
    EXPECT_NEAR(area(RegularOutline(6, 1.0f)), 1.5 * std::sqrt(3.0), 1e-5);
    EXPECT_NEAR(area(RoundedRectOutline({2, 1}, 0.25f, 32)), 2.0 - (4.0 - kPi) * 0.0625, 1e-3);
    // A corner radius of zero must give the plain rectangle.
    EXPECT_NEAR(area(RoundedRectOutline({2, 1}, 0.0f)), 2.0, 1e-5);
    auto star = StarOutline(5, 1.0f, 0.4f);
    // Five points make ten corners, outer and inner in turn, beginning with an outer one at the
    // top.
    ASSERT_EQ(star.size(), 10u);
    EXPECT_GT(area(star), 0.0);
    EXPECT_NEAR(star[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(star[1]), 0.4f, 1e-6f);
}

TEST(MeshBuilder, SmoothNormalsFollowTheSurface) {
    // A squashed sphere: the surface normal of an ellipsoid is its gradient, not the radial direction.
    const glm::vec3 radii(2.0f, 0.5f, 1.0f);
    MeshBuilder ellipsoid;
    ellipsoid.SetSmooth(true).Sphere({{0, 0, 0}, {0, 0, 0}, radii}, 1.0f, 32);
    auto mesh = ellipsoid.Build("Ellipsoid");
    // A smooth surface shares its corners between triangles.
    EXPECT_LT(mesh->vertices.size(), mesh->subMeshes[0].size() / 2);
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
        // For x²/a² + y²/b² + z²/c² the gradient is the position divided by the squared radii, up
        // to a factor that normalize removes.
        glm::vec3 gradient = glm::normalize(mesh->vertices[v] / (radii * radii));
        // A cosine of 0.995 allows just under 6 degrees between the normal and the true surface.
        EXPECT_GT(glm::dot(mesh->normals[v], gradient), 0.995f);
    }

    // A cylinder keeps its rims sharp; a cone's side leans forward by its half angle, tip included.
    MeshBuilder round;
    // Both parts share a mesh, the cylinder between x = -1 and 1 and the cone between 4 and 6, so
    // the loop below can tell them apart at 2.5.
    round.SetSmooth(true).Cylinder({{0, 0, 0}}, 1.0f, 2.0f, 32).Cone({{5, 0, 0}}, 1.0f, 1.0f, 32);
    auto parts = round.Build("Round");
    for (size_t v = 0; v < parts->vertices.size(); ++v) {
        glm::vec3 p = parts->vertices[v], n = parts->normals[v];
        if (p.x < 2.5f) {
            // A normal is either along z or square to it. A rim blended between cap and side would
            // have a z in between and fail the next check.
            bool onCap = std::abs(n.z) > 0.5f;
            EXPECT_NEAR(std::abs(n.z), onCap ? 1.0f : 0.0f, 1e-4f);
            if (onCap) {
                // The caps are at z = 1 and z = -1, so the product is 1 only if the normal points
                // out of the cylinder.
                EXPECT_NEAR(p.z * n.z, 1.0f, 1e-4f);
            }
        } else if (n.z > -0.5f) {
            EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-3f);
        }
    }
}

TEST(MeshBuilder, StyleRoutesPartsToSubMeshesAndColours) {
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 0.5f);
    MeshBuilder builder;
    builder.SetColor(red).Box({{0, 0, 0}}, {1, 1, 1});
    // Skips sub-mesh 1 on purpose: the mesh must still have three, with the middle one empty, so
    // that the numbers keep their meaning.
    builder.SetColor(green).SetSubMesh(2).Sphere({{3, 0, 0}}, 0.5f, 12).Cylinder({{6, 0, 0}}, 0.5f, 1.0f);
    builder.SetSubMesh(0).SetColor(red).Cone({{-3, 0, 0}}, 0.5f, 1.0f);
    auto mesh = builder.Build("Styled");

    ASSERT_EQ(mesh->subMeshCount(), 3);
    EXPECT_TRUE(mesh->subMeshes[1].empty());
    EXPECT_EQ(mesh->name, "Styled");
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    size_t corners = 0;
    for (int s : {0, 2}) {
        ASSERT_FALSE(mesh->subMeshes[s].empty());
        ASSERT_EQ(mesh->subMeshes[s].size() % 3, 0u);
        corners += mesh->subMeshes[s].size();
        // Looks colours up through the indices, so a vertex shared between differently coloured
        // parts would be caught.
        for (uint32_t index : mesh->subMeshes[s]) {
            ASSERT_LT(index, mesh->vertices.size());
            EXPECT_EQ(mesh->colors[index], s == 0 ? red : green);
            // Each part went where it was put: the box and cone near x <= 0, the round parts beyond.
            EXPECT_EQ(mesh->vertices[index].x > 1.0f, s == 2);
        }
    }
    // Triangles are counted over all sub-meshes together, and the count is still there after
    // Build.
    EXPECT_EQ(int(corners / 3), builder.triangleCount());
}

}  // namespace
}  // namespace content
