#include "content/models/BossModels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/models/MeshBuilder.hpp"

namespace content {

namespace {

constexpr int kHull = 0;
constexpr int kGlow = 1;

const glm::vec4 kDarkMetal{0.15f, 0.16f, 0.19f, 1.0f};
const glm::vec4 kMetal{0.33f, 0.35f, 0.39f, 1.0f};
const glm::vec4 kPaleMetal{0.62f, 0.64f, 0.67f, 1.0f};

struct Clan {
    glm::vec4 accent;  // the clan's hull colour
    glm::vec4 trim;    // a lighter second accent for stripes and edges
    glm::vec4 glow;    // engines, eyes and cores
};

const Clan kClans[4] = {
    {{0.78f, 0.16f, 0.08f, 1.0f}, {1.00f, 0.48f, 0.10f, 1.0f}, {1.00f, 0.55f, 0.15f, 1.0f}},
    {{0.20f, 0.55f, 0.16f, 1.0f}, {0.55f, 0.82f, 0.20f, 1.0f}, {0.45f, 1.00f, 0.30f, 1.0f}},
    {{0.10f, 0.36f, 0.85f, 1.0f}, {0.25f, 0.72f, 0.95f, 1.0f}, {0.30f, 0.90f, 1.00f, 1.0f}},
    {{0.45f, 0.14f, 0.68f, 1.0f}, {0.78f, 0.32f, 0.90f, 1.0f}, {0.85f, 0.45f, 1.00f, 1.0f}},
};

const Clan& clanOf(int world) { return kClans[world >= 1 && world <= 4 ? world - 1 : 0]; }

glm::vec4 shade(glm::vec4 color, float factor) { return glm::vec4(glm::vec3(color) * factor, color.a); }

// A ring about the z axis: a `tubeSides`-gon of radius `tube` swept round at `radius`.
void ring(MeshBuilder& b, const Place& at, float radius, float tube, int sides, int tubeSides) {
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= tubeSides; ++i) {
        float a = glm::two_pi<float>() * float(i % tubeSides) / float(tubeSides);
        profile.emplace_back(radius + tube * std::cos(a), tube * std::sin(a));
    }
    b.Lathe(at, profile, sides);
}

// A round engine at `position` blowing along -z: housing, flared nozzle, glowing disc and a short flame.
// Leaves the builder on the hull sub-mesh.
void engine(MeshBuilder& b, glm::vec3 position, float radius, float length, glm::vec4 housing,
            glm::vec4 glow) {
    b.SetSubMesh(kHull).SetSmooth(true).SetColor(housing);
    b.Cylinder({position}, radius, length, 16);
    b.SetColor(kDarkMetal)
        .Cone({position - glm::vec3(0, 0, 0.5f * length + 0.05f), {0, 180, 0}}, radius * 1.15f, 0.1f, 16,
              radius * 1.25f);
    b.SetSubMesh(kGlow).SetColor(glow);
    b.Cylinder({position - glm::vec3(0, 0, 0.5f * length + 0.09f)}, radius * 0.95f, 0.03f, 16);
    b.Cone({position - glm::vec3(0, 0, 0.5f * length + 0.09f + 0.7f * radius), {0, 180, 0}}, radius * 0.7f,
           1.4f * radius, 12);
    b.SetSubMesh(kHull);
}

// World 1, the red clan's warlord: a heavy faceted spindle with two hooked claws reaching past its
// nose, anhedral swept wings with gun pods, angry eye slits and three engines.
void buildEmberWarlord(MeshBuilder& b, const Clan& clan) {
    b.SetSubMesh(kHull).SetSmooth(false);
    b.SetColor(kDarkMetal)
        .Lathe(
            {{0, 0, 0}, {0, 0, 0}, {1.2f, 0.62f, 1.0f}},
            {{0.30f, -1.05f}, {0.52f, -0.7f}, {0.58f, -0.1f}, {0.46f, 0.5f}, {0.22f, 0.95f}, {0.0f, 1.12f}},
            8);
    // Armoured spine and a red brow over the eyes.
    b.SetColor(clan.accent).Prism({{0, 0.26f, -0.15f}, {0, 0, 0}, {0.7f, 0.6f, 1.0f}}, 3, 0.28f, 1.5f);
    b.SetColor(clan.accent).Wedge({{0, 0.2f, 0.62f}}, {0.5f, 0.16f, 0.5f});

    b.SetMirrorX(true);
    b.SetColor(clan.accent).Box({{0.6f, 0.02f, -0.2f}, {0, 8, -8}}, {0.14f, 0.22f, 0.8f});
    b.SetColor(clan.trim).Box({{0.62f, 0.02f, -0.2f}, {0, 8, -8}}, {0.14f, 0.06f, 0.7f});
    // Claws: hooked blades curling in ahead of the nose, teeth along their inner edge.
    std::vector<glm::vec2> claw = {{0.30f, 0.05f}, {0.72f, 0.30f}, {0.86f, 0.78f},
                                   {0.74f, 1.22f}, {0.42f, 1.48f}, {0.54f, 1.16f},
                                   {0.60f, 0.80f}, {0.50f, 0.50f}, {0.28f, 0.38f}};
    b.SetColor(clan.accent).Extrusion(Place::Laid({0, -0.06f, 0}), claw, 0.16f, {0.035f, 1.0f});
    b.SetColor(kDarkMetal)
        .Extrusion(Place::Laid({0, -0.06f, 0}), {{0.34f, 0.12f}, {0.78f, 0.4f}, {0.8f, 0.7f}, {0.5f, 0.42f}},
                   0.2f, {0.02f, 1.0f});
    b.SetColor(kPaleMetal);
    for (float z : {0.62f, 0.86f, 1.08f}) {
        b.Cone(Place::Facing({0.56f + 0.05f * std::sin(z * 4.0f), -0.06f, z}, {-1, 0, 0.25f}), 0.045f, 0.16f,
               6);
    }

    // Wings: swept back and drooping, an orange stripe along the leading edge, a gun pod at each tip.
    std::vector<glm::vec2> wing = {{0.35f, 0.25f},  {0.40f, -0.70f}, {1.00f, -0.98f},
                                   {1.42f, -1.14f}, {1.30f, -0.72f}, {0.85f, -0.12f}};
    b.SetColor(kMetal).Extrusion(Place::Laid({0, 0.02f, -0.05f}, 0, -10), wing, 0.09f, {0.025f, 1.0f});
    std::vector<glm::vec2> stripe = {
        {0.62f, 0.02f}, {1.22f, -0.66f}, {1.30f, -0.86f}, {0.95f, -0.48f}, {0.55f, -0.16f}};
    b.SetColor(clan.trim).Extrusion(Place::Laid({0, 0.02f, -0.05f}, 0, -10), stripe, 0.11f);
    glm::vec3 pod(1.22f, -0.17f, -0.62f);
    b.SetColor(kDarkMetal).SetSmooth(true).Cylinder({pod}, 0.07f, 0.62f, 10);
    b.SetColor(clan.accent).Cone({pod + glm::vec3(0, 0, 0.38f)}, 0.07f, 0.14f, 10, 0.035f);
    b.SetSubMesh(kGlow).SetColor(clan.glow).Sphere({pod + glm::vec3(0, 0, 0.46f)}, 0.035f, 8);

    // Eye slits slanting into a frown.
    b.SetColor(clan.glow).Box({{0.11f, 0.17f, 0.72f}, {-12, -18, -16}}, {0.16f, 0.035f, 0.05f});
    b.SetMirrorX(false);

    // Reactor glowing through a hatch on the back.
    b.SetColor(clan.glow).Sphere({{0, 0.35f, -0.55f}, {0, 0, 0}, {1, 0.5f, 1}}, 0.16f, 12);
    b.SetSubMesh(kHull).SetSmooth(false).SetColor(clan.accent);
    ring(b, {{0, 0.36f, -0.55f}, {90, 0, 0}}, 0.17f, 0.04f, 12, 4);

    engine(b, {0, 0, -1.05f}, 0.2f, 0.35f, kMetal, clan.glow);
    b.SetMirrorX(true);
    engine(b, {0.36f, -0.04f, -0.88f}, 0.14f, 0.4f, clan.accent, clan.glow);
    b.SetMirrorX(false);
}

// World 2, the green hive queen: a living ship of swollen carapace segments, a cluster of glowing
// eyes, sickle mandibles, four broad veined wings and bioluminescent rings round its abdomen.
void buildHiveQueen(MeshBuilder& b, const Clan& clan) {
    glm::vec4 carapace{0.09f, 0.15f, 0.09f, 1.0f};
    b.SetSubMesh(kHull).SetSmooth(true);
    // Head, thorax and the three abdomen segments, shrinking towards the stinger.
    b.SetColor(carapace).Sphere({{0, 0.02f, 0.62f}, {0, 0, 0}, {0.38f, 0.3f, 0.34f}}, 1.0f, 20);
    b.SetColor(clan.accent).Sphere({{0, 0.06f, 0.14f}, {0, 0, 0}, {0.44f, 0.36f, 0.38f}}, 1.0f, 20);
    b.SetColor(carapace).Sphere({{0, 0.1f, -0.38f}, {0, 0, 0}, {0.5f, 0.42f, 0.36f}}, 1.0f, 20);
    b.SetColor(shade(clan.accent, 0.85f))
        .Sphere({{0, 0.12f, -0.8f}, {0, 0, 0}, {0.4f, 0.35f, 0.3f}}, 1.0f, 20);
    b.SetColor(carapace).Sphere({{0, 0.12f, -1.1f}, {0, 0, 0}, {0.26f, 0.23f, 0.22f}}, 1.0f, 16);
    b.SetColor(clan.trim).Cone({{0, 0.14f, -1.3f}, {-10, 180, 0}}, 0.1f, 0.3f, 12);
    // Carapace ridges down the back.
    b.SetColor(clan.trim).SetSmooth(false);
    for (float z : {0.2f, -0.36f, -0.78f}) {
        b.Cone(Place::Facing({0, 0.42f + 0.04f * z, z}, {0, 1, -1.1f}), 0.07f, 0.3f, 5);
    }

    b.SetMirrorX(true).SetSmooth(true);
    // Horns sweeping back from the head.
    b.SetColor(clan.trim).Cone(Place::Facing({0.18f, 0.24f, 0.58f}, {0.5f, 0.9f, -1.0f}), 0.07f, 0.45f, 10);
    // Sickle mandibles.
    std::vector<glm::vec2> mandible = {{0.10f, 0.78f}, {0.34f, 0.92f}, {0.44f, 1.18f}, {0.26f, 1.42f},
                                       {0.30f, 1.18f}, {0.22f, 1.0f},  {0.06f, 0.9f}};
    b.SetColor(kPaleMetal).Extrusion(Place::Laid({0, -0.1f, 0}), mandible, 0.08f, {0.02f, 1.0f});
    // Wings: broad leaves lifted and swept back, two pairs, each with a dark vein along it.
    std::vector<glm::vec2> leaf;
    for (int i = 0; i < 20; ++i) {
        float a = glm::two_pi<float>() * float(i) / 20.0f;
        float x = 0.62f + 0.62f * std::cos(a);
        leaf.emplace_back(x, (0.3f - 0.1f * x) * std::sin(a));
    }
    b.SetSmooth(false);
    struct Wing {
        glm::vec3 root;
        float sweep, bank;
        glm::vec4 color;
    };
    for (const Wing& w : {Wing{{0.24f, 0.32f, 0.2f}, 12, 20, shade(clan.trim, 0.9f)},
                          Wing{{0.26f, 0.3f, -0.05f}, 42, 10, shade(clan.accent, 1.15f)}}) {
        b.SetColor(w.color).Extrusion(Place::Laid(w.root, w.sweep, w.bank), leaf, 0.03f);
        b.SetColor(carapace).Extrusion(Place::Laid(w.root, w.sweep, w.bank),
                                       {{0.0f, -0.03f}, {1.1f, 0.0f}, {0.0f, 0.03f}}, 0.05f);
    }
    // Legs folded under the thorax.
    b.SetSmooth(true).SetColor(carapace);
    for (float z : {0.3f, 0.0f}) {
        b.Cylinder(Place::Facing({0.38f, -0.2f, z}, {1, -0.3f, 0.6f}), 0.04f, 0.4f, 8);
        b.Cone(Place::Facing({0.5f, -0.4f, z + 0.3f}, {0.1f, -0.4f, 1}), 0.04f, 0.4f, 8);
    }

    // Eyes: a big pair and two smaller ones beside and above it.
    b.SetSubMesh(kGlow).SetColor(clan.glow);
    b.Sphere({{0.14f, 0.08f, 0.9f}}, 0.085f, 12);
    b.Sphere({{0.26f, 0.1f, 0.76f}}, 0.06f, 10);
    b.Sphere({{0.08f, 0.2f, 0.84f}}, 0.045f, 10);
    // Glowing sacs along the abdomen.
    b.Sphere({{0.44f, 0.12f, -0.5f}, {0, 0, 0}, {0.6f, 1, 1.4f}}, 0.1f, 10);
    b.Sphere({{0.34f, 0.16f, -0.88f}, {0, 0, 0}, {0.6f, 1, 1.4f}}, 0.08f, 10);
    b.SetMirrorX(false);
    for (auto [z, r] : {std::pair{-0.6f, 0.38f}, {-0.98f, 0.28f}}) {
        ring(b, {{0, 0.11f, z}, {0, 0, 0}, {1, 0.85f, 1}}, r, 0.035f, 24, 6);
    }
    b.Sphere({{0, 0.16f, -1.48f}}, 0.05f, 8);
}

// World 3, the blue clan's citadel: a great armoured ring facing the player, a spindle hull held in it
// by four spokes, a cyan core staring out of the centre and a crown of emitters round the ring.
void buildAzureCitadel(MeshBuilder& b, const Clan& clan) {
    b.SetSubMesh(kHull).SetSmooth(false);
    // The ring: a deep six-sided section with a blue band round its middle.
    b.SetColor(kMetal).Lathe({{0, 0, 0}},
                             {{1.00f, -0.2f},
                              {1.20f, -0.25f},
                              {1.30f, -0.1f},
                              {1.30f, 0.1f},
                              {1.20f, 0.2f},
                              {1.00f, 0.15f},
                              {0.96f, 0.0f},
                              {1.00f, -0.2f}},
                             32);
    b.SetColor(clan.accent)
        .Lathe({{0, 0, 0}},
               {{0.95f, -0.04f}, {1.33f, -0.04f}, {1.33f, 0.04f}, {0.95f, 0.04f}, {0.95f, -0.04f}}, 32);

    // Spindle hull with a collar round the eye.
    b.SetSmooth(true).SetColor(kDarkMetal);
    b.Lathe({{0, 0, 0}},
            {{0.0f, -1.05f},
             {0.16f, -0.95f},
             {0.36f, -0.55f},
             {0.44f, -0.1f},
             {0.40f, 0.25f},
             {0.28f, 0.5f},
             {0.18f, 0.56f}},
            24);
    b.SetColor(clan.trim);
    ring(b, {{0, 0, 0.52f}}, 0.22f, 0.06f, 24, 8);
    b.SetColor(clan.accent);
    ring(b, {{0, 0, -0.3f}}, 0.41f, 0.04f, 24, 6);
    ring(b, {{0, 0, -0.75f}}, 0.27f, 0.035f, 24, 6);

    for (int i = 0; i < 4; ++i) {
        float angle = 45.0f + 90.0f * float(i);
        glm::vec3 out(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0.0f);
        b.SetSmooth(false).SetColor(clan.accent);
        b.Box({out * 0.72f, {0, 0, angle}}, {0.7f, 0.14f, 0.3f});
        b.SetColor(kMetal).Box({out * 0.72f + glm::vec3(0, 0, 0.02f), {0, 0, angle}}, {0.5f, 0.2f, 0.16f});
        // An armour block on the ring where the spoke meets it.
        b.SetColor(kDarkMetal).Box({out * 1.3f, {0, 0, angle}}, {0.14f, 0.34f, 0.46f});
        b.SetColor(clan.trim).Box({out * 1.3f, {0, 0, angle}}, {0.16f, 0.24f, 0.1f});
        // Rear fins trailing behind the spokes.
        b.SetColor(kDarkMetal)
            .Extrusion(Place::Laid(out * 0.25f, 0, angle),
                       {{0.0f, -0.8f}, {0.55f, -0.95f}, {0.75f, -1.2f}, {0.45f, -1.2f}, {0.0f, -1.05f}},
                       0.05f);
        b.SetSubMesh(kGlow).SetColor(clan.glow);
        b.Box({out * 0.72f + glm::vec3(0, 0, 0.11f), {0, 0, angle}}, {0.5f, 0.05f, 0.04f});
        b.SetSubMesh(kHull);
    }

    // Emitters between the spokes, pointing at the player.
    for (int i = 0; i < 8; ++i) {
        float angle = glm::radians(22.5f + 45.0f * float(i));
        glm::vec3 at(1.12f * std::cos(angle), 1.12f * std::sin(angle), 0.0f);
        b.SetSmooth(false)
            .SetColor(kDarkMetal)
            .Prism({at + glm::vec3(0, 0, 0.22f), {0, 0, glm::degrees(angle)}}, 6, 0.07f, 0.2f);
        b.SetSubMesh(kGlow).SetSmooth(true).SetColor(clan.glow);
        b.Sphere({at + glm::vec3(0, 0, 0.33f)}, 0.05f, 8);
        b.SetSubMesh(kHull);
    }

    b.SetSubMesh(kGlow).SetColor(clan.glow);
    b.IcoSphere({{0, 0, 0.5f}}, 0.17f, 2);
    engine(b, {0, 0, -1.0f}, 0.13f, 0.2f, clan.accent, clan.glow);
}

// World 4, the purple void leviathan: a bevelled manta wing with horns either side of a single great
// eye, a hump crowned with glowing crystals, crystal shards along the wings and a segmented tail.
void buildVoidLeviathan(MeshBuilder& b, const Clan& clan) {
    glm::vec4 voidMetal{0.14f, 0.11f, 0.18f, 1.0f};
    std::vector<glm::vec2> right = {{0.0f, 0.62f},   {0.22f, 0.9f},  {0.34f, 1.34f},  {0.52f, 1.08f},
                                    {0.62f, 0.62f},  {1.02f, 0.3f},  {1.48f, -0.12f}, {1.2f, -0.26f},
                                    {0.82f, -0.36f}, {0.5f, -0.78f}, {0.0f, -0.9f}};
    std::vector<glm::vec2> manta(right.begin(), right.end());
    for (size_t i = right.size() - 2; i >= 1; --i) manta.emplace_back(-right[i].x, right[i].y);
    b.SetSubMesh(kHull).SetSmooth(false);
    b.SetColor(voidMetal).Extrusion(Place::Laid({0, 0, 0}), manta, 0.24f, {0.08f, 1.0f});
    // Purple edging: the same outline, thinner and a little larger, shows as a band round the rim.
    Place rim = Place::Laid({0, 0, 0});
    rim.scale = {1.03f, 1.03f, 1.0f};
    b.SetColor(clan.accent).Extrusion(rim, manta, 0.06f);

    b.SetSmooth(true).SetColor(voidMetal);
    b.Sphere({{0, 0.1f, -0.1f}, {0, 0, 0}, {0.42f, 0.3f, 0.82f}}, 1.0f, 24);
    b.SetColor(clan.accent);
    ring(b, {{0, 0.06f, 0.64f}, {0, 0, 0}, {1, 0.8f, 1}}, 0.17f, 0.05f, 20, 8);

    // Tail: shrinking segments trailing a glowing tip.
    b.SetSmooth(false);
    float z = -0.88f;
    for (int i = 0; i < 4; ++i) {
        float r = 0.14f - 0.03f * float(i);
        b.SetColor(i % 2 == 0 ? voidMetal : clan.accent)
            .Cone({{0, 0.02f, z - 0.08f}, {0, 180, 0}}, r, 0.2f, 8, r * 0.6f);
        z -= 0.16f;
    }

    b.SetMirrorX(true);
    // Armour plates over the wings, raised a little through the skin.
    b.SetSmooth(false).SetColor(shade(clan.accent, 0.75f));
    b.Extrusion(
        Place::Laid({0, 0.01f, 0}),
        {{0.3f, 0.5f}, {0.58f, 0.5f}, {1.22f, -0.08f}, {0.8f, -0.22f}, {0.46f, -0.55f}, {0.3f, -0.35f}},
        0.28f, {0.03f, 1.0f});
    // Tendrils hanging under the wings, curling back to glowing tips.
    b.SetSmooth(true);
    glm::vec3 joint(0.62f, -0.1f, -0.1f);
    glm::vec3 heading(0.1f, -1.0f, -0.3f);
    for (int i = 0; i < 4; ++i) {
        float length = 0.28f - 0.03f * float(i);
        float radius = 0.08f - 0.015f * float(i);
        glm::vec3 next = joint + glm::normalize(heading) * length;
        b.SetColor(i % 2 == 0 ? clan.accent : voidMetal)
            .Cone(Place::Facing(0.5f * (joint + next), heading), radius, length, 10, radius - 0.015f);
        joint = next;
        heading = glm::normalize(heading) + glm::vec3(0, 0.3f, -0.45f);
    }
    b.SetSubMesh(kGlow).SetColor(clan.glow).Sphere({joint}, 0.035f, 8).SetSubMesh(kHull).SetSmooth(false);
    // Crystal shards along the wings, leaning outwards.
    b.SetColor(clan.trim);
    for (auto [x, along, height] :
         {std::tuple{0.55f, 0.25f, 0.32f}, {0.85f, 0.05f, 0.24f}, {1.1f, -0.1f, 0.18f}}) {
        b.IcoSphere({{x, 0.1f + 0.5f * height, along}, {0, 0, -20}, {0.35f, 1.0f, 0.35f}}, height, 0);
    }
    b.SetSubMesh(kGlow).SetSmooth(true).SetColor(clan.glow);
    // Crystals crowning the hump.
    b.IcoSphere({{0.12f, 0.45f, -0.15f}, {10, 0, -15}, {0.3f, 1.0f, 0.3f}}, 0.3f, 0);
    b.IcoSphere({{0.18f, 0.35f, -0.5f}, {-10, 0, -30}, {0.3f, 1.0f, 0.3f}}, 0.22f, 0);
    // Wing-tip lights.
    b.Sphere({{1.32f, 0.0f, -0.16f}}, 0.04f, 8);
    b.SetMirrorX(false);
    b.IcoSphere({{0, 0.5f, -0.3f}, {0, 0, 0}, {0.32f, 1.0f, 0.32f}}, 0.36f, 0);
    b.Sphere({{0, 0.06f, 0.7f}}, 0.15f, 16);
    b.Sphere({{0, 0.02f, -1.6f}}, 0.05f, 8);
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeBossModel(int world, float detail) {
    if (world < 1 || world > 4) world = 1;
    using Build = void (*)(MeshBuilder&, const Clan&);
    static const Build kBuilders[4] = {buildEmberWarlord, buildHiveQueen, buildAzureCitadel,
                                       buildVoidLeviathan};
    MeshBuilder builder;
    builder.SetDetail(detail);
    kBuilders[world - 1](builder, clanOf(world));
    auto mesh = builder.Build("Boss" + std::to_string(world));
    FitRadius(*mesh, kBossModelRadius);
    return mesh;
}

glm::vec4 ClanAccentColor(int world) { return clanOf(world).accent; }

glm::vec4 ClanGlowColor(int world) { return clanOf(world).glow; }

}  // namespace content
