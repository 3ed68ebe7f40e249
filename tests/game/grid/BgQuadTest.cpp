/*
 * Checks how a background quad flashes: Highlight shows it at full opacity, each frame takes off a
 * tenth, and the frame after the tenth hides it. Two quads start from one shared material, so a
 * flash that changed the shared colour would show up in the second quad's alpha.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/grid/BgQuad.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using game::BgQuad;

namespace {

// Two quads from one template: they share the template's material, as instantiated quads do.
class Quads : public ::testing::Test {
protected:
    void SetUp() override {
        auto shared = std::make_shared<engine::Material>(engine::MaterialMode::Transparent,
                                                         glm::vec4(0.2f, 0.4f, 0.9f, 0.0f));
        for (BgQuad*& quad : quads) {
            GameObject* go = GameObject::Create("BgQuad");
            go->AddComponent<engine::MeshRenderer>(nullptr, shared);
            quad = go->AddComponent<BgQuad>();
            quad->material = shared;
        }
        // The first frame lets both quads run once; with alpha 0 they hide themselves, the state
        // the tests start from.
        engine.Frame(1.0 / 60.0);
    }

    float alpha(int i) const {
        return quads[i]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color.a;
    }
    bool shown(int i) const { return quads[i]->gameObject()->activeSelf(); }

    engine::Engine engine{testing_support::HeadlessOptions()};
    BgQuad* quads[2] = {};
};

}  // namespace

TEST_F(Quads, AFlashFadesOverTenFramesIsHiddenOnTheEleventhAndLightsOnlyItsOwnCell) {
    ASSERT_FALSE(shown(0)) << "a clear quad hides itself";
    quads[0]->Highlight();
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(quads[0]->color.r, 0.2f) << "its colour comes from the material";
    for (int frame = 1; frame <= 10; ++frame) {
        engine.Frame(1.0 / 60.0);
        EXPECT_TRUE(shown(0)) << "frame " << frame;
        EXPECT_NEAR(alpha(0), 1.0f - 0.1f * float(frame), 1e-5f);
    }
    // Ten frames bring alpha to about 0 with the quad still shown; hiding takes one frame more.
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(alpha(1), 0.0f);
}

TEST_F(Quads, ASecondFlashWithinTheFadeStartsAgainFromFullOpacity) {
    quads[0]->Highlight();
    engine.RunFrames(6);
    quads[0]->Highlight();
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    // Six frames had brought alpha to 0.4. Had the fade merely gone on, the quad would be hidden
    // well before these ten frames end.
    engine.RunFrames(10);
    EXPECT_TRUE(shown(0));
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(shown(0));
}
