// The back key on the main menu (Escape on a desktop, the back button of a phone): one view back per
// fresh press, and nothing on the first view.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/main_menu/MainMenuScript.hpp"

#include "content/Content.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::KeyCode;
using game::MainMenuScript;

namespace {

class MainMenuBackKey : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterAll(engine);
        ASSERT_TRUE(engine.LoadSceneNow(content::kStartScene));
        engine.RunFrames(3);
        ASSERT_EQ(engine.activeScene().name(), "mainmenu");
        menu = GameObject::Find("MainMenu")->GetComponent<MainMenuScript>();
        ASSERT_NE(menu, nullptr);
    }

    void PressEscape() {
        engine.input().KeyDown(KeyCode::Escape);
        engine.RunFrames(2);
    }
    void ReleaseEscape() {
        engine.input().KeyUp(KeyCode::Escape);
        engine.RunFrames(2);
    }
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }
    // The menu's first view: logo and buttons, no popup, no world selection.
    bool OnFirstView() const {
        return Shown("MainCanvas") && Shown("Logo") && Shown("MainButtons") && !Shown("StatisticsPopup") &&
               !Shown("WorldSelectionCanvas");
    }

    engine::Engine engine{testing_support::HeadlessOptions()};
    MainMenuScript* menu = nullptr;
};

}  // namespace

TEST_F(MainMenuBackKey, GoesBackToTheFirstViewFromEitherViewAndDoesNothingThere) {
    // Function objects, not member pointers: GCC 12's sanitiser build miscompiles a call through a member
    // pointer read from a table in a fixture.
    struct Case {
        const char* view;
        std::function<void(MainMenuScript&)> open;
        const char* shownObject;
    };
    const Case cases[] = {
        {"first view", nullptr, "MainButtons"},
        {"statistics", [](MainMenuScript& m) { m.ShowStatistics(); }, "StatisticsPopup"},
        {"world selection", [](MainMenuScript& m) { m.ShowWorldSelectionCanvas(); }, "WorldSelectionCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        if (c.open) c.open(*menu);
        engine.RunFrames(2);
        ASSERT_TRUE(Shown(c.shownObject));
        PressEscape();
        EXPECT_TRUE(OnFirstView());
        EXPECT_EQ(engine.activeScene().name(), "mainmenu");
        ReleaseEscape();
    }
}

TEST_F(MainMenuBackKey, AHeldKeyGoesBackOnceAndOnlyAFreshPressGoesAgain) {
    menu->ShowWorldSelectionCanvas();
    PressEscape();
    ASSERT_TRUE(OnFirstView());
    // The statistics open while the key is still down: the held key is not a new press.
    menu->ShowStatistics();
    engine.RunFrames(30);
    EXPECT_TRUE(Shown("StatisticsPopup"));
    ReleaseEscape();
    EXPECT_TRUE(Shown("StatisticsPopup"));
    PressEscape();
    EXPECT_TRUE(OnFirstView());
}
