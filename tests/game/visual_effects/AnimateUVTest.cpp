#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/visual_effects/AnimateUV.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using game::AnimateUV;
using testing_support::HeadlessOptions;

TEST(AnimateUV, WritesEachSumThenWrapsWhatWentAboveOne) {
    struct Case {
        glm::vec2 speed;
        std::vector<glm::vec2> written;  // the offset the material shows after each frame
    };
    const Case cases[] = {
        // 1.2 is shown for a frame before it drops to 0, so the next frame shows 0.3, not 1.5 or 0.5.
        {{0.3f, 0.0f}, {{0.3f, 0}, {0.6f, 0}, {0.9f, 0}, {1.2f, 0}, {0.3f, 0}, {0.6f, 0}}},
        // Exactly 1 is not above 1 and stays; each axis wraps on its own.
        {{0.25f, 0.5f},
         {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 1.5f}, {1.0f, 0.5f}, {1.25f, 1.0f}, {0.25f, 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed.x << ", " << c.speed.y);
        Engine engine(HeadlessOptions());
        auto shared = std::make_shared<Material>();
        auto mesh = std::make_shared<engine::Mesh>();
        auto* scroller = GameObject::Create("Scroller");
        auto* renderer = scroller->AddComponent<MeshRenderer>(mesh, shared);
        scroller->AddComponent<AnimateUV>()->SPEED = c.speed;
        // Another object on the same material must not scroll along.
        auto* bystander = GameObject::Create("Bystander")->AddComponent<MeshRenderer>(mesh, shared);

        for (const glm::vec2& expected : c.written) {
            engine.Frame(1.0 / 60.0);
            glm::vec2 shown = renderer->materials.front()->GetTextureOffset("_BaseMap");
            EXPECT_NEAR(shown.x, expected.x, 1e-5f);
            EXPECT_NEAR(shown.y, expected.y, 1e-5f);
        }
        EXPECT_NE(renderer->materials.front(), shared);
        EXPECT_EQ(bystander->materials.front(), shared);
        EXPECT_EQ(shared->GetTextureOffset("_BaseMap"), glm::vec2(0.0f));
    }
}

TEST(AnimateUV, WithoutARendererOnlyCountsTheOffset) {
    Engine engine(HeadlessOptions());
    auto* scroller = GameObject::Create("Scroller")->AddComponent<AnimateUV>();
    scroller->SPEED = {0.5f, 0.0f};
    engine.RunFrames(2);
    EXPECT_EQ(scroller->mat, nullptr);
    EXPECT_FLOAT_EQ(scroller->offset.x, 1.0f);
}
