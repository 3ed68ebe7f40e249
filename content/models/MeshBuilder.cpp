/*
 * Builds triangle meshes out of simple solids. A shape method makes its part around the origin as
 * loose triangles through extrude, ring, lathe or icosphere, with corners ordered so that the
 * cross product of their edges points outwards. Triangles hands the part to addOnce, twice when
 * mirroring is on, which places it, applies the frame, picks the normals and appends the corners
 * to parallel arrays. Build reads those arrays, merges equal corners and sorts the triangles into
 * sub-meshes. Colour, sub-mesh, smoothing, mirroring, detail and frame hold from the call that
 * sets them, so set them before adding the parts they are meant for.
 */
#include "content/models/MeshBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include <glm/gtc/constants.hpp>

namespace content {

namespace {

using Triangle = MeshBuilder::Triangle;

constexpr float kTwoPi = glm::two_pi<float>();
// Lengths up to this count as zero, and a lathe profile point no farther than this from the axis
// counts as lying on it.
constexpr float kEpsilon = 1e-6f;
// Smooth normals round a corner of an outline or a profile only when it turns by less than this: a
// sphere's rings are rounded, a cylinder's rim stays sharp.
constexpr float kSmoothCornerDegrees = 40.0f;

// Twice the signed area of the triangle a, b, c: positive when c lies to the left of the line from
// a to b, zero when the three are in line.
float cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for a counter-clockwise polygon: the unit square from (0,0) by way of
// (1,0) gives 1, and the same corners in reverse give -1.
float signedArea(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// The wall and inset code takes the left side of each edge as the inside, so outlines pass through
// here first. Reversing changes the order of the points only, not their positions.
std::vector<glm::vec2> counterClockwise(std::vector<glm::vec2> polygon) {
    if (signedArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// Compares cosines, so a larger value means a gentler turn: a 24-sided outline turns 15 degrees at
// each corner and is rounded, a hexagon turns 60 and stays sharp. Both directions must have a
// length, or normalize has nothing to work with.
bool smoothCorner(glm::vec2 incoming, glm::vec2 outgoing) {
    float cosine = glm::dot(glm::normalize(incoming), glm::normalize(outgoing));
    return cosine > std::cos(glm::radians(kSmoothCornerDegrees));
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear that merely
// touches another corner of the polygon is refused.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; the triangles come out counter-clockwise too.
std::vector<std::array<int, 3>> triangulate(const std::vector<glm::vec2>& polygon) {
    // Holds the indices of corners not yet clipped. The triangles refer to the polygon by index,
    // which lets extrude use one triangulation for both caps.
    std::vector<int> left(polygon.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::array<int, 3>> triangles;
    bool clipped = true;
    // Each pass cuts off one ear, so a simple polygon of n corners ends as n - 2 triangles: a
    // pentagon loses two ears and the last triangle comes from the fan below. A pass that finds no
    // ear leaves clipped false, which ends the loop instead of repeating it for ever.
    while (left.size() > 3 && clipped) {
        clipped = false;
        size_t m = left.size();
        for (size_t i = 0; i < m && !clipped; ++i) {
            int a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            // Skips reflex corners, which cannot be ears, and straight ones, which would give a
            // triangle without area.
            if (cross2(polygon[a], polygon[b], polygon[c]) <= kEpsilon * kEpsilon) continue;
            bool ear = std::none_of(left.begin(), left.end(), [&](int j) {
                return j != a && j != b && j != c &&
                       insideTriangle(polygon[j], polygon[a], polygon[b], polygon[c]);
            });
            if (!ear) continue;
            triangles.push_back({a, b, c});
            left.erase(left.begin() + long(i));
            clipped = true;
        }
    }
    // What is left is a triangle, or only straight runs a fan covers without harm.
    for (size_t k = 1; k + 1 < left.size(); ++k) triangles.push_back({left[0], left[k], left[k + 1]});
    return triangles;
}

// The outline moved inwards by `distance`, mitred at the corners (the mitre is limited at sharp ones).
std::vector<glm::vec2> inset(const std::vector<glm::vec2>& polygon, float distance) {
    size_t n = polygon.size();
    std::vector<glm::vec2> result(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 previous = polygon[(i + n - 1) % n], here = polygon[i], next = polygon[(i + 1) % n];
        glm::vec2 e1 = glm::normalize(here - previous), e2 = glm::normalize(next - here);
        // For a counter-clockwise outline the left-hand normals point inwards. A negative distance
        // therefore moves the outline outwards, which ring uses to widen its hole.
        glm::vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);
        glm::vec2 mitre = glm::normalize(n1 + n2);
        // Dividing by the cosine between the mitre and an edge normal moves the edges themselves
        // by the full distance: at a square corner the cosine is 0.707, so the corner travels
        // 1.414 times as far. The floor of 0.25 stops a sharp corner from travelling more than
        // four times the distance. Points keep their count and order, so rings can be joined index
        // by index.
        result[i] = here + mitre * (distance / std::max(glm::dot(mitre, n1), 0.25f));
    }
    return result;
}

// The cross product of the diagonals still gives a direction when one edge has shrunk to a point,
// as the front edge of a wall does when an outline tapers to nothing.
glm::vec3 quadNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    return glm::normalize(glm::cross(c - a, d - b));
}

// Pushes the quad a, b, c, d (clockwise seen from outside) as two triangles.
void pushQuad(std::vector<Triangle>& out, const std::array<glm::vec3, 4>& p,
              const std::array<glm::vec3, 4>& n, const std::array<glm::vec2, 4>& uv) {
    out.push_back({{p[0], p[1], p[2]}, {n[0], n[1], n[2]}, {uv[0], uv[1], uv[2]}});
    out.push_back({{p[0], p[2], p[3]}, {n[0], n[2], n[3]}, {uv[0], uv[2], uv[3]}});
}

// The outline pushed along z between -depth/2 and +depth/2. Walls between rings of the outline (one
// ring at each end, two more when bevelled), flat caps at both ends.
std::vector<Triangle> extrude(const std::vector<glm::vec2>& outline, float depth, ExtrudeStyle style,
                              bool roundCorners) {
    std::vector<Triangle> out;
    // A corner given twice (an outline closed by repeating its first point) has no edge to shade by.
    std::vector<glm::vec2> base;
    for (glm::vec2 p : outline) {
        if (base.empty() || glm::distance(p, base.back()) > kEpsilon) base.push_back(p);
    }
    while (base.size() > 1 && glm::distance(base.front(), base.back()) <= kEpsilon) base.pop_back();
    // Fewer than three distinct corners enclose no area, and the depth is a divisor further down.
    // The empty result simply adds nothing to the mesh.
    if (base.size() < 3 || depth <= 0.0f) return out;
    base = counterClockwise(base);
    size_t n = base.size();
    float half = 0.5f * depth;
    // Keeping each bevel under half the depth leaves the two middle rings in order: at depth 1 the
    // largest bevel puts them at -0.01 and +0.01.
    float bevel = std::clamp(style.bevel, 0.0f, 0.49f * depth);
    auto ringAt = [&](float z, float insetBy) {
        // The scale runs from 1 at the back to the taper at the front, about the outline's origin
        // rather than its centre. With depth 2 and taper 0.5, the ring at z = 0 is 0.75 of full
        // size.
        float size = glm::mix(1.0f, style.taper, (z + half) / depth);
        std::vector<glm::vec2> ring(n);
        for (size_t i = 0; i < n; ++i) ring[i] = base[i] * size;
        return std::make_pair(insetBy > 0.0f ? inset(ring, insetBy) : ring, z);
    };
    std::vector<std::pair<std::vector<glm::vec2>, float>> rings;
    if (bevel > 0.0f) {
        // The rings must run from back to front: the walls join neighbours in this order, and the
        // caps take the first and the last.
        rings = {ringAt(-half, bevel), ringAt(-half + bevel, 0.0f), ringAt(half - bevel, 0.0f),
                 ringAt(half, bevel)};
    } else {
        rings = {ringAt(-half, 0.0f), ringAt(half, 0.0f)};
    }

    // Running edge lengths make u follow the distance round the outline. The extra entry is the
    // whole perimeter, so the last wall ends at u = 1 instead of falling back to 0: a square of
    // side 2 gives 0, 2, 4, 6, 8. Measuring the unscaled outline gives each corner the same u in
    // every ring.
    std::vector<float> around(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) around[i + 1] = around[i] + glm::distance(base[i], base[(i + 1) % n]);
    // Decided once for the whole solid, as scaling an outline does not change its angles. Without
    // roundCorners the flags stay false and the walls remain flat, as Box, Wedge and Prism ask.
    std::vector<bool> smoothAt(n, false);
    for (size_t i = 0; i < n && roundCorners; ++i) {
        smoothAt[i] = smoothCorner(base[i] - base[(i + n - 1) % n], base[(i + 1) % n] - base[i]);
    }

    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& [back, z0] = rings[r];
        const auto& [front, z1] = rings[r + 1];
        auto corner = [&](const std::vector<glm::vec2>& ring, size_t i, float z) {
            return glm::vec3(ring[i % n], z);
        };
        // The wall normals of a band are worked out before any quad is pushed, because a rounded
        // corner needs the walls on both sides of it. Bands do not look at each other, so the edge
        // between a bevel and the wall stays sharp.
        std::vector<glm::vec3> faces(n);
        for (size_t i = 0; i < n; ++i) {
            faces[i] = quadNormal(corner(back, i, z0), corner(back, i + 1, z0), corner(front, i + 1, z1),
                                  corner(front, i, z1));
        }
        for (size_t i = 0; i < n; ++i) {
            size_t next = (i + 1) % n;
            // One wall's end and the next wall's start add up the same two normals, so where their
            // u agrees too, Build can merge them into one vertex. Only at the seam does u differ,
            // 1 on one side and 0 on the other.
            glm::vec3 atStart = smoothAt[i] ? glm::normalize(faces[(i + n - 1) % n] + faces[i]) : faces[i];
            glm::vec3 atEnd = smoothAt[next] ? glm::normalize(faces[i] + faces[next]) : faces[i];
            float u0 = around[i] / around[n], u1 = around[i + 1] / around[n];
            float v0 = (z0 + half) / depth, v1 = (z1 + half) / depth;
            pushQuad(out,
                     {corner(back, i, z0), corner(back, i + 1, z0), corner(front, i + 1, z1),
                      corner(front, i, z1)},
                     {atStart, atEnd, atEnd, atStart}, {glm::vec2(u0, v0), {u1, v0}, {u1, v1}, {u0, v1}});
        }
    }

    glm::vec2 low = base[0], high = base[0];
    for (glm::vec2 p : base) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The floor keeps the division for the cap's texture coordinates defined when the outline has
    // almost no extent along one axis.
    glm::vec2 span = glm::max(high - low, glm::vec2(kEpsilon));
    const auto& [backCap, zBack] = rings.front();
    const auto& [frontCap, zFront] = rings.back();
    // The triangulation is made on the plain outline and its indices are applied to the cap rings,
    // which works because scaling and insetting keep the points in order. The back cap swaps two
    // corners so that it faces along -z.
    for (const auto& t : triangulate(base)) {
        glm::vec2 uv[3] = {(base[t[0]] - low) / span, (base[t[1]] - low) / span, (base[t[2]] - low) / span};
        glm::vec3 forward(0.0f, 0.0f, 1.0f);
        out.push_back({{glm::vec3(frontCap[t[0]], zFront), glm::vec3(frontCap[t[1]], zFront),
                        glm::vec3(frontCap[t[2]], zFront)},
                       {forward, forward, forward},
                       {uv[0], uv[1], uv[2]}});
        out.push_back({{glm::vec3(backCap[t[0]], zBack), glm::vec3(backCap[t[2]], zBack),
                        glm::vec3(backCap[t[1]], zBack)},
                       {-forward, -forward, -forward},
                       {uv[0], uv[2], uv[1]}});
    }
    return out;
}

// The band between an outline and its inset, pushed along z between -depth/2 and +depth/2: an outer
// wall facing away from the middle, an inner wall facing into the hole and two flat faces. A bevel
// insets the outer edge and widens the inner edge of each face by that much, set back as far.
std::vector<Triangle> ring(const std::vector<glm::vec2>& outline, float width, float depth, float bevel) {
    std::vector<Triangle> out;
    std::vector<glm::vec2> base;
    for (glm::vec2 p : outline) {
        if (base.empty() || glm::distance(p, base.back()) > kEpsilon) base.push_back(p);
    }
    while (base.size() > 1 && glm::distance(base.front(), base.back()) <= kEpsilon) base.pop_back();
    if (base.size() < 3 || depth <= 0.0f || width <= 0.0f) return out;
    base = counterClockwise(base);
    size_t n = base.size();
    float half = 0.5f * depth;
    // A face loses one bevel at its outer edge and one at its inner edge. Capping the bevel at 0.3
    // of the width leaves at least 0.4 of it flat, and the depth limit keeps the wall rings in
    // order.
    bevel = std::clamp(bevel, 0.0f, std::min(0.49f * depth, 0.3f * width));
    std::vector<glm::vec2> hole = inset(base, width);

    using Rings = std::vector<std::pair<std::vector<glm::vec2>, float>>;
    auto bevelled = [&](const std::vector<glm::vec2>& edge, float inwards) -> Rings {
        if (bevel <= 0.0f) return {{edge, -half}, {edge, half}};
        // With inwards at -1 the distance turns negative, so the hole's face edge moves outwards
        // into the band instead of towards the middle.
        std::vector<glm::vec2> cap = inset(edge, inwards * bevel);
        return {{cap, -half}, {edge, -half + bevel}, {edge, half - bevel}, {cap, half}};
    };
    Rings outer = bevelled(base, 1.0f), inner = bevelled(hole, -1.0f);

    std::vector<float> around(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) around[i + 1] = around[i] + glm::distance(base[i], base[(i + 1) % n]);
    // One set of flags serves both walls, since insetting leaves the edges parallel to the
    // outline's unless the mitre limit steps in.
    std::vector<bool> smoothAt(n, false);
    for (size_t i = 0; i < n; ++i) {
        smoothAt[i] = smoothCorner(base[i] - base[(i + n - 1) % n], base[(i + 1) % n] - base[i]);
    }

    // The inner wall is the outer one seen from the other side: the same quads with two corners swapped.
    auto walls = [&](const Rings& rings, bool facingIn) {
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const auto& [back, z0] = rings[r];
            const auto& [front, z1] = rings[r + 1];
            auto corner = [&](const std::vector<glm::vec2>& e, size_t i, float z) {
                return glm::vec3(e[i % n], z);
            };
            std::vector<glm::vec3> faces(n);
            for (size_t i = 0; i < n; ++i) {
                faces[i] = quadNormal(corner(back, i, z0), corner(back, i + 1, z0), corner(front, i + 1, z1),
                                      corner(front, i, z1));
                // quadNormal points away from the middle for both walls. The inner wall's normals
                // are turned before neighbours are averaged, so the rounded corners come out
                // facing the hole too.
                if (facingIn) faces[i] = -faces[i];
            }
            for (size_t i = 0; i < n; ++i) {
                size_t next = (i + 1) % n;
                glm::vec3 atStart =
                    smoothAt[i] ? glm::normalize(faces[(i + n - 1) % n] + faces[i]) : faces[i];
                glm::vec3 atEnd = smoothAt[next] ? glm::normalize(faces[i] + faces[next]) : faces[i];
                float u0 = around[i] / around[n], u1 = around[i + 1] / around[n];
                float v0 = (z0 + half) / depth, v1 = (z1 + half) / depth;
                std::array<glm::vec3, 4> p = {corner(back, i, z0), corner(back, i + 1, z0),
                                              corner(front, i + 1, z1), corner(front, i, z1)};
                std::array<glm::vec3, 4> nn = {atStart, atEnd, atEnd, atStart};
                std::array<glm::vec2, 4> uv = {glm::vec2(u0, v0), {u1, v0}, {u1, v1}, {u0, v1}};
                // Swapping corners 1 and 3 reverses the winding while corner 0 stays put. Normals
                // and texture coordinates have to move along with their points.
                if (facingIn) {
                    std::swap(p[1], p[3]);
                    std::swap(nn[1], nn[3]);
                    std::swap(uv[1], uv[3]);
                }
                pushQuad(out, p, nn, uv);
            }
        }
    };
    walls(outer, false);
    walls(inner, true);

    glm::vec2 low = base[0], high = base[0];
    for (glm::vec2 p : base) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    glm::vec2 span = glm::max(high - low, glm::vec2(kEpsilon));
    // Fills the flat band between the outer and the inner edge with one quad per outline edge,
    // pairing points of equal index. Texture coordinates are measured against the outline's
    // bounding box, as on the caps of extrude.
    auto face = [&](const std::vector<glm::vec2>& rim, const std::vector<glm::vec2>& edge, float z,
                    bool front) {
        glm::vec3 normal(0.0f, 0.0f, front ? 1.0f : -1.0f);
        for (size_t i = 0; i < n; ++i) {
            size_t next = (i + 1) % n;
            std::array<glm::vec3, 4> p = {glm::vec3(rim[i], z), glm::vec3(rim[next], z),
                                          glm::vec3(edge[next], z), glm::vec3(edge[i], z)};
            std::array<glm::vec2, 4> uv = {(rim[i] - low) / span, (rim[next] - low) / span,
                                           (edge[next] - low) / span, (edge[i] - low) / span};
            if (!front) {
                std::swap(p[1], p[3]);
                std::swap(uv[1], uv[3]);
            }
            pushQuad(out, p, {normal, normal, normal, normal}, uv);
        }
    };
    // The last ring lies at +half and the first at -half with or without a bevel, so the same
    // calls serve two rings and four.
    face(outer.back().first, inner.back().first, half, true);
    face(outer.front().first, inner.front().first, -half, false);
    return out;
}

// The (radius, z) profile turned about z. Normals come from the profile, so smooth shading is exact
// around the axis and rounds the profile's gentle corners.
std::vector<Triangle> lathe(std::vector<glm::vec2> profile, int sides) {
    std::vector<Triangle> out;
    sides = std::max(sides, 3);
    // A closed profile needs three distinct points and an exact repeat of the first; it makes a
    // tube such as a torus, which never gets joined to the axis.
    bool loop = profile.size() >= 4 && profile.front() == profile.back();
    if (loop) {
        profile.pop_back();
    } else if (!profile.empty()) {
        // An open profile that ends off the axis gets a flat disc there. A cylinder's two points
        // (r, -h), (r, h) become (0, -h), (r, -h), (r, h), (0, h), which is a bottom, a wall and a
        // top.
        if (profile.front().x > kEpsilon) profile.insert(profile.begin(), glm::vec2(0.0f, profile.front().y));
        if (profile.back().x > kEpsilon) profile.push_back(glm::vec2(0.0f, profile.back().y));
    }
    // An open profile closes along the axis, so either way its area tells which side is outside; turning
    // it round keeps its ends on the axis.
    profile = counterClockwise(profile);
    size_t m = profile.size();
    if (m < 2) return out;
    size_t segments = loop ? m : m - 1;

    std::vector<glm::vec2> normal(segments);
    std::vector<float> along(segments + 1, 0.0f);
    for (size_t k = 0; k < segments; ++k) {
        glm::vec2 d = profile[(k + 1) % m] - profile[k];
        float length = glm::length(d);
        // On a counter-clockwise profile the outside lies to the right of the direction of travel:
        // a segment going straight up gives (1, 0), away from the axis. Segments without length
        // keep a zero normal and are skipped when the surface is made.
        normal[k] = length > kEpsilon ? glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
        along[k + 1] = along[k] + length;
    }
    auto direction = [&](size_t k) { return profile[(k + 1) % m] - profile[k]; };
    // Profile normal of segment k at its start (end = 0) or its end (end = 1).
    auto normalAt = [&](size_t k, int end) {
        // Where the profile meets the axis, it meets its own mirror image: a pole when that corner is
        // gentle (it shades along the axis), a cone's tip when it is sharp.
        if (!loop && profile[end == 0 ? k : (k + 1) % m].x <= kEpsilon) {
            glm::vec2 d = direction(k);
            // The mirrored segment arrives with its z part reversed, so the turn at the axis is
            // twice the segment's slope. A sphere of 24 segments starts at a slope of 7.5 degrees,
            // turns by 15 and shades as a pole; a steep cone keeps its side's normal.
            if (!smoothCorner(glm::vec2(d.x, -d.y), d)) return normal[k];
            return glm::vec2(0.0f, normal[k].y > 0.0f ? 1.0f : -1.0f);
        }
        bool hasNeighbour = loop || (end == 0 ? k > 0 : k + 1 < segments);
        if (!hasNeighbour) return normal[k];
        size_t other = end == 0 ? (k + segments - 1) % segments : (k + 1) % segments;
        glm::vec2 in = end == 0 ? direction(other) : direction(k);
        glm::vec2 outDir = end == 0 ? direction(k) : direction(other);
        // The length tests come first because smoothCorner normalizes both directions, and
        // repeated profile points have none.
        if (glm::length(in) <= kEpsilon || glm::length(outDir) <= kEpsilon || !smoothCorner(in, outDir)) {
            return normal[k];
        }
        return glm::normalize(normal[k] + normal[other]);
    };

    // The profile's second coordinate becomes z, so turned parts stand along the z axis, the same
    // axis that extrude pushes along.
    auto point = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.x * std::sin(a), p.y); };
    auto turned = [](glm::vec2 n, float a) { return glm::vec3(n.x * std::cos(a), n.x * std::sin(a), n.y); };
    for (size_t k = 0; k < segments; ++k) {
        glm::vec2 p0 = profile[k], p1 = profile[(k + 1) % m];
        if (glm::length(p1 - p0) <= kEpsilon) continue;
        glm::vec2 n0 = normalAt(k, 0), n1 = normalAt(k, 1);
        float v0 = along[k] / along[segments], v1 = along[k + 1] / along[segments];
        for (int i = 0; i < sides; ++i) {
            // The wrap makes the last slice end at exactly the angle where the first began, so
            // rounding cannot open a crack. The texture coordinate u1 is left unwrapped and
            // reaches 1 there.
            float a0 = kTwoPi * float(i) / float(sides), a1 = kTwoPi * float((i + 1) % sides) / float(sides);
            float u0 = float(i) / float(sides), u1 = float(i + 1) / float(sides);
            // On the axis a point has no angle of its own: the middle of the slice gives a cone tip
            // the normal of its own side.
            float aMid = kTwoPi * (float(i) + 0.5f) / float(sides);
            bool tip0 = p0.x <= kEpsilon, tip1 = p1.x <= kEpsilon;
            std::array<glm::vec3, 4> p = {point(p0, a0), point(p0, a1), point(p1, a1), point(p1, a0)};
            std::array<glm::vec3, 4> n = {turned(n0, tip0 ? aMid : a0), turned(n0, tip0 ? aMid : a1),
                                          turned(n1, tip1 ? aMid : a1), turned(n1, tip1 ? aMid : a0)};
            std::array<glm::vec2, 4> uv = {glm::vec2(tip0 ? 0.5f * (u0 + u1) : u0, v0),
                                           {tip0 ? 0.5f * (u0 + u1) : u1, v0},
                                           {tip1 ? 0.5f * (u0 + u1) : u1, v1},
                                           {tip1 ? 0.5f * (u0 + u1) : u0, v1}};
            // On the axis two corners of the quad fall together, so the triangle that uses both is
            // dropped and the other one closes the tip. A segment lying along the axis itself
            // yields nothing.
            if (!tip0) out.push_back({{p[0], p[1], p[2]}, {n[0], n[1], n[2]}, {uv[0], uv[1], uv[2]}});
            if (!tip1) out.push_back({{p[0], p[2], p[3]}, {n[0], n[2], n[3]}, {uv[0], uv[2], uv[3]}});
        }
    }
    return out;
}

// Starts from the 20 faces of an icosahedron and splits each triangle into four per subdivision,
// giving 20, 80, 320 and so on. The clamp to 5 caps it at 20480. Corners stay unit vectors until
// the end, so each one doubles as its own normal.
std::vector<Triangle> icosphere(float radius, int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                      {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                      {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (const auto& f : faces) {
        triangles.push_back(
            {glm::normalize(corners[f[0]]), glm::normalize(corners[f[1]]), glm::normalize(corners[f[2]])});
    }
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        std::vector<std::array<glm::vec3, 3>> finer;
        for (const auto& [a, b, c] : triangles) {
            // Normalizing lifts the edge middles onto the sphere. Triangles that share an edge
            // compute the same middle whichever end they start from, so no gaps appear.
            glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
            finer.push_back({a, ab, ca});
            finer.push_back({ab, b, bc});
            finer.push_back({ca, bc, c});
            finer.push_back({ab, bc, ca});
        }
        triangles = std::move(finer);
    }
    auto uvOf = [](glm::vec3 d) {
        // u is the angle about the y axis, v runs from 0 at +y to 1 at -y. The clamp is there
        // because rounding can push a unit vector's y just past 1, where acos is undefined.
        return glm::vec2(0.5f + std::atan2(d.x, d.z) / kTwoPi,
                         std::acos(std::clamp(d.y, -1.0f, 1.0f)) / glm::pi<float>());
    };
    std::vector<Triangle> out;
    for (auto [a, b, c] : triangles) {
        // A triangle whose cross product points back at the centre gets two corners swapped, so
        // the winding does not depend on the order in the face table.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(b, c);
        out.push_back({{a * radius, b * radius, c * radius}, {a, b, c}, {uvOf(a), uvOf(b), uvOf(c)}});
    }
    return out;
}

// The first corner points along +y and the rest follow counter-clockwise. It does not check the
// number of sides; the callers raise it to at least 3.
std::vector<glm::vec2> regularPolygon(int sides, float radius) {
    std::vector<glm::vec2> polygon;
    for (int i = 0; i < sides; ++i) {
        float a = glm::half_pi<float>() + kTwoPi * float(i) / float(sides);
        polygon.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return polygon;
}

}  // namespace

// Angles are in degrees. The turn about z acts first, then the one about x, then the one about y,
// so swapping the factors changes the pose.
Place::Place(glm::vec3 at, glm::vec3 eulerDegrees, glm::vec3 size) : position(at), scale(size) {
    glm::vec3 r = glm::radians(eulerDegrees);
    rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

Place::Place(glm::vec3 at, glm::quat turn, glm::vec3 size) : position(at), rotation(turn), scale(size) {}

Place Place::Facing(glm::vec3 position, glm::vec3 direction, glm::vec3 scale) {
    glm::vec3 forward = glm::normalize(direction);
    // The up vector must not run along the direction, or the look-at has no sideways axis to
    // build. Within about 8 degrees of straight up or down, x takes the place of y.
    glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return Place(position, glm::quatLookAtLH(forward, up), scale);
}

// Lays a shape drawn in the xy plane flat: its +y goes to +z and its depth runs along y. Sweep
// then turns it about y and bank rolls it about z, in degrees, and the roll has to come last to
// tilt the part already swept.
Place Place::Laid(glm::vec3 position, float sweep, float bank) {
    glm::quat flat = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    glm::quat yaw = glm::angleAxis(glm::radians(sweep), glm::vec3(0, 1, 0));
    glm::quat roll = glm::angleAxis(glm::radians(bank), glm::vec3(0, 0, 1));
    return Place(position, roll * yaw * flat);
}

// Puts each point of a part where the original place puts it, but with x negated. A point at 1
// placed at x = 2 lands on 3, and its mirrored copy on -2 - 1 = -3. The negative x scale is also
// what tells addOnce that the winding has flipped.
Place Place::MirroredX() const {
    // Reflecting a rotation through x = 0 keeps its x part and turns its y and z parts round.
    return Place(position * glm::vec3(-1, 1, 1), glm::quat(rotation.w, rotation.x, -rotation.y, -rotation.z),
                 scale * glm::vec3(-1, 1, 1));
}

MeshBuilder& MeshBuilder::SetColor(glm::vec4 color) {
    color_ = color;
    return *this;
}

MeshBuilder& MeshBuilder::SetSubMesh(int index) {
    subMesh_ = std::max(index, 0);
    return *this;
}

MeshBuilder& MeshBuilder::SetSmooth(bool smooth) {
    smooth_ = smooth;
    return *this;
}

// The mirror plane is x = 0 before the frame is applied, so in a turned or moved frame the two
// halves stay symmetric about the frame's own plane.
MeshBuilder& MeshBuilder::SetMirrorX(bool mirror) {
    mirrorX_ = mirror;
    return *this;
}

MeshBuilder& MeshBuilder::SetDetail(float detail) {
    // At 1 the shapes get the divisions they ask for; the setting can only reduce them.
    detail_ = std::clamp(detail, 0.1f, 1.0f);
    return *this;
}

int MeshBuilder::divisions(int asked) const {
    // Six or fewer is a faceted shape by intent (a hexagonal gem, a four-sided spike), not a circle.
    if (asked <= kFewestRoundSides) return asked;
    // Rounds to the nearest count, so 24 sides at detail 0.5 become 12, and a round shape never
    // drops below kFewestRoundSides however low the detail.
    return std::max(kFewestRoundSides, int(std::lround(float(asked) * detail_)));
}

// The frame is applied after a part's own place, so a group of parts can be laid out about the
// origin and moved as one.
MeshBuilder& MeshBuilder::SetFrame(const Place& frame) {
    frame_ = frame;
    hasFrame_ = true;
    return *this;
}

MeshBuilder& MeshBuilder::Box(const Place& at, glm::vec3 size) {
    glm::vec2 h(0.5f * size.x, 0.5f * size.y);
    return Triangles(at, extrude({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, size.z, {}, false));
}

MeshBuilder& MeshBuilder::Wedge(const Place& at, glm::vec3 size) {
    // A right triangle in the (z, y) plane pushed along x: made along z, then turned a quarter about y.
    glm::vec2 h(0.5f * size.z, 0.5f * size.y);
    // The right angle sits at the low end towards -z: the wedge has its full height there and runs
    // out to an edge at +z.
    std::vector<Triangle> part = extrude({{-h.x, -h.y}, {h.x, -h.y}, {-h.x, h.y}}, size.x, {}, false);
    glm::quat turn = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0));
    for (auto& t : part) {
        for (int j = 0; j < 3; ++j) {
            t.p[j] = turn * t.p[j];
            t.n[j] = turn * t.n[j];
        }
    }
    return Triangles(at, part);
}

// Does not go through divisions, so a prism keeps its number of sides at any detail, and its side
// walls are shaded flat.
MeshBuilder& MeshBuilder::Prism(const Place& at, int sides, float radius, float length) {
    return Triangles(at, extrude(regularPolygon(std::max(sides, 3), radius), length, {}, false));
}

MeshBuilder& MeshBuilder::Cylinder(const Place& at, float radius, float length, int sides) {
    return Triangles(at, lathe({{radius, -0.5f * length}, {radius, 0.5f * length}}, divisions(sides)));
}

// With a tip radius of zero the profile already ends on the axis and the cone is pointed; a larger
// one leaves a flat top, which lathe closes with a disc. Negative radii are treated as zero.
MeshBuilder& MeshBuilder::Cone(const Place& at, float radius, float length, int sides, float tipRadius) {
    return Triangles(
        at, lathe({{radius, -0.5f * length}, {std::max(tipRadius, 0.0f), 0.5f * length}}, divisions(sides)));
}

// A half circle from -z to +z turned about z, with half as many rings as segments: 24 segments
// give 12 rings.
MeshBuilder& MeshBuilder::Sphere(const Place& at, float radius, int segments) {
    segments = divisions(std::max(segments, 4));
    int rings = std::max(segments / 2, 2);
    std::vector<glm::vec2> profile;
    for (int j = 0; j <= rings; ++j) {
        float a = glm::pi<float>() * float(j) / float(rings);
        // The pole radii are set to exactly zero because the sine of a rounded pi is not, and
        // lathe looks for ends that lie on the axis.
        bool pole = j == 0 || j == rings;
        profile.emplace_back(pole ? 0.0f : radius * std::sin(a), -radius * std::cos(a));
    }
    return Triangles(at, lathe(profile, segments));
}

MeshBuilder& MeshBuilder::IcoSphere(const Place& at, float radius, int subdivisions) {
    // Each subdivision doubles the divisions along every edge.
    int fewer = 0;
    // Drops one subdivision per halving of the detail: 0.5 drops one, 0.25 drops two, so a request
    // for 3 at 0.25 yields 80 faces instead of 1280. The small margin keeps rounding from missing
    // an exact half, and the second condition keeps the result from going below zero.
    for (float left = detail_; left <= 0.5f + 1e-4f && fewer < subdivisions; left *= 2.0f) ++fewer;
    return Triangles(at, icosphere(radius, subdivisions - fewer));
}

MeshBuilder& MeshBuilder::Lathe(const Place& at, const std::vector<glm::vec2>& profile, int sides) {
    return Triangles(at, lathe(profile, divisions(sides)));
}

MeshBuilder& MeshBuilder::Extrusion(const Place& at, const std::vector<glm::vec2>& outline, float depth,
                                    ExtrudeStyle style) {
    // Passes true for rounding, unlike Box and Prism, so gentle corners of a freely drawn outline
    // are shaded smoothly.
    return Triangles(at, extrude(outline, depth, style, true));
}

MeshBuilder& MeshBuilder::Ring(const Place& at, const std::vector<glm::vec2>& outline, float width,
                               float depth, float bevel) {
    return Triangles(at, ring(outline, width, depth, bevel));
}

MeshBuilder& MeshBuilder::Triangles(const Place& at, const std::vector<Triangle>& part) {
    addOnce(at, part);
    // The copy reuses the same triangles and differs only in its place; addOnce repairs the
    // winding that the reflection reverses.
    if (mirrorX_) addOnce(at.MirroredX(), part);
    return *this;
}

void MeshBuilder::addOnce(const Place& at, const std::vector<Triangle>& part) {
    // A mirroring scale turns every triangle inside out; swapping two corners turns it back.
    float handedness = at.scale.x * at.scale.y * at.scale.z;
    if (hasFrame_) handedness *= frame_.scale.x * frame_.scale.y * frame_.scale.z;
    bool mirrored = handedness < 0.0f;
    const int order[3] = {0, mirrored ? 2 : 1, mirrored ? 1 : 2};
    for (const Triangle& t : part) {
        glm::vec3 p[3];
        for (int j = 0; j < 3; ++j) {
            // Scale, then rotation, then position, and the frame in the same order on top. The
            // corners are read through order, so point, normal and texture coordinate stay
            // together after a swap.
            p[j] = at.position + at.rotation * (at.scale * t.p[order[j]]);
            if (hasFrame_) p[j] = frame_.position + frame_.rotation * (frame_.scale * p[j]);
        }
        glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        float twiceArea = glm::length(face);
        // Slivers (a squashed part, a pole) have no direction to shade by and add nothing to the shape.
        if (twiceArea <= 1e-10f) continue;
        for (int j = 0; j < 3; ++j) {
            // The flat face normal is the default and also the fallback when a part supplies a
            // normal too short to normalize.
            glm::vec3 n = face / twiceArea;
            if (smooth_) {
                // Normals take the inverse scale, so a squashed sphere still shades as one.
                glm::vec3 scaled = at.rotation * (t.n[order[j]] / at.scale);
                if (hasFrame_) scaled = frame_.rotation * (scaled / frame_.scale);
                if (glm::length(scaled) > kEpsilon) n = glm::normalize(scaled);
            }
            positions_.push_back(p[j]);
            normals_.push_back(n);
            uvs_.push_back(t.uv[order[j]]);
            colors_.push_back(color_);
        }
        // One entry per triangle against three in the corner arrays. Build finds a corner's
        // sub-mesh by dividing its index by three, so a skipped triangle must skip both.
        triangleSubMesh_.push_back(subMesh_);
    }
}

// Leaves the builder unchanged and returns a new mesh on each call. There is one sub-mesh up to
// the highest index used, so unused numbers in between stay empty, and a builder without triangles
// still gives one empty sub-mesh.
std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    int subMeshes = triangleSubMesh_.empty()
                        ? 1
                        : *std::max_element(triangleSubMesh_.begin(), triangleSubMesh_.end()) + 1;
    mesh->subMeshes.resize(size_t(subMeshes));
    // Corners that agree in every attribute become one vertex, so smooth parts share their vertices.
    std::map<std::array<float, 12>, uint32_t> known;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const glm::vec3 &p = positions_[i], &n = normals_[i];
        const glm::vec2& uv = uvs_[i];
        const glm::vec4& c = colors_[i];
        // Only exactly equal values merge. A box's 36 corners can become 24 vertices, since each
        // of its 8 points is needed with three different normals.
        std::array<float, 12> key = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        // The new index is taken before the vertex is pushed, so it is the position the vertex is
        // about to get; for a known key, the stored index is kept.
        auto [it, added] = known.emplace(key, uint32_t(mesh->vertices.size()));
        if (added) {
            mesh->vertices.push_back(p);
            mesh->normals.push_back(n);
            mesh->uv.push_back(uv);
            mesh->colors.push_back(c);
        }
        mesh->subMeshes[size_t(triangleSubMesh_[i / 3])].push_back(it->second);
    }
    return mesh;
}

// Scales about the origin, not the mesh's centre: if the farthest vertex is at 3 and the radius is
// 1.5, positions are halved. Normals can stay as they are because the scale is the same on each
// axis. A mesh with no vertex away from the origin is left untouched, which also avoids dividing
// by zero.
void FitRadius(engine::Mesh& mesh, float radius) {
    float farthest = 0.0f;
    for (const auto& v : mesh.vertices) farthest = std::max(farthest, glm::length(v));
    if (farthest <= 0.0f) return;
    for (auto& v : mesh.vertices) v *= radius / farthest;
    mesh.MarkChanged();
}

std::vector<glm::vec2> RegularOutline(int sides, float radius) {
    return regularPolygon(std::max(sides, 3), radius);
}

std::vector<glm::vec2> RoundedRectOutline(glm::vec2 size, float cornerRadius, int cornerSegments) {
    glm::vec2 half = 0.5f * glm::abs(size);
    // The radius can be at most half the shorter side, at which point the short ends become half
    // circles.
    float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    cornerSegments = std::max(cornerSegments, 1);
    const glm::vec2 centres[4] = {{half.x - r, half.y - r},
                                  {-half.x + r, half.y - r},
                                  {-half.x + r, -half.y + r},
                                  {half.x - r, -half.y + r}};
    std::vector<glm::vec2> outline;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= cornerSegments; ++k) {
            // Corner c covers the quarter turn that starts at c times 90 degrees, which matches
            // the order of the centres and makes the outline run counter-clockwise.
            float a = glm::half_pi<float>() * (float(c) + float(k) / float(cornerSegments));
            glm::vec2 p = centres[c] + r * glm::vec2(std::cos(a), std::sin(a));
            // With a radius of zero the points of a corner coincide, and only one of them is kept,
            // leaving a plain rectangle of four. A repeat of the very first point can remain at
            // the end when the radius is at its limit; extrude and ring drop it.
            if (outline.empty() || glm::distance(p, outline.back()) > kEpsilon) outline.push_back(p);
        }
    }
    return outline;
}

// Tips and notches alternate, starting with a tip along +y: five points give ten corners, 36
// degrees apart. Fewer than two points are raised to two, which makes a four-cornered shape.
std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius) {
    points = std::max(points, 2);
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        float a = glm::half_pi<float>() + glm::pi<float>() * float(i) / float(points);
        float radius = i % 2 == 0 ? outerRadius : innerRadius;
        outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return outline;
}

}  // namespace content
