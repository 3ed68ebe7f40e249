#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace content {

// What a renderer needs to show a model: the mesh and one material per sub-mesh, in sub-mesh order.
struct ModelLook {
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
};

// Where a part goes: it is scaled, then rotated, then moved to `position`. The rotation is given as Euler
// degrees (Z, then X, then Y, as everywhere in the game) or as a quaternion. A negative scale mirrors the
// part; its triangles are turned round so that they still face outwards.
struct Place {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    Place() = default;
    Place(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));
    Place(glm::vec3 position, glm::quat rotation, glm::vec3 scale = glm::vec3(1.0f));

    // A placement whose +z looks along `direction` (its +y kept as near world up as it can be).
    static Place Facing(glm::vec3 position, glm::vec3 direction, glm::vec3 scale = glm::vec3(1.0f));
    // For outlines drawn in the top view (x to the right, y forward): lays the xy plane into the xz plane,
    // then sweeps it back by `sweep` degrees about y and banks it by `bank` degrees about z (positive
    // lifts +x). Good for wings and fins.
    static Place Laid(glm::vec3 position, float sweep = 0.0f, float bank = 0.0f);

    // The same placement reflected through the plane x = 0 (the other wing of a ship).
    Place MirroredX() const;
};

// Optional shaping of an Extrusion.
struct ExtrudeStyle {
    float bevel = 0.0f;  // chamfer at both caps: the cap outline is inset by this much and set back as far
    float taper = 1.0f;  // size of the front (+z) outline relative to the back one, about the outline origin
};

// Builds one engine::Mesh out of simple parts, for the procedural ships. The builder keeps a current
// style (colour, sub-mesh, smooth or flat normals, mirroring) that applies to every part added after it
// is set, so a model reads as a list of parts:
//
//     MeshBuilder b;
//     b.SetColor(kHull).SetMirrorX(true).Extrusion(Place::Laid({0, 0, -0.2f}), wingOutline, 0.05f);
//     b.SetColor(kGlow).SetSubMesh(1).SetSmooth(true).Sphere({{0, 0, 1}}, 0.2f);
//     auto mesh = b.Build("Ship");
//
// Every part is closed and its triangles face outwards (clockwise seen from outside, so the cross
// product of (b - a) and (c - a) points out). Round parts (prism, cylinder, cone, sphere, lathe) run
// along their local z axis and are centred on it; an extrusion takes an outline in the xy plane and
// pushes it along z. Flat parts (box, wedge, prism, extrusion caps) keep hard edges even when smooth
// normals are on; smoothing rounds curved surfaces and gentle corners only. UVs are a simple projection
// per face (box, extrusion) or around the axis (round parts).
class MeshBuilder {
public:
    // Vertex colour of the following parts (multiplied with the material colour). Default white.
    MeshBuilder& SetColor(glm::vec4 color);
    // Sub-mesh the following parts go to, so each can have its own material. Default 0.
    MeshBuilder& SetSubMesh(int index);
    // Smooth (true) or flat, faceted (false) normals for the following parts. Default flat.
    MeshBuilder& SetSmooth(bool smooth);
    // When on, every following part is added twice: as placed and mirrored through x = 0. Default off.
    MeshBuilder& SetMirrorX(bool mirror);
    // A placement applied on top of every following part's own (after mirroring), so a finished
    // sub-model built in its own space can be put somewhere else (a weapon inside a tile). Default none.
    MeshBuilder& SetFrame(const Place& frame);
    // How finely the following round parts are divided, from 0.1 to 1 (the default): a cylinder's,
    // cone's, lathe's or sphere's sides are scaled by it, though never below six, and a part asked
    // for with six sides or fewer keeps them; a geodesic sphere loses a subdivision for each halving.
    // A model drawn small on screen (the board's tiles) needs far fewer triangles to look the same.
    MeshBuilder& SetDetail(float detail);

    // A box of the given full size, centred on the placement.
    MeshBuilder& Box(const Place& at, glm::vec3 size);
    // A ramp filling a box of the given size: full bottom (-y) and back (-z) faces, sloping down to +z.
    MeshBuilder& Wedge(const Place& at, glm::vec3 size);
    // A regular prism along z with `sides` flat sides, one corner pointing along +y.
    MeshBuilder& Prism(const Place& at, int sides, float radius, float length);
    // A capped cylinder along z.
    MeshBuilder& Cylinder(const Place& at, float radius, float length, int sides = 24);
    // A cone along z with its tip at +length/2; a tip radius above zero cuts it into a frustum.
    MeshBuilder& Cone(const Place& at, float radius, float length, int sides = 24, float tipRadius = 0.0f);
    // A latitude/longitude sphere with its poles on the z axis; `segments` around, half as many rings.
    MeshBuilder& Sphere(const Place& at, float radius, int segments = 24);
    // A geodesic sphere: an icosahedron split `subdivisions` times (0 gives the 20-faced gem).
    MeshBuilder& IcoSphere(const Place& at, float radius, int subdivisions = 1);
    // A profile of (radius, z) points turned about the z axis. Open ends away from the axis are capped;
    // a profile whose last point repeats the first is a closed loop (a ring, a torus).
    MeshBuilder& Lathe(const Place& at, const std::vector<glm::vec2>& profile, int sides = 24);
    // A simple polygon in the xy plane (either winding, convex or not) pushed `depth` along z, centred.
    MeshBuilder& Extrusion(const Place& at, const std::vector<glm::vec2>& outline, float depth,
                           ExtrudeStyle style = {});
    // A frame along an outline: the band between the outline and the outline moved `width` inwards,
    // pushed `depth` along z and centred, with a hole in the middle. A bevel chamfers both edges of both
    // faces. Good for the rims of badges and tiles.
    MeshBuilder& Ring(const Place& at, const std::vector<glm::vec2>& outline, float width, float depth,
                      float bevel = 0.0f);

    // One triangle of a part in its own space: corners (clockwise seen from outside), the normals smooth
    // shading uses at them, and uvs.
    struct Triangle {
        glm::vec3 p[3];
        glm::vec3 n[3];
        glm::vec2 uv[3];
    };

    // A hand-made part, for shapes the others do not cover; the parts above are built through it.
    // Triangles without area are dropped.
    MeshBuilder& Triangles(const Place& at, const std::vector<Triangle>& part);

    // Triangles added so far, over all sub-meshes.
    int triangleCount() const { return int(triangleSubMesh_.size()); }

    // A new mesh with everything added so far: vertices, normals, uvs, colours and sub-meshes (as many as
    // the highest sub-mesh index used, plus one). The builder is left as it was.
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    void addOnce(const Place& at, const std::vector<Triangle>& part);
    // The sides a round part asked for with `asked` gets at the current detail.
    int divisions(int asked) const;
    static constexpr int kFewestRoundSides = 6;

    glm::vec4 color_{1.0f};
    int subMesh_ = 0;
    bool smooth_ = false;
    bool mirrorX_ = false;
    bool hasFrame_ = false;
    float detail_ = 1.0f;
    Place frame_;

    // Corners, three per triangle in the order added; Build() joins the identical ones.
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> triangleSubMesh_;  // one per triangle
};

// The detail of the models the battle shows (MeshBuilder::SetDetail): its ships, bosses and weapons are
// a few dozen to a couple of hundred pixels across there, against a whole screen in the menus.
inline constexpr float kBattleModelDetail = 0.5f;

// Scales a finished model about its origin so its farthest vertex lies at `radius`.
void FitRadius(engine::Mesh& mesh, float radius);

// Outlines for Extrusion and Ring, counter-clockwise in the xy plane and centred on the origin.
// A regular polygon with one corner pointing along +y, as Prism makes it.
std::vector<glm::vec2> RegularOutline(int sides, float radius);
// A rectangle of the given full size whose corners are quarter circles of `cornerRadius`, each drawn
// with `cornerSegments` straight pieces.
std::vector<glm::vec2> RoundedRectOutline(glm::vec2 size, float cornerRadius, int cornerSegments = 6);
// A star of `points` tips at `outerRadius` with the notches between them at `innerRadius`, one tip
// pointing along +y.
std::vector<glm::vec2> StarOutline(int points, float outerRadius, float innerRadius);

}  // namespace content
