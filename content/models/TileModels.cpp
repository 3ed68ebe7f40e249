#include "content/models/TileModels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/Texture.hpp"

#include "content/models/WeaponModels.hpp"

namespace content {

namespace {

using engine::Material;
using engine::MaterialMode;
using Triangle = MeshBuilder::Triangle;

constexpr int kBody = kTileBodySubMesh;
constexpr int kGlow = kTileGlowSubMesh;
// The weapon parts go to the weapon models' sub-meshes; the tiles' must be the same.
static_assert(kBody == kWeaponBodySubMesh && kGlow == kWeaponGlowSubMesh);

// One colour per kind, far apart in hue and in brightness so they also part in grey.
const glm::vec4 kRepairGreen{0.16f, 0.86f, 0.30f, 1.0f};
const glm::vec4 kRepairGlow{0.60f, 1.00f, 0.62f, 1.0f};
const glm::vec4 kLaserRed{0.98f, 0.12f, 0.16f, 1.0f};
const glm::vec4 kLaserGlow{1.00f, 0.35f, 0.35f, 1.0f};
const glm::vec4 kGold{1.00f, 0.74f, 0.14f, 1.0f};
const glm::vec4 kDarkGold{0.78f, 0.48f, 0.06f, 1.0f};
const glm::vec4 kGoldGlow{1.00f, 0.80f, 0.35f, 1.0f};
const glm::vec4 kStarWhite{0.96f, 0.96f, 1.00f, 1.0f};
const glm::vec4 kStarGlow{1.00f, 0.96f, 0.80f, 1.0f};
// Warm orange, far from slot 1's cyan and between the laser's red and the coin's gold in hue, darker
// than the gold so the two also part in grey.
const glm::vec4 kArrowOrange{1.00f, 0.44f, 0.06f, 1.0f};
const glm::vec4 kArrowGlow{1.00f, 0.72f, 0.42f, 1.0f};
const glm::vec4 kSlot1Cyan{0.15f, 0.80f, 1.00f, 1.0f};
const glm::vec4 kSlot1Glow{0.55f, 0.95f, 1.00f, 1.0f};
const glm::vec4 kSlot2Magenta{0.95f, 0.22f, 0.80f, 1.0f};
const glm::vec4 kSlot2Glow{1.00f, 0.55f, 0.92f, 1.0f};

// A tile is about a tenth of the screen's width across: half the divisions of a model seen up close
// leave its round edges as round and save the board thousands of triangles.
constexpr float kTileDetail = 0.5f;

MeshBuilder tileBuilder() {
    MeshBuilder b;
    b.SetDetail(kTileDetail);
    return b;
}

ModelLook tileLook(const MeshBuilder& b, const std::string& name, glm::vec4 tint, float glowStrength) {
    auto body = std::make_shared<Material>(MaterialMode::Lit);
    body->name = name + "Body";
    body->smoothness = 0.7f;
    // Three dozen tiles cover a large part of the screen: lit at their vertices they shade like unlit
    // surfaces, and their small faceted shapes look the same either way.
    body->vertexLighting = true;
    body->emission = glm::vec3(tint) * glowStrength;
    auto glow = std::make_shared<Material>(MaterialMode::Additive);
    glow->name = name + "Glow";
    return {b.Build(name), {body, glow}};
}

// A thick cross with chamfered edges, a glowing cross standing out of both faces.
ModelLook repairTile() {
    auto plus = [](float arm, float reach) {
        float a = 0.5f * arm;
        return std::vector<glm::vec2>{{a, -reach}, {a, -a},      {reach, -a}, {reach, a},
                                      {a, a},      {a, reach},   {-a, reach}, {-a, a},
                                      {-reach, a}, {-reach, -a}, {-a, -a},    {-a, -reach}};
    };
    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetColor(kRepairGreen).Extrusion({}, plus(0.27f, 0.38f), 0.26f, {0.05f, 1.0f});
    b.SetSubMesh(kGlow).SetColor(kRepairGlow).Extrusion({}, plus(0.09f, 0.26f), 0.3f);
    return tileLook(b, "TileRepair", kRepairGreen, 0.25f);
}

// A tall six-sided double pyramid: a playing-card diamond from the front, a cut gem from any side.
ModelLook laserTile() {
    // Turned so that a ridge, not a flat facet, looks at the viewer: the facets catch the light apart.
    const Place upright({0, 0, 0}, glm::vec3(-90, 0, 30));
    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetColor(kLaserRed);
    b.Lathe(upright, {{0.0f, -0.4f}, {0.27f, -0.02f}, {0.27f, 0.02f}, {0.0f, 0.4f}}, 6);
    b.SetSubMesh(kGlow).SetColor(kLaserGlow).SetSmooth(true);
    b.Lathe(upright,
            {{0.285f, -0.012f}, {0.285f, 0.012f}, {0.2f, 0.012f}, {0.2f, -0.012f}, {0.285f, -0.012f}}, 24);
    return tileLook(b, "TileLaser", kLaserRed, 0.45f);
}

// A thick coin, its face along -z: a raised rim, a sunken field and a boss in the middle.
ModelLook moneyTile() {
    auto ringProfile = [](float radius, float tube, int sides) {
        std::vector<glm::vec2> profile;
        for (int i = 0; i <= sides; ++i) {
            float a = glm::two_pi<float>() * float(i % sides) / float(sides);
            profile.emplace_back(radius + tube * std::cos(a), tube * std::sin(a));
        }
        return profile;
    };
    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kGold);
    // A board shows a dozen coins at once, so the rims use few segments: the coin stays round on screen.
    b.Cylinder({}, 0.36f, 0.12f, 28);
    b.SetColor(kDarkGold).Lathe({{0, 0, 0}, {0, 0, 0}, {1, 1, 1.9f}}, ringProfile(0.335f, 0.045f, 6), 28);
    b.SetColor(kGold).Cylinder({}, 0.13f, 0.19f, 16);
    b.SetColor(kDarkGold).Lathe({{0, 0, 0}, {0, 0, 0}, {1, 1, 1.3f}}, ringProfile(0.22f, 0.03f, 5), 24);
    b.SetSubMesh(kGlow).SetColor(kGoldGlow).Lathe({}, ringProfile(0.382f, 0.012f, 4), 32);
    return tileLook(b, "TileMoney", kGold, 0.28f);
}

// A glowing core with eight long spikes round its face and six short ones slanting out of both faces.
ModelLook specialATile() {
    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetColor(kStarWhite);
    for (int i = 0; i < 8; ++i) {
        float a = 45.0f * float(i);
        float length = i % 2 == 0 ? 0.3f : 0.22f;
        glm::vec3 direction(std::cos(glm::radians(a + 90.0f)), std::sin(glm::radians(a + 90.0f)), 0.0f);
        b.Cone(Place::Facing(direction * (0.1f + 0.5f * length), direction), 0.09f, length, 4);
    }
    for (int i = 0; i < 6; ++i) {
        float a = glm::radians(60.0f * float(i) + 30.0f);
        float side = i % 2 == 0 ? -1.0f : 1.0f;
        glm::vec3 direction = glm::normalize(glm::vec3(std::cos(a), std::sin(a), 1.1f * side));
        b.Cone(Place::Facing(direction * 0.18f, direction), 0.07f, 0.16f, 4);
    }
    b.SetSubMesh(kGlow).SetSmooth(true).SetColor(kStarGlow).IcoSphere({}, 0.15f, 2);
    return tileLook(b, "TileSpecialA", kStarGlow, 0.45f);
}

// Four round arrows pointing up, down, left and right out of a white core.
ModelLook specialBTile() {
    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetSmooth(true).SetColor(kArrowOrange);
    for (int i = 0; i < 4; ++i) {
        float a = glm::radians(90.0f * float(i));
        glm::vec3 direction(std::cos(a), std::sin(a), 0.0f);
        b.Cylinder(Place::Facing(direction * 0.18f, direction), 0.065f, 0.14f, 12);
        b.Cone(Place::Facing(direction * 0.31f, direction), 0.17f, 0.18f, 12);
    }
    b.SetColor(kStarWhite).Sphere({}, 0.15f, 20);
    b.SetSubMesh(kGlow).SetColor(kArrowGlow).Sphere({}, 0.165f, 20);
    return tileLook(b, "TileSpecialB", kArrowOrange, 0.35f);
}

// How each weapon sits inside a slot tile so that its outline shows from the front.
Place weaponPlacement(game::WeaponType weapon) {
    auto turn = [](float zDegrees, glm::quat then) {
        return glm::angleAxis(glm::radians(zDegrees), glm::vec3(0, 0, 1)) * then;
    };
    const glm::quat sideways = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));  // nose to +x
    const glm::quat upwards = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0));  // nose to +y
    switch (weapon) {
        case game::WeaponType::ORANGE_BEAM:
            // Leant towards the viewer, so the lens in its mouth shows.
            return {{0.02f, -0.03f, 0},
                    turn(-30.0f, glm::angleAxis(glm::radians(-125.0f), glm::vec3(1, 0, 0))),
                    glm::vec3(0.5f)};
        case game::WeaponType::PLASMA_BEAM:
            return {{0.02f, -0.02f, -0.02f}, turn(-30.0f, upwards), glm::vec3(0.62f)};
        case game::WeaponType::TURRET:
            // Seen from above, the way a gun mount is drawn on a plan: a round base and two barrels.
            return {{-0.04f, -0.04f, -0.02f}, turn(-40.0f, upwards), glm::vec3(0.7f)};
        default:
            return {{0, 0, -0.02f}, turn(45.0f, sideways), glm::vec3(0.62f)};
    }
}

ModelLook slotTile(int slot, game::WeaponType weapon) {
    static const char* const kWeaponNames[] = {"Missile", "Missile", "Orange", "Plasma", "Turret"};
    if (weapon == game::WeaponType::RAILGUN || int(weapon) < 0 || int(weapon) > 4) {
        weapon = game::WeaponType::MISSILE;
    }
    bool second = slot == 2;
    glm::vec4 tint = second ? kSlot2Magenta : kSlot1Cyan;
    glm::vec4 glow = second ? kSlot2Glow : kSlot1Glow;
    std::vector<glm::vec2> outline =
        second ? RoundedRectOutline({0.72f, 0.72f}, 0.16f, 3) : RegularOutline(6, 0.4f);
    std::vector<glm::vec2> line =
        second ? RoundedRectOutline({0.67f, 0.67f}, 0.135f, 3) : RegularOutline(6, 0.37f);

    MeshBuilder b = tileBuilder();
    b.SetSubMesh(kBody).SetColor(tint).Ring({}, outline, 0.08f, 0.14f, 0.025f);
    b.SetSubMesh(kGlow).SetColor(glow).Ring({}, line, 0.022f, 0.16f);
    b.SetFrame(weaponPlacement(weapon));
    AddWeaponParts(b, weapon);
    std::string name = std::string("Tile") + kWeaponNames[int(weapon)] + (second ? "Slot2" : "Slot1");
    return tileLook(b, name, tint, 0.22f);
}

// A flat square of the given size in the xy plane with a face to each side, uvs 0 to 1 across.
std::vector<Triangle> flatSquare(float size) {
    float h = 0.5f * size;
    glm::vec3 ll(-h, -h, 0), ul(-h, h, 0), ur(h, h, 0), lr(h, -h, 0);
    glm::vec2 tll(0, 0), tul(0, 1), tur(1, 1), tlr(1, 0);
    glm::vec3 front(0, 0, -1), back(0, 0, 1);
    return {{{ll, ul, ur}, {front, front, front}, {tll, tul, tur}},
            {{ll, ur, lr}, {front, front, front}, {tll, tur, tlr}},
            {{ll, ur, ul}, {back, back, back}, {tll, tur, tul}},
            {{ll, lr, ur}, {back, back, back}, {tll, tlr, tur}}};
}

// A square white picture whose alpha is `shape` of the distance from the centre (0) to an edge (1)
// along each axis.
template <typename Shape>
std::shared_ptr<engine::Texture2D> softPicture(int size, Shape shape) {
    auto picture = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(2.0f * (float(x) + 0.5f) / float(size) - 1.0f,
                        2.0f * (float(y) + 0.5f) / float(size) - 1.0f);
            float alpha = std::clamp(shape(p), 0.0f, 1.0f);
            uint8_t* px = &picture->pixels[size_t(y * size + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = uint8_t(std::lround(255.0f * alpha));
        }
    }
    return picture;
}

}  // namespace

ModelLook MakeRepairTile() { return repairTile(); }
ModelLook MakeLaserTile() { return laserTile(); }
ModelLook MakeMoneyTile() { return moneyTile(); }
ModelLook MakeSpecialATile() { return specialATile(); }
ModelLook MakeSpecialBTile() { return specialBTile(); }
ModelLook MakeSlotTile(int slot, game::WeaponType weapon) { return slotTile(slot, weapon); }

ModelLook MakeSelectionGlow() {
    MeshBuilder b;
    b.Triangles({}, flatSquare(1.1f));
    auto material = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(0.55f, 0.92f, 1.0f, 0.95f));
    material->name = "SelectionGlow";
    // A bright ring just outside a tile's outline, fading to both sides, over a faint fill.
    material->texture = softPicture(128, [](glm::vec2 p) {
        float r = glm::length(p);
        float ring = std::exp(-std::pow((r - 0.78f) / 0.1f, 2.0f));
        float fill = 0.22f * std::clamp(1.0f - r / 0.8f, 0.0f, 1.0f);
        return r < 1.0f ? ring + fill : 0.0f;
    });
    return {b.Build("SelectionGlow"), {material}};
}

ModelLook MakeBgQuad() {
    MeshBuilder b;
    b.Triangles({}, flatSquare(kBgQuadSize));
    auto material = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(0.45f, 0.85f, 1.0f, 0.0f));
    material->name = "BgQuad";
    // A rounded square, brighter towards its rim, its edge softened.
    material->texture = softPicture(64, [](glm::vec2 p) {
        const float half = 0.92f, corner = 0.3f;
        glm::vec2 q = glm::abs(p) - glm::vec2(half - corner);
        float distance =
            glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
        float inside = std::clamp(-distance / 0.1f, 0.0f, 1.0f);
        float rim = std::exp(-std::pow((distance + 0.12f) / 0.08f, 2.0f));
        return inside * (0.5f + 0.5f * rim);
    });
    return {b.Build("BgQuad"), {material}};
}

ModelLook MakeGridPlate(int cells) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "GridPlate";
    mesh->subMeshes.resize(2);
    const int n = std::max(cells, 1);
    const float half = 0.5f * kGridPlateSize;
    const glm::vec3 front(0, 0, -1);
    // Row by row from the corner at (-half, +half), which is thereby vertex 0: cuts never take a
    // triangle that uses vertex 0, and a corner is the one place where a missing piece does not show.
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            glm::vec2 uv(float(i) / float(n), 1.0f - float(j) / float(n));
            mesh->vertices.emplace_back(-half + kGridPlateSize * uv.x, -half + kGridPlateSize * uv.y, 0.0f);
            mesh->normals.push_back(front);
            mesh->uv.push_back(uv);
            // A little lighter towards the middle, where the tiles are.
            float fromCentre = glm::length(2.0f * uv - 1.0f) / std::sqrt(2.0f);
            float light = 1.0f - 0.35f * fromCentre * fromCentre;
            mesh->colors.emplace_back(light, light, light, 0.85f + 0.15f * light);
        }
    }
    auto at = [n](int i, int j) { return uint32_t(j * (n + 1) + i); };
    // Cell by cell in a snake, left to right then back: a tear that cuts at a place in the list that is not
    // a triangle's first corner rebuilds every later triangle from the corners of two neighbours, and
    // neighbours in the list are neighbours on the plate, so the rebuilt triangles stay small.
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            int i = j % 2 == 0 ? k : n - 1 - k;
            // Clockwise seen from -z.
            mesh->subMeshes[0].insert(
                mesh->subMeshes[0].end(),
                {at(i, j + 1), at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
        }
    }

    // The grid lines lie on the cell borders, cut into half-cell pieces so a tear takes a short piece.
    constexpr int kBorders = 7;
    // Twelve a line on the fine lattice; a coarser plate, never torn, takes fewer.
    const int pieces = std::max(1, n / 4);
    constexpr float kLineZ = -0.004f;
    auto addPiece = [&](glm::vec2 from, glm::vec2 to, float width, float brightness) {
        glm::vec2 along = glm::normalize(to - from);
        glm::vec2 side = glm::vec2(-along.y, along.x) * (0.5f * width);
        const glm::vec2 corners[4] = {from - side, from + side, to + side, to - side};
        const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        uint32_t first = uint32_t(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh->vertices.emplace_back(corners[k], kLineZ);
            mesh->normals.push_back(front);
            mesh->uv.push_back(uvs[k]);
            mesh->colors.emplace_back(brightness, brightness, brightness, 1.0f);
        }
        // Wound to face -z like the plate, whichever way the piece runs.
        glm::vec3 a(corners[0], 0), b(corners[1], 0), c(corners[2], 0);
        std::vector<uint32_t> quad = {first, first + 1, first + 2, first, first + 2, first + 3};
        if (glm::cross(b - a, c - a).z > 0.0f) {
            std::swap(quad[1], quad[2]);
            std::swap(quad[4], quad[5]);
        }
        mesh->subMeshes[1].insert(mesh->subMeshes[1].end(), quad.begin(), quad.end());
    };
    const float edge = 0.5f * float(kBorders - 1);
    for (int k = 0; k < kBorders; ++k) {
        float c = -edge + float(k);
        bool outer = k == 0 || k == kBorders - 1;
        float width = outer ? 0.06f : 0.035f, brightness = outer ? 1.0f : 0.7f;
        for (int p = 0; p < pieces; ++p) {
            float s0 = -edge + 2.0f * edge * float(p) / float(pieces),
                  s1 = -edge + 2.0f * edge * float(p + 1) / float(pieces);
            addPiece({c, s0}, {c, s1}, width, brightness);
            addPiece({s0, c}, {s1, c}, width, brightness);
        }
    }

    auto plate = std::make_shared<Material>(MaterialMode::Transparent, glm::vec4(0.03f, 0.06f, 0.12f, 0.8f));
    plate->name = "GridPlate";
    plate->smoothness = 0.55f;
    plate->cull = false;
    auto lines = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(0.25f, 0.8f, 1.0f, 0.3f));
    lines->name = "GridLines";
    lines->cull = false;
    return {mesh, {plate, lines}};
}

std::shared_ptr<engine::Material> MakeTileSparkMaterial() {
    auto m = std::make_shared<Material>(MaterialMode::Additive, glm::vec4(0.7f, 0.95f, 1.0f, 1.0f));
    m->name = "TileSpark";
    m->cull = false;
    return m;
}

}  // namespace content
