/*
 * Builds the meshes of the slot weapons and the enemies' bolt in code, and the materials for them,
 * for beams drawn as lines and for explosion particles. A weapon goes from its type through a
 * switch to one helper, which adds primitives to a caller's builder; the model maker then builds
 * the mesh and pairs it with two materials in sub-mesh order. The helpers share nothing but the
 * builder, whose sub-mesh, colour, smoothing and mirror settings stay in force until changed, so
 * the order of calls within a helper matters. The line materials take a separate path: a small
 * picture is computed from a core and an edge colour and put on an additive material.
 */
#include "content/models/WeaponModels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/Texture.hpp"

namespace content {

namespace {

using engine::Material;
using engine::MaterialMode;

constexpr int kBody = kWeaponBodySubMesh;
constexpr int kGlow = kWeaponGlowSubMesh;

const glm::vec4 kDarkMetal{0.16f, 0.17f, 0.21f, 1.0f};
const glm::vec4 kMetal{0.42f, 0.45f, 0.50f, 1.0f};
const glm::vec4 kPale{0.86f, 0.88f, 0.92f, 1.0f};
const glm::vec4 kCyan{0.20f, 0.80f, 1.00f, 1.0f};
const glm::vec4 kCyanGlow{0.55f, 0.90f, 1.00f, 1.0f};
const glm::vec4 kViolet{0.62f, 0.32f, 0.95f, 1.0f};
const glm::vec4 kVioletGlow{0.78f, 0.45f, 1.00f, 1.0f};
const glm::vec4 kOrange{1.00f, 0.50f, 0.10f, 1.0f};
const glm::vec4 kOrangeGlow{1.00f, 0.62f, 0.18f, 1.0f};
const glm::vec4 kHotWhite{1.00f, 0.97f, 0.85f, 1.0f};
const glm::vec4 kTracerGlow{1.00f, 0.92f, 0.55f, 1.0f};

// The small grey emission adds the same faint light to each colour channel, whatever the lamps do.
std::shared_ptr<Material> bodyMaterial(const std::string& name) {
    auto m = std::make_shared<Material>(MaterialMode::Lit);
    m->name = name;
    m->smoothness = 0.6f;
    m->emission = glm::vec3(0.04f);
    return m;
}

// The tint defaults to white because the models carry their glow colours in the vertices; callers
// pass another value mainly to lower the alpha.
std::shared_ptr<Material> glowMaterial(const std::string& name, glm::vec4 color = glm::vec4(1.0f)) {
    auto m = std::make_shared<Material>(MaterialMode::Additive, color);
    m->name = name;
    return m;
}

// A white-nosed missile with a cyan band and four cyan tail fins, its flame behind it.
void addMissile(MeshBuilder& b) {
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kPale);
    // Cylinders are centred on their place: this one runs from z = -0.35 to 0.27, where the nose
    // profile starts at the same radius of 0.07. Moving or resizing one means changing the other.
    b.Cylinder({{0, 0, -0.04f}}, 0.07f, 0.62f, 16);
    b.Lathe({}, {{0.07f, 0.27f}, {0.062f, 0.35f}, {0.04f, 0.43f}, {0.0f, 0.5f}}, 16);
    // The band's radius is 0.004 more than the body's, so the two surfaces do not coincide and
    // flicker.
    b.SetColor(kCyan).Cylinder({{0, 0, 0.16f}}, 0.074f, 0.06f, 16);
    b.SetColor(kDarkMetal).Cone({{0, 0, -0.39f}, {0, 180, 0}}, 0.062f, 0.06f, 16, 0.048f);
    b.SetSmooth(false).SetColor(kCyan);
    // One fin profile is turned about the long axis four times. Its root at 0.05 lies inside the
    // body's radius of 0.07, so no gap shows where the fin meets the round hull.
    for (float bank : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.Extrusion(Place::Laid({0, 0, 0}, 0, bank),
                    {{0.05f, -0.1f}, {0.19f, -0.24f}, {0.19f, -0.34f}, {0.05f, -0.33f}}, 0.018f);
    }
    b.SetSubMesh(kGlow).SetSmooth(true).SetColor(kCyanGlow);
    b.Cone({{0, 0, -0.45f}, {0, 180, 0}}, 0.045f, 0.1f, 12);
    b.SetSubMesh(kBody).SetSmooth(false);
}

// The railgun's slug: a long white-hot spindle inside a blue-cyan sheath, both glowing.
void addSlug(MeshBuilder& b) {
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kHotWhite);
    // Profile points are radius and z. Both ends have radius 0, so the spindle closes in points
    // and needs no caps.
    b.Lathe({}, {{0.0f, -0.5f}, {0.025f, -0.32f}, {0.035f, 0.05f}, {0.028f, 0.35f}, {0.0f, 0.5f}}, 12);
    b.SetSubMesh(kGlow).SetColor(kCyanGlow);
    // A unit sphere stretched to a half length of 0.46 about z = 0.02 covers -0.44 to 0.48, so the
    // core's tips stick out at both ends.
    b.Sphere({{0, 0, 0.02f}, {0, 0, 0}, {0.075f, 0.075f, 0.46f}}, 1.0f, 16);
    b.SetSubMesh(kBody).SetSmooth(false);
}

// A horn-shaped emitter that flares towards its orange lens.
void addOrangeEmitter(MeshBuilder& b) {
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kDarkMetal);
    b.Cylinder({{0, 0, -0.3f}}, 0.12f, 0.4f, 16);
    // The horn starts at z = -0.12 with radius 0.11, just inside the barrel, which ends at -0.1
    // with radius 0.12. The last two points share a radius and form a straight rim up to z = 0.45,
    // where the lens disc begins.
    b.SetColor(kOrange).Lathe(
        {}, {{0.11f, -0.12f}, {0.13f, 0.08f}, {0.19f, 0.28f}, {0.28f, 0.41f}, {0.28f, 0.45f}}, 20);
    b.SetColor(kPale).Cylinder({{0, 0, -0.08f}}, 0.125f, 0.05f, 16);
    b.SetSmooth(false).SetColor(kMetal).SetMirrorX(true);
    b.Box({{0.15f, 0, -0.34f}}, {0.08f, 0.03f, 0.22f});
    // The mirror must be off before the upper and lower fins: they sit at x = 0, so a mirrored
    // copy would land on the original.
    b.SetMirrorX(false);
    b.Box({{0, 0.15f, -0.34f}}, {0.03f, 0.08f, 0.22f});
    b.Box({{0, -0.15f, -0.34f}}, {0.03f, 0.08f, 0.22f});
    b.SetSubMesh(kGlow).SetSmooth(true).SetColor(kOrangeGlow);
    b.Cylinder({{0, 0, 0.46f}}, 0.24f, 0.02f, 24);
    b.SetColor(kHotWhite).Sphere({{0, 0, 0.45f}, {0, 0, 0}, {1, 1, 0.5f}}, 0.1f, 14);
    b.SetSubMesh(kBody).SetSmooth(false);
}

// A fork: a round base with a glowing coil and two prongs holding a violet orb between their tips.
void addPlasmaEmitter(MeshBuilder& b) {
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kDarkMetal);
    b.Cylinder({{0, 0, -0.32f}}, 0.16f, 0.36f, 16);
    b.SetColor(kMetal).Cone({{0, 0, -0.08f}}, 0.16f, 0.12f, 16, 0.1f);
    b.SetSmooth(false).SetColor(kViolet).SetMirrorX(true);
    // The 6 degree turn leans the prongs apart towards their tips. At the orb's z of 0.33 their
    // inner faces are about 0.144 from the axis, which clears the orb's radius of 0.13; a larger
    // orb or a smaller angle would make them touch.
    b.Box({{0.165f, 0, 0.19f}, {0, 6, 0}}, {0.07f, 0.11f, 0.5f});
    b.SetColor(kPale).Box({{0.2f, 0, 0.455f}, {0, 6, 0}}, {0.08f, 0.12f, 0.08f});
    b.SetMirrorX(false);
    b.SetSubMesh(kGlow).SetSmooth(true).SetColor(kVioletGlow);
    b.IcoSphere({{0, 0, 0.33f}}, 0.13f, 2);
    b.SetColor(kCyanGlow).IcoSphere({{0, 0, 0.33f}}, 0.07f, 1);
    std::vector<glm::vec2> coil;
    // Nine points trace a small circle of radius 0.022, centred 0.175 from the axis. The remainder
    // makes the last point use angle 0 again, so it equals the first exactly and the ring closes
    // without a seam from rounding.
    for (int i = 0; i <= 8; ++i) {
        float a = glm::two_pi<float>() * float(i % 8) / 8.0f;
        coil.emplace_back(0.175f + 0.022f * std::cos(a), -0.25f + 0.022f * std::sin(a));
    }
    b.SetColor(kVioletGlow).Lathe({}, coil, 20);
    b.SetSubMesh(kBody).SetSmooth(false);
}

// A domed mount on a round base with twin barrels, their muzzles glowing like the tracers.
void addTurret(MeshBuilder& b) {
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kDarkMetal);
    // The quarter turn about x stands the cylinder's axis upright along y, so the base is a flat
    // disc from y = -0.26 to -0.18. The cyan ring above starts at -0.185, slightly sunk into it.
    b.Cylinder({{0, -0.22f, -0.08f}, {90, 0, 0}}, 0.26f, 0.08f, 20);
    b.SetColor(kCyan).Cylinder({{0, -0.17f, -0.08f}, {90, 0, 0}}, 0.22f, 0.03f, 20);
    b.SetColor(kPale).Sphere({{0, -0.12f, -0.08f}, {0, 0, 0}, {0.2f, 0.17f, 0.22f}}, 1.0f, 18);
    b.SetSmooth(false).SetColor(kMetal).Box({{0, -0.04f, 0.04f}}, {0.24f, 0.12f, 0.24f});
    // With the mirror on, each call makes the left and right barrel parts together. It stays on
    // across the change to the glow sub-mesh and goes off before the lamp on the centre line,
    // which would otherwise be doubled.
    b.SetSmooth(true).SetMirrorX(true).SetColor(kPale);
    b.Cylinder({{0.06f, -0.04f, 0.3f}}, 0.032f, 0.42f, 10);
    b.SetColor(kDarkMetal).Cylinder({{0.06f, -0.04f, 0.45f}}, 0.042f, 0.07f, 10);
    b.SetSubMesh(kGlow).SetColor(kTracerGlow).Sphere({{0.06f, -0.04f, 0.47f}}, 0.03f, 10);
    b.SetMirrorX(false);
    b.SetColor(kCyanGlow).Sphere({{0, 0.03f, 0.1f}, {0, 0, 0}, {1, 0.6f, 1}}, 0.035f, 10);
    b.SetSubMesh(kBody).SetSmooth(false);
}

// A picture across a line's ribbon: a white core fading into the edge colour, the edge fading out.
std::shared_ptr<engine::Texture2D> beamPicture(glm::vec3 core, glm::vec3 edge) {
    // The picture varies only across the ribbon; its two columns are equal, so nothing changes
    // along the line. The colours must lie within 0 to 1, since the rounded values are cast to
    // bytes without a clamp.
    constexpr int kHeight = 64;
    auto picture = std::make_shared<engine::Texture2D>(2, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        float d = std::abs(2.0f * (float(y) + 0.5f) / float(kHeight) - 1.0f);  // 0 on the axis, 1 at an edge
        // The weight is 1 up to d = 0.1 and 0 from d = 0.4. Squaring it narrows the core: at d =
        // 0.25 the weight is 0.5, so only a quarter of the core colour is mixed in.
        float coreWeight = std::clamp((0.4f - d) / 0.3f, 0.0f, 1.0f);
        glm::vec3 rgb = glm::mix(edge, core, coreWeight * coreWeight);
        // The fade reaches far inside the edge: at d = 0.5 alpha is about 0.38, stored as 97.
        float alpha = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.4f);
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &picture->pixels[size_t(y * 2 + x) * 4];
            p[0] = uint8_t(std::lround(255.0f * rgb.r));
            p[1] = uint8_t(std::lround(255.0f * rgb.g));
            p[2] = uint8_t(std::lround(255.0f * rgb.b));
            p[3] = uint8_t(std::lround(255.0f * alpha));
        }
    }
    return picture;
}

std::shared_ptr<Material> lineMaterial(const std::string& name, glm::vec3 core, glm::vec3 edge) {
    auto m = std::make_shared<Material>(MaterialMode::Additive);
    m->name = name;
    m->texture = beamPicture(core, edge);
    // A line's ribbon is a flat strip, so it has to show whichever side faces the camera.
    m->cull = false;
    return m;
}

}  // namespace

// Each helper ends by resetting the sub-mesh and smoothing, and those that mirror switch it off
// themselves. A new weapon's helper must do the same, or the caller's next shapes inherit its
// settings. The colour is not restored.
void AddWeaponParts(MeshBuilder& b, game::WeaponType weapon) {
    switch (weapon) {
        case game::WeaponType::RAILGUN:
            addSlug(b);
            break;
        case game::WeaponType::ORANGE_BEAM:
            addOrangeEmitter(b);
            break;
        case game::WeaponType::PLASMA_BEAM:
            addPlasmaEmitter(b);
            break;
        case game::WeaponType::TURRET:
            addTurret(b);
            break;
        default:
            addMissile(b);
            break;
    }
}

ModelLook MakeWeaponModel(game::WeaponType weapon, float detail) {
    // Indexed by the enum's number, so the order here must follow the enum. A value outside 0 to 4
    // takes the first name, in step with the switch's default: 9 gives a missile with materials
    // MissileBody and MissileGlow.
    static const char* const kNames[] = {"Missile", "Railgun", "OrangeBeam", "Plasma", "Turret"};
    int index = int(weapon);
    std::string name = index >= 0 && index < 5 ? kNames[index] : kNames[0];
    MeshBuilder b;
    // Set before any shape is added, so that it applies to the whole model.
    b.SetDetail(detail);
    AddWeaponParts(b, weapon);
    ModelLook look{b.Build(name), {}};
    // The material list follows the sub-mesh numbers, body first. The slug's core sits on the body
    // sub-mesh yet must glow, so both of its entries are additive, the sheath at a lower alpha.
    if (weapon == game::WeaponType::RAILGUN) {
        look.materials = {glowMaterial(name + "Core"),
                          glowMaterial(name + "Sheath", glm::vec4(1, 1, 1, 0.55f))};
    } else {
        look.materials = {bodyMaterial(name + "Body"), glowMaterial(name + "Glow")};
    }
    return look;
}

ModelLook MakeEnemyBolt(float detail) {
    MeshBuilder b;
    b.SetDetail(detail);
    b.SetSmooth(true).SetSubMesh(0).SetColor(kHotWhite);
    // The core spans z = -0.36 to 0.44, wholly inside the shell's -0.5 to 0.5. It still shows
    // because the shell only adds its light over it.
    b.Sphere({{0, 0, 0.04f}, {0, 0, 0}, {0.1f, 0.1f, 0.4f}}, 1.0f, 16);
    b.SetSubMesh(1).SetColor({1.0f, 0.32f, 0.08f, 1.0f});
    b.Sphere({{0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.5f}}, 1.0f, 16);
    return {b.Build("EnemyBolt"),
            {glowMaterial("EnemyBoltCore"), glowMaterial("EnemyBoltShell", glm::vec4(1, 1, 1, 0.7f))}};
}

// In this and the following line materials the first colour is the core's, the second the edge's.
std::shared_ptr<Material> MakeLaserBoltMaterial() {
    return lineMaterial("LaserBolt", {1.0f, 1.0f, 1.0f}, {0.2f, 0.8f, 1.0f});
}

std::shared_ptr<Material> MakeOrangeBeamMaterial() {
    return lineMaterial("OrangeBeam", {1.0f, 0.95f, 0.75f}, {1.0f, 0.45f, 0.05f});
}

std::shared_ptr<Material> MakePlasmaBeamMaterial() {
    return lineMaterial("PlasmaBeam", {0.75f, 1.0f, 1.0f}, {0.6f, 0.25f, 1.0f});
}

std::shared_ptr<Material> MakeTracerMaterial() {
    return lineMaterial("Tracer", {1.0f, 1.0f, 0.9f}, {1.0f, 0.8f, 0.3f});
}

std::shared_ptr<Material> MakeEnemyPlasmaMaterial() {
    auto m = lineMaterial("EnemyPlasma", {1.0f, 0.85f, 0.85f}, {1.0f, 0.15f, 0.55f});
    // The beam ends on the ship's deck, behind the tiles: it is drawn over them, so the player sees it
    // cross the board to the ship rather than stop at the board's top row.
    m->depthTest = false;
    return m;
}

std::shared_ptr<Material> MakeExplosionParticleMaterial() {
    // Here the tint sits in the material's own colour, unlike the model glows, which take theirs
    // from the vertices.
    auto m = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(1.0f, 0.72f, 0.28f, 1.0f));
    m->name = "ExplosionParticle";
    m->cull = false;
    return m;
}

}  // namespace content
