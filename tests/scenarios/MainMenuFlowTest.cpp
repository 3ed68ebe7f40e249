// The start of the game as a player meets it: start-up, the main menu, its buttons pressed with the mouse
// and with a finger.

#include <gtest/gtest.h>

#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "content/Content.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

class MainMenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetScreenSize(540, 960);
        engine.SetAudio(std::make_unique<engine::NullAudio>([this] { return engine.time(); }));
        engine.SetAnalytics(analytics);
        content::RegisterAll(engine);
        // A run with sound: the clips are synthesised, and in place from the first frame.
        content::WaitForSounds();
        ASSERT_TRUE(engine.LoadSceneNow(content::kStartScene));
        engine.RunFrames(3);
    }

    // The centre of a shown object's rectangle, in window pixels.
    glm::vec2 CentreOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        auto corners = engine::RectTransform::Of(go)->worldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    void Click(const char* name) {
        engine.input().Click(CentreOf(name));
        engine.RunFrames(3);
    }

    void Tap(const char* name) {
        engine.input().Tap(1, CentreOf(name));
        engine.RunFrames(3);
    }

    bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*engine.audio()); }

    engine::Engine engine{testing_support::HeadlessOptions()};
    std::shared_ptr<engine::ScriptedAnalytics> analytics = std::make_shared<engine::ScriptedAnalytics>();
};

}  // namespace

TEST_F(MainMenuFlow, StartUpOpensTheMainMenuWithMusic) {
    EXPECT_EQ(engine.activeScene().name(), "mainmenu");
    ASSERT_NE(GameObject::Find("AudioHandler"), nullptr);
    EXPECT_EQ(GameObject::Find("AudioHandler")->scene(), &engine.persistentScene());
    EXPECT_GE(audio().PlayCount("SpaceTheme"), 1);
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"Initialize", "StartDataCollection"}));
}

TEST_F(MainMenuFlow, ButtonsWorkWithTheMouseAndWithAFinger) {
    Click("StatisticsButton");
    EXPECT_TRUE(Shown("StatisticsPopup"));
    EXPECT_FALSE(Shown("MainButtons"));
    EXPECT_EQ(audio().PlayCount("BUTTON"), 1);
    // The popup covers where the play button was: a click there reaches the popup, not the button.
    Tap("CloseButton");
    EXPECT_FALSE(Shown("StatisticsPopup"));

    Tap("PlayButton");
    EXPECT_TRUE(Shown("WorldSelectionCanvas"));
    EXPECT_FALSE(Shown("MainCanvas"));
    Click("NextButton");
    EXPECT_TRUE(Shown("LockedButton"));
    int locked = audio().PlayCount("LOCKED_BUTTON");
    Click("LockedButton");
    EXPECT_EQ(audio().PlayCount("LOCKED_BUTTON"), locked + 1);
    Click("PrevButton");
    Click("BackButton");
    EXPECT_TRUE(Shown("MainCanvas"));
    EXPECT_EQ(audio().PlayCount("BUTTON"), 4);  // statistics, close, play and back; the arrows are silent
}
