/*
 * Runs a blinker on an image, a text or both in a fresh headless engine for three simulated
 * seconds per case, and reads the opacity after each frame. A change is range-checked as it
 * appears and its time is stored; once the loop ends, the stored times give the gaps between
 * changes. Targets left out of a case stay in the scene as controls that must keep their starting
 * colour.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include "game/visual_effects/Blink.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::Blink;
using testing_support::HeadlessOptions;

TEST(Blink, ChangesOnlyTheOpacityWithinItsRangeAtItsPace) {
    constexpr float kSpeed = 0.1f;
    constexpr float kIntensity = 0.5f;
    constexpr double kFrame = 1.0 / 60.0;
    struct Case {
        bool image;
        bool text;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "image " << c.image << ", text " << c.text);
        Engine engine(HeadlessOptions());
        const glm::vec4 imageColour{0.2f, 0.4f, 0.6f, 1.0f};
        const glm::vec4 textColour{0.9f, 0.8f, 0.7f, 1.0f};
        auto* image = GameObject::Create("Glow")->AddComponent<engine::Image>();
        auto* text = GameObject::Create("Label")->AddComponent<engine::Text>();
        image->color = imageColour;
        text->color = textColour;
        auto* blink = GameObject::Create("Blinker")->AddComponent<Blink>();
        blink->BlinkSpeed = kSpeed;
        blink->BlinkIntensity = kIntensity;
        if (c.image) blink->TargetImage = image;
        if (c.text) blink->TargetText = text;
        // Image and Text are separate Graphic types, so one branch is cast to give the conditional
        // a common type. With both targets set the image is watched, and the text is compared with
        // it at each change.
        engine::Graphic* watched = c.image ? static_cast<engine::Graphic*>(image) : text;

        std::vector<float> changedAt;
        float alpha = watched->color.a;
        while (engine.time() < 3.0) {
            engine.Frame(kFrame);
            if (watched->color.a == alpha) continue;
            alpha = watched->color.a;
            changedAt.push_back(engine::Time::time());
            // With an intensity of 0.5 the floor is 1 - 0.5 + 0.1 = 0.6.
            EXPECT_GE(alpha, 1.0f - kIntensity + 0.1f - 1e-6f);
            EXPECT_LE(alpha, 0.99f + 1e-6f);
            if (c.image && c.text) {
                EXPECT_EQ(image->color.a, text->color.a);
            }
        }
        EXPECT_EQ(glm::vec3(image->color), glm::vec3(imageColour));
        EXPECT_EQ(glm::vec3(text->color), glm::vec3(textColour));
        // Written opacities stop at 0.99, so an alpha of exactly 1 can only mean that the graphic
        // was left alone.
        EXPECT_EQ(image->color.a == 1.0f, !c.image);
        EXPECT_EQ(text->color.a == 1.0f, !c.text);
        // The last colour written is the text's when there is one (it is written after the image).
        EXPECT_EQ(blink->col, c.text ? text->color : image->color);

        // Each wait is drawn from [0.097, 0.13] and ends on the first frame after it runs out.
        ASSERT_GE(changedAt.size(), 20u);
        for (size_t i = 1; i < changedAt.size(); ++i) {
            const float gap = changedAt[i] - changedAt[i - 1];
            EXPECT_GE(gap, kSpeed - 0.003f - 1e-4f);
            // The longest gap is 0.1 + 0.03 + 1/60, about 0.147 s, so three seconds hold about 20
            // changes even at the slowest pace.
            EXPECT_LE(gap, kSpeed + 0.03f + float(kFrame) + 1e-4f);
        }
    }
}
