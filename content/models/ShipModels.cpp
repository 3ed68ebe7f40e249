/*
 * Models the player's ship and the enemy fighters as lists of simple solids, all in one shared
 * unit scale that is settled at the end. A public function makes a MeshBuilder, sets its detail,
 * lets parts be added (for fighters through one of five shape functions), builds the mesh and then
 * fits it to the common radius. The builder is the state that passes between these steps: colour,
 * sub-mesh, smoothing and mirroring stay as last set, so the order of the calls decides how a part
 * looks and whether it appears twice.
 */
#include "content/models/ShipModels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/models/BossModels.hpp"
#include "content/models/MeshBuilder.hpp"

namespace content {

namespace {

constexpr int kHull = 0;
constexpr int kGlow = 1;
// Kinds run through the shapes twice, the second time as heavy versions: kind 7 has shape index (7
// - 1) % 5 = 1 and is heavy because 7 > 5. Raising this number alone would make kind 11 another
// heavy dart.
constexpr int kFighterKinds = 10;
constexpr int kFighterShapes = 5;

const glm::vec4 kDarkMetal{0.15f, 0.16f, 0.19f, 1.0f};
const glm::vec4 kMetal{0.33f, 0.35f, 0.39f, 1.0f};

const glm::vec4 kPlayerHull{0.80f, 0.82f, 0.86f, 1.0f};
const glm::vec4 kPlayerPanel{0.30f, 0.34f, 0.42f, 1.0f};
const glm::vec4 kPlayerStripe{0.95f, 0.72f, 0.18f, 1.0f};
const glm::vec4 kPlayerGlass{0.10f, 0.22f, 0.40f, 1.0f};
const glm::vec4 kPlayerGlow{0.60f, 0.85f, 1.00f, 1.0f};

// The world whose clan first sends a fighter type into battle, and so whose colours it wears.
int clanWorldOf(int kind) { return kind <= 3 ? 1 : kind <= 7 ? 2 : 3; }

// An engine at `position` blowing along -z: housing, glowing nozzle disc and a short flame. Leaves the
// builder on the hull sub-mesh.
void thruster(MeshBuilder& b, glm::vec3 position, float radius, float length, glm::vec4 housing,
              glm::vec4 glow) {
    // Mirroring is left as the caller set it, so one call with it on gives a pair of engines.
    // Smoothing stays on and the colour stays `glow` afterwards; a caller that wants facets or
    // hull paint next has to set them again.
    b.SetSubMesh(kHull).SetSmooth(true).SetColor(housing);
    b.Cylinder({position}, radius, length, 12);
    glm::vec3 back = position - glm::vec3(0, 0, 0.5f * length);
    b.SetSubMesh(kGlow).SetColor(glow);
    // The disc is 0.02 thick and centred 0.01 behind the housing, so its front face touches the
    // housing's rear end.
    b.Cylinder({back - glm::vec3(0, 0, 0.01f)}, radius * 0.8f, 0.02f, 12);
    // Turned 180 degrees about y so the tip points backwards, and centred half its length behind
    // the disc so its base sits on the disc's rear face. For the dart (z -0.72, radius 0.16,
    // length 0.2) the housing ends at -0.82, the disc at -0.84 and the flame at about -1.10.
    b.Cone({back - glm::vec3(0, 0, 0.02f + 0.8f * radius), {0, 180, 0}}, radius * 0.6f, 1.6f * radius, 10);
    b.SetSubMesh(kHull);
}

// What sets apart two fighters of the same shape; MakeEnemyFighter fills it from the kind.
struct Look {
    glm::vec4 accent;
    glm::vec4 glow;
    bool heavy;  // types 6 to 10: armour plates and guns on top of the base shape
};

// Type 1 and 6: a dart with a delta wing and one engine.
void buildDart(MeshBuilder& b, const Look& look) {
    b.SetSubMesh(kHull).SetSmooth(false).SetColor(kDarkMetal);
    // The profile starts away from the axis, so the tail is capped, and ends on it, which gives
    // the pointed nose at z = 0.95. Six sides stay six at any detail.
    b.Lathe({{0, 0, 0}, {0, 0, 30}, {1, 0.7f, 1}},
            {{0.22f, -0.7f}, {0.26f, -0.2f}, {0.14f, 0.5f}, {0.0f, 0.95f}}, 6);
    b.SetColor(look.accent)
        .Extrusion(
            Place::Laid({0, -0.02f, 0}),
            {{0.0f, 0.35f}, {0.9f, -0.55f}, {0.85f, -0.7f}, {0.0f, -0.5f}, {-0.85f, -0.7f}, {-0.9f, -0.55f}},
            0.07f, {0.02f, 1.0f});
    // The turn of -90 degrees about y stands the outline upright: its x runs along the ship, its y
    // stays up and the depth becomes the fin's thickness. The point (-0.35, 0.4) thus lands at y
    // 0.52, z -0.80, behind the root, which ends at z -0.75.
    b.SetColor(kMetal).Extrusion({{0, 0.12f, -0.45f}, {0, -90, 0}},
                                 {{-0.3f, 0.0f}, {0.15f, 0.0f}, {-0.35f, 0.4f}}, 0.05f);
    thruster(b, {0, 0, -0.72f}, 0.16f, 0.2f, kMetal, look.glow);
    b.SetSubMesh(kGlow).SetColor(look.glow).Box({{0, 0.1f, 0.45f}, {-20, 0, 0}}, {0.16f, 0.03f, 0.12f});
    if (look.heavy) {
        b.SetSubMesh(kHull).SetMirrorX(true).SetColor(kMetal);
        b.Cylinder({{0.55f, -0.06f, -0.15f}}, 0.05f, 0.7f, 8);
        b.SetColor(look.accent).Box({{0.3f, 0.06f, -0.2f}, {0, 0, -10}}, {0.3f, 0.06f, 0.5f});
        // The barrel ends at -0.15 + 0.35 = 0.20, so this ball sits on its muzzle. The other
        // shapes' guns are tipped the same way; moving or lengthening a gun means moving its ball
        // too.
        b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0.55f, -0.06f, 0.22f}}, 0.04f, 8);
        b.SetMirrorX(false);
    }
}

// Type 2 and 7: a pod between two engine booms joined by a straight wing.
void buildTwinBoom(MeshBuilder& b, const Look& look) {
    b.SetSubMesh(kHull).SetSmooth(true).SetColor(kDarkMetal);
    // With a radius of 1 the scale gives the pod's half-sizes directly.
    b.Sphere({{0, 0, 0.2f}, {0, 0, 0}, {0.3f, 0.26f, 0.55f}}, 1.0f, 16);
    b.SetSmooth(false).SetColor(look.accent).Box({{0, 0, -0.05f}}, {1.3f, 0.06f, 0.35f});
    b.SetMirrorX(true);
    // The boom covers z -0.5 to 0.4; the cone below starts at 0.4 and the engine housing ends at
    // -0.5, so the three join without a gap. The wing reaches x = 0.65, inside the boom.
    b.SetSmooth(true).SetColor(kMetal).Cylinder({{0.62f, 0, -0.05f}}, 0.1f, 0.9f, 12);
    b.SetColor(look.accent).Cone({{0.62f, 0, 0.5f}}, 0.1f, 0.2f, 12);
    b.SetSmooth(false)
        .SetColor(kDarkMetal)
        .Extrusion({{0.62f, 0.08f, -0.4f}, {0, -90, 0}}, {{-0.15f, 0.0f}, {0.15f, 0.0f}, {-0.1f, 0.28f}},
                   0.04f);
    thruster(b, {0.62f, 0, -0.55f}, 0.09f, 0.1f, kDarkMetal, look.glow);
    b.SetMirrorX(false);
    b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0, 0.06f, 0.7f}}, 0.08f, 10);
    if (look.heavy) {
        b.SetSubMesh(kHull).SetMirrorX(true).SetSmooth(false).SetColor(kMetal);
        b.Box({{0.3f, -0.08f, 0.1f}}, {0.08f, 0.08f, 0.6f});
        b.SetColor(look.accent).Wedge({{0.62f, 0.12f, 0.0f}}, {0.12f, 0.1f, 0.4f});
        b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0.3f, -0.08f, 0.42f}}, 0.035f, 8);
        b.SetMirrorX(false);
    }
}

// Type 3 and 8: a crescent wing wrapped round a glowing core.
void buildCrescent(MeshBuilder& b, const Look& look) {
    // Open at the front: the arc runs from 30 degrees left of forward round the back to 30 degrees right.
    std::vector<glm::vec2> crescent;
    // Thirteen points, 25 degrees apart, along the outer edge; i = 6 is straight back at 270
    // degrees.
    for (int i = 0; i <= 12; ++i) {
        float a = glm::radians(120.0f + 300.0f * float(i) / 12.0f);
        crescent.emplace_back(0.9f * std::cos(a), 0.9f * std::sin(a) - 0.1f);
    }
    // The inner edge is walked the other way so that both arcs form one closed outline that does
    // not cross itself. Its centre lies further forward than the outer one's (0.05 against -0.1),
    // so the wing is 0.5 deep at the back and thins to about 0.23 at the tips.
    for (int i = 12; i >= 0; --i) {
        float a = glm::radians(120.0f + 300.0f * float(i) / 12.0f);
        crescent.emplace_back(0.55f * std::cos(a), 0.55f * std::sin(a) + 0.05f);
    }
    b.SetSubMesh(kHull).SetSmooth(false).SetColor(look.accent);
    b.Extrusion(Place::Laid({0, 0, 0}), crescent, 0.1f, {0.03f, 1.0f});
    b.SetColor(kDarkMetal).SetSmooth(true).Sphere({{0, 0, -0.05f}, {0, 0, 0}, {1, 0.7f, 1}}, 0.32f, 16);
    b.SetSmooth(false).SetColor(kMetal).SetMirrorX(true);
    b.Box({{0.4f, 0, -0.05f}, {0, 0, 0}}, {0.3f, 0.06f, 0.1f});
    b.Cone(Place::Facing({0.35f, 0, 0.68f}, {0, 0, 1}), 0.05f, 0.3f, 6);
    b.SetMirrorX(false);
    // Raised so that it breaks through the top of the dark core: it reaches y = 0.3, the flattened
    // core 0.7 * 0.32 = 0.224.
    b.SetSubMesh(kGlow).SetColor(look.glow).IcoSphere({{0, 0.1f, -0.05f}}, 0.2f, 1);
    thruster(b, {0, 0, -0.4f}, 0.12f, 0.15f, kDarkMetal, look.glow);
    if (look.heavy) {
        b.SetSubMesh(kHull).SetMirrorX(true).SetColor(kDarkMetal).SetSmooth(false);
        // Thicker than the wing (0.16 against 0.1), so the plate stands 0.03 proud of both faces.
        b.Extrusion(Place::Laid({0, 0, 0}, 0, 0), {{0.55f, 0.35f}, {0.85f, 0.3f}, {0.75f, 0.55f}}, 0.16f);
        b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0.78f, 0.05f, 0.4f}}, 0.04f, 8);
        b.SetMirrorX(false);
    }
}

// Type 4 and 9: a hexagonal body with four fins in an X, an engine at each fin tip.
void buildXFin(MeshBuilder& b, const Look& look) {
    b.SetSubMesh(kHull).SetSmooth(false).SetColor(kDarkMetal);
    b.Prism({{0, 0, -0.05f}}, 6, 0.2f, 1.0f);
    // Starts at z = 0.45, where the body ends, with the same radius and six sides, so the edges
    // line up; the glowing cap in front matches its tip radius of 0.06.
    b.SetColor(look.accent).Cone({{0, 0, 0.6f}}, 0.2f, 0.3f, 6, 0.06f);
    b.SetSubMesh(kGlow).SetColor(look.glow).Prism({{0, 0, 0.76f}}, 6, 0.06f, 0.03f);
    // Banks of 145 and -145 degrees point to -x, so the four passes cover both sides and mirroring
    // has to stay off here.
    for (float bank : {35.0f, -35.0f, 145.0f, -145.0f}) {
        b.SetSubMesh(kHull).SetColor(look.accent);
        b.Extrusion(Place::Laid({0, 0, -0.2f}, 0, bank),
                    {{0.1f, 0.2f}, {0.75f, -0.15f}, {0.75f, -0.4f}, {0.1f, -0.4f}}, 0.05f);
        // The fin's outer end after banking, worked out by hand because the thruster is not placed
        // through the fin's Place: a bank of 35 gives about (0.61, 0.43).
        glm::vec3 tip(0.75f * std::cos(glm::radians(bank)), 0.75f * std::sin(glm::radians(bank)), -0.3f);
        thruster(b, tip, 0.07f, 0.35f, kMetal, look.glow);
    }
    if (look.heavy) {
        // Relies on the last thruster having left the builder on the hull sub-mesh.
        b.SetSmooth(false).SetColor(kMetal).SetMirrorX(true);
        b.Box({{0.2f, 0, 0.2f}}, {0.1f, 0.1f, 0.5f});
        b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0.2f, 0, 0.47f}}, 0.035f, 8);
        b.SetMirrorX(false);
    }
}

// Type 5 and 10: a broad bomber with a wedge nose and two heavy engines.
void buildBomber(MeshBuilder& b, const Look& look) {
    b.SetSubMesh(kHull).SetSmooth(false).SetColor(kDarkMetal);
    b.Box({{0, 0, -0.1f}}, {0.6f, 0.22f, 0.9f});
    b.SetColor(look.accent).Wedge({{0, -0.01f, 0.55f}}, {0.6f, 0.2f, 0.4f});
    b.SetColor(kMetal).Box({{0, 0.14f, -0.1f}}, {0.3f, 0.06f, 0.6f});
    b.SetMirrorX(true);
    b.SetColor(look.accent)
        .Extrusion(Place::Laid({0.28f, -0.03f, 0}, 0, -5),
                   {{0.0f, 0.2f}, {0.5f, -0.15f}, {0.5f, -0.5f}, {0.0f, -0.45f}}, 0.06f, {0.015f, 1.0f});
    thruster(b, {0.22f, 0, -0.62f}, 0.13f, 0.25f, kMetal, look.glow);
    b.SetSubMesh(kGlow).SetColor(look.glow).Box({{0.15f, 0.05f, 0.58f}, {-25, 0, 0}}, {0.1f, 0.03f, 0.12f});
    // Mirroring is still on from the wings, so these guns come in pairs; it is switched off after
    // the block for both versions.
    if (look.heavy) {
        b.SetSubMesh(kHull).SetSmooth(false).SetColor(kMetal);
        b.Cylinder({{0.62f, -0.08f, -0.1f}}, 0.06f, 0.6f, 8);
        b.SetColor(kDarkMetal).Box({{0.62f, -0.02f, -0.1f}}, {0.04f, 0.1f, 0.3f});
        b.SetSubMesh(kGlow).SetColor(look.glow).Sphere({{0.62f, -0.08f, 0.22f}}, 0.045f, 8);
    }
    b.SetMirrorX(false);
}

}  // namespace

std::shared_ptr<engine::Mesh> MakePlayerShip(float detail) {
    MeshBuilder b;
    // Applies to parts added later, so it has to come before the first one.
    b.SetDetail(detail);
    b.SetSubMesh(kHull).SetSmooth(true).SetColor(kPlayerHull);
    // Fuselage: a long needle nose swelling into the engine block.
    b.Lathe({{0, 0, 0}, {0, 0, 0}, {1, 0.75f, 1}},
            {{0.0f, -0.72f}, {0.2f, -0.7f}, {0.24f, -0.4f}, {0.2f, 0.1f}, {0.1f, 0.6f}, {0.0f, 0.98f}}, 16);
    b.SetColor(kPlayerGlass).Sphere({{0, 0.11f, 0.2f}, {0, 0, 0}, {0.09f, 0.08f, 0.24f}}, 1.0f, 14);
    b.SetSmooth(false).SetMirrorX(true);
    // Arrowhead wings with a gold stripe and a cannon at each tip.
    b.SetColor(kPlayerHull)
        .Extrusion(Place::Laid({0, -0.02f, 0}, 0, 4),
                   {{0.12f, 0.35f}, {0.9f, -0.45f}, {0.9f, -0.62f}, {0.15f, -0.55f}}, 0.06f, {0.018f, 1.0f});
    // Shares the wing's placement but is 0.08 thick against 0.06, so it shows 0.01 above and below
    // instead of lying in the same plane.
    b.SetColor(kPlayerStripe)
        .Extrusion(Place::Laid({0, -0.02f, 0}, 0, 4),
                   {{0.35f, 0.05f}, {0.85f, -0.44f}, {0.85f, -0.5f}, {0.35f, -0.05f}}, 0.08f);
    // The 4 degree bank lifts the wing to about y = 0.04 at this distance from the middle, which
    // is why the cannon sits at 0.05.
    b.SetColor(kPlayerPanel).Cylinder({{0.88f, 0.05f, -0.35f}}, 0.035f, 0.55f, 8);
    // Canted tail fins.
    b.SetColor(kPlayerPanel)
        .Extrusion(Place::Laid({0.12f, 0.08f, -0.35f}, 0, 65),
                   {{0.0f, 0.15f}, {0.35f, -0.2f}, {0.35f, -0.35f}, {0.0f, -0.3f}}, 0.04f);
    thruster(b, {0.13f, -0.02f, -0.72f}, 0.1f, 0.2f, kPlayerPanel, kPlayerGlow);
    b.SetSubMesh(kGlow).SetColor(kPlayerGlow).Sphere({{0.88f, 0.05f, -0.05f}}, 0.03f, 8);
    b.SetMirrorX(false);
    auto mesh = b.Build("PlayerShip");
    // The farthest vertex sets the scale, so the sizes above are relative: a part that reaches
    // further out than the rest makes the whole ship smaller.
    FitRadius(*mesh, kShipModelRadius);
    return mesh;
}

std::shared_ptr<engine::Mesh> MakeEnemyFighter(int kind, float detail) {
    // Done before the table lookup, since kind 0 would give index -1; the mesh is then named after
    // type 1 as well.
    if (kind < 1 || kind > kFighterKinds) kind = 1;
    using Build = void (*)(MeshBuilder&, const Look&);
    // The order is the numbering of the types: entry 0 serves kinds 1 and 6, entry 4 kinds 5 and
    // 10.
    static const Build kShapes[kFighterShapes] = {buildDart, buildTwinBoom, buildCrescent, buildXFin,
                                                  buildBomber};
    int world = clanWorldOf(kind);
    Look look{ClanAccentColor(world), ClanGlowColor(world), kind > kFighterShapes};
    MeshBuilder builder;
    builder.SetDetail(detail);
    kShapes[(kind - 1) % kFighterShapes](builder, look);
    auto mesh = builder.Build("EnemyFighter" + std::to_string(kind));
    FitRadius(*mesh, kShipModelRadius);
    return mesh;
}

}  // namespace content
