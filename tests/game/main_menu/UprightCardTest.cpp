// The card asking for a phone held sideways to be turned upright: it comes over any screen and stays
// across scene loads, takes every press, pauses a battle under it and hands over to the pause panel when
// the phone is turned back; its phone outline turns on a clock that runs through the pause.

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/main_game/PauseScript.hpp"
#include "game/main_menu/UprightCard.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/Headless.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

game::UprightCard* Card() {
    GameObject* object = GameObject::Find(game::UprightCard::kObjectName);
    return object ? object->GetComponent<game::UprightCard>() : nullptr;
}

// The object of the topmost screen-space layer, and the text it shows.
std::string TopLayer(engine::Engine& engine, std::string* text) {
    const auto layers = engine::Canvas::Gather(engine);
    if (layers.empty()) return "";
    const engine::Canvas::Layer& top = layers.back();
    for (const auto& element : top.elements) {
        if (auto* label = element.object->GetComponent<engine::Text>()) *text = label->text;
    }
    return top.canvas->gameObject()->name;
}

// The outline's width over its height, in canvas pixels.
float OutlineShape(const game::UprightCard& card) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const auto& dot : card.OutlineDots) {
        low = glm::min(low, dot->anchoredPosition);
        high = glm::max(high, dot->anchoredPosition);
    }
    return (high.x - low.x) / (high.y - low.y);
}

}  // namespace

TEST(UprightCard, OverABattleItPausesTheRoundAndTurningBackShowsThePausePanel) {
    engine::Engine battle(BattleOptions(BattleLaunch(1)));
    ASSERT_TRUE(OpenBattle(battle));
    ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
    auto* pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    game::UprightCard* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->shown());

    battle.SetPortraitAsked(true);
    battle.RunFrames(2);
    EXPECT_TRUE(card->shown());
    EXPECT_TRUE(battle.paused());
    std::string text;
    EXPECT_EQ(TopLayer(battle, &text), "UprightCanvas") << "the card is over everything";
    EXPECT_EQ(text, "Turn your phone upright");
    // A press on the pause panel's RESUME under the card lands on the card.
    GameObject* resume = pause->PausePanel->transform()->Find("Panel/ResumeButton")->gameObject();
    GameObject* pressed = engine::Canvas::Raycast(battle, CentreOf(resume));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->name, "Backdrop") << "the press goes through the card";
    const double time = battle.time();
    battle.RunFrames(120);
    EXPECT_EQ(battle.time(), time) << "the round goes on under the card";

    battle.SetPortraitAsked(false);
    battle.RunFrames(2);
    EXPECT_FALSE(card->shown());
    EXPECT_TRUE(battle.paused());
    EXPECT_TRUE(Shown(pause->PausePanel));
    EXPECT_EQ(TopLayer(battle, &text), "PauseCanvas");
}

TEST(UprightCard, ThePhoneTurnsFromItsSideToUprightWhileTheGameStandsPaused) {
    engine::Engine engine(HeadlessOptions());
    content::RegisterAll(engine);
    ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
    engine.RunFrames(2);
    game::UprightCard* card = Card();
    ASSERT_NE(card, nullptr);
    engine.SetPaused(true);
    engine.SetPortraitAsked(true);
    engine.RunFrames(1);
    ASSERT_TRUE(card->shown());
    EXPECT_GT(OutlineShape(*card), 1.5f) << "lying on its side";
    const double time = engine.time();
    // Past the lying pause and the turn.
    engine.RunFrames(int((card->LYING_SECONDS + card->TURN_SECONDS) * 60.0f) + 6);
    EXPECT_LT(OutlineShape(*card), 0.67f) << "standing upright";
    EXPECT_EQ(engine.time(), time) << "game time stood still all along";
}

TEST(UprightCard, StaysUpAcrossSceneLoadsUntilThePhoneIsTurned) {
    engine::Engine engine(HeadlessOptions());
    content::RegisterAll(engine);
    ASSERT_TRUE(content::OpenFirstScene(engine, content::kStartScene));
    engine.SetPortraitAsked(true);
    engine.RunFrames(3);  // the start-up opens the main menu
    ASSERT_NE(Card(), nullptr);
    EXPECT_TRUE(Card()->shown());
    engine::SceneManager::LoadScene("levelselectionworld1");
    engine.RunFrames(3);
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld1");
    ASSERT_NE(Card(), nullptr);
    EXPECT_TRUE(Card()->shown());
    engine.SetPortraitAsked(false);
    engine.RunFrames(1);
    EXPECT_FALSE(Card()->shown());
}

TEST(UprightCard, OnSidewaysPhonesTheRequestIsLegibleAndClearOfTheEdgesAndThePhone) {
    struct Case {
        int width, height;  // CSS pixels, held sideways
        float pixelRatio;
    };
    const Case cases[] = {{915, 412, 2.0f}, {844, 390, 3.0f}, {640, 360, 1.5f}, {568, 320, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.pixelRatio);
        engine::Engine engine(HeadlessOptions());
        const int width = int(float(c.width) * c.pixelRatio), height = int(float(c.height) * c.pixelRatio);
        engine.SetWindowSize(width, height);
        content::RegisterAll(engine);
        ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
        engine.SetPortraitAsked(true);
        engine.RunFrames(2);
        game::UprightCard* card = Card();
        ASSERT_TRUE(card && card->shown());

        auto* text = GameObject::Find("UprightText")->GetComponent<engine::Text>();
        const auto* canvas = text->GetComponent<engine::RectTransform>()->canvas();
        EXPECT_GE(float(text->fontSize) * canvas->scaleFactor(), 12.0f * c.pixelRatio) << "at least 12 px";
        // The text as laid out, centred in its rectangle, in window pixels.
        const engine::ScreenRect& area = engine.gameArea();
        auto corners = text->GetComponent<engine::RectTransform>()->worldCorners();
        const glm::vec2 centre =
            glm::vec2(area.x, area.y) + 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
        const glm::vec2 block = text->preferredSize() * canvas->scaleFactor();
        ASSERT_GT(block.x, 0.0f) << "no font";
        EXPECT_LE(text->preferredSize().x, text->GetComponent<engine::RectTransform>()->size().x);
        const float margin = 8.0f * c.pixelRatio;
        EXPECT_GE(centre.x - 0.5f * block.x, margin);
        EXPECT_LE(centre.x + 0.5f * block.x, float(width) - margin);
        EXPECT_GE(centre.y - 0.5f * block.y, margin);
        // The phone, at any point of its turn, stays above the text and inside the window.
        float lowestDot = 1e9f, highestDot = -1e9f;
        for (float t = 0.0f; t < 2.6f; t += 0.1f) {
            engine.RunFrames(6);
            for (const auto& dot : card->OutlineDots) {
                auto dotCorners = dot->worldCorners();
                lowestDot = std::min(lowestDot, float(area.y) + dotCorners[0].y);
                highestDot = std::max(highestDot, float(area.y) + dotCorners[2].y);
            }
        }
        EXPECT_GT(lowestDot, centre.y + 0.5f * block.y) << "the phone runs into the text";
        EXPECT_LE(highestDot, float(height) - margin);
    }
}
