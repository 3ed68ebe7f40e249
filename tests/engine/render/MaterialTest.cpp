/*
 * Checks how materials are described, shared and copied, and how a light's intensity is limited.
 * The material tests work on plain objects, while the renderer and light tests create an engine
 * first because their components hang on game objects. Results are read straight from fields and
 * getters, without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "tests/support/Headless.hpp"

using engine::Material;
using engine::MaterialMode;

TEST(Material, ModesDecideLightingAndTransparency) {
    struct Case {
        MaterialMode mode;
        bool lit, transparent;
    };
    for (auto c : {Case{MaterialMode::Lit, true, false}, Case{MaterialMode::Unlit, false, false},
                   Case{MaterialMode::Transparent, true, true}, Case{MaterialMode::Additive, false, true}}) {
        Material m(c.mode);
        EXPECT_EQ(m.lit(), c.lit) << int(c.mode);
        EXPECT_EQ(m.transparent(), c.transparent) << int(c.mode);
    }
    Material m;
    EXPECT_EQ(m.mode, MaterialMode::Lit);
    EXPECT_EQ(m.color, glm::vec4(1.0f));
    EXPECT_TRUE(m.cull);
}

TEST(Material, PropertiesByNameReachTheirFields) {
    Material m;
    m.SetTextureOffset("_BaseMap", {0.25f, 0.5f});
    EXPECT_EQ(m.textureOffset, glm::vec2(0.25f, 0.5f));
    // An offset for another map must leave the base map's alone. Reading back through "_MainTex"
    // also shows that it names the same field as "_BaseMap".
    m.SetTextureOffset("_BumpMap", {9.0f, 9.0f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
    m.SetColor("_BaseColor", {1, 0, 0, 0.5f});
    // Emission keeps only three components and is not clamped: 4 and 2 arrive as given and the
    // alpha is dropped.
    m.SetColor("_EmissionColor", {4, 2, 0, 1});
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(m.emission, glm::vec3(4, 2, 0));
    EXPECT_EQ(m.GetColor("_Color"), m.color);
}

TEST(MeshRenderer, MaterialMakesAPrivateCopyOnceAndSharedMaterialsStayShared) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto shared = std::make_shared<Material>(MaterialMode::Lit, glm::vec4(0, 0, 1, 1));
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>(nullptr, shared);
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::MeshRenderer>(nullptr, shared);
    // The first call swaps A's slot to a copy of its own, and later calls return that same copy.
    // Painting it red therefore leaves the shared blue material, which B still uses, untouched.
    Material* own = a->material();
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(shared->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // A clone of A shares A's copy, as an instantiated object shares its original's materials.
    engine::GameObject* clone = engine::Instantiate(*a->gameObject());
    // Read through sharedMaterial(), because material() is the call that may make a private copy
    // and would hide whether the clone shares.
    EXPECT_EQ(clone->GetComponent<engine::MeshRenderer>()->sharedMaterial().get(), own);
}

TEST(MeshRenderer, SubMeshesPastTheLastMaterialUseTheLastOne) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* r = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->MaterialFor(0), nullptr);
    r->materials = {std::make_shared<Material>(), std::make_shared<Material>(MaterialMode::Additive)};
    EXPECT_EQ(r->MaterialFor(0), r->materials[0].get());
    // Index 3 is past the end of a list of two, so it falls back to index 1. With an empty list
    // there is nothing to fall back to and the result is null.
    EXPECT_EQ(r->MaterialFor(3), r->materials[1].get());
}

TEST(Light, EffectiveIntensityKeepsOrdinaryValuesAndTamesHugeOnes) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* light = engine::GameObject::Create("Glow")->AddComponent<engine::Light>();
    // Starts below zero so that the first intensity, 0, also passes the strictly-greater check.
    float previous = -1.0f;
    for (float intensity : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 10.0f, 100.0f, 50000.0f}) {
        light->intensity = intensity;
        float effective = light->effectiveIntensity();
        // Up to the knee the value must come back unchanged. Above it only the rising order and
        // the ceiling of 20 are checked, so the exact curve may change.
        if (intensity <= engine::Light::kIntensityKnee) {
            EXPECT_FLOAT_EQ(effective, intensity);
        }
        EXPECT_GT(effective, previous) << intensity;
        previous = effective;
    }
    EXPECT_LT(previous, 20.0f);
    light->intensity = -3.0f;
    EXPECT_EQ(light->effectiveIntensity(), 0.0f);
}
