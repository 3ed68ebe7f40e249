/*
 * Checks that a light's intensity drops by 0.5 a frame until it rests at 1, and that a raise
 * through the component decays the same way. The light is looked up on the component's own object,
 * so a frame has to run before SetIntensity can reach it. An object without a light must come
 * through the same calls unharmed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"

#include "game/visual_effects/CockpitLight.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Light;
using game::CockpitLight;
using testing_support::HeadlessOptions;

TEST(CockpitLight, FallsBackByHalfAFrameToOneAndNeverBelow) {
    struct Case {
        float start;
        std::vector<float> frames;  // intensity after each frame
    };
    const Case cases[] = {
        {2.2f, {1.7f, 1.2f, 1.0f, 1.0f}},  // the last fall stops at 1 instead of dipping to 0.7
        {1.5f, {1.0f, 1.0f}},              // a raise to 1.5 lasts one frame
        {0.3f, {1.0f, 1.0f}},              // below rest: straight back to 1
        {1.0f, {1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.start);
        Engine engine(HeadlessOptions());
        auto* object = GameObject::Create("CockpitLight");
        auto* light = object->AddComponent<Light>();
        // Set before the first frame, which already applies a fall: 2.2 reads 1.7 after it.
        light->intensity = c.start;
        object->AddComponent<CockpitLight>();
        for (float expected : c.frames) {
            engine.Frame(1.0 / 60.0);
            EXPECT_NEAR(light->intensity, expected, 1e-5f);
        }
    }
}

TEST(CockpitLight, SetIntensityFlashesTheLightOfItsOwnObject) {
    Engine engine(HeadlessOptions());
    // Created first, so a search of the whole scene could pick this lamp by mistake.
    auto* elsewhere = GameObject::Create("Lamp")->AddComponent<Light>();
    auto* object = GameObject::Create("CockpitLight");
    auto* light = object->AddComponent<Light>();
    auto* cockpit = object->AddComponent<CockpitLight>();
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(cockpit->cockpitLight.get(), light);

    cockpit->SetIntensity(3.0f);
    EXPECT_FLOAT_EQ(light->intensity, 3.0f);
    // Four falls of 0.5 take 3.0 through 2.5, 2.0 and 1.5 to exactly 1.0.
    engine.RunFrames(4);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    EXPECT_FLOAT_EQ(elsewhere->intensity, 1.0f);
}

TEST(CockpitLight, WithoutALightDoesNothing) {
    Engine engine(HeadlessOptions());
    auto* cockpit = GameObject::Create("CockpitLight")->AddComponent<CockpitLight>();
    engine.RunFrames(2);
    // Called after the lookup has had its chance and found nothing; the frames that follow run the
    // decay with no light as well.
    cockpit->SetIntensity(2.0f);
    engine.RunFrames(2);
    EXPECT_FALSE(cockpit->cockpitLight);
}
