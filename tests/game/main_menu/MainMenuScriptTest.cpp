#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/BossSelection.hpp"
#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"

#include "content/Content.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using game::MainMenuScript;

namespace {

// The game from its start-up scene, run until the main menu has started.
class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Playback is timed by the engine's own clock, so it advances with the stepped frames and
        // not with real time. The audio() helper depends on this exact type being installed.
        engine.SetAudio(std::make_unique<engine::NullAudio>([this] { return engine.time(); }));
        content::RegisterAll(engine);
        // A run with sound: the clips are synthesised, and in place from the first frame.
        content::WaitForSounds();
        ASSERT_TRUE(engine.LoadSceneNow(content::kStartScene));
        engine.RunFrames(3);
        ASSERT_EQ(engine.activeScene().name(), "mainmenu");
        menu = GameObject::Find("MainMenu")->GetComponent<MainMenuScript>();
        ASSERT_NE(menu, nullptr);
    }

    float ScrollerX() const { return menu->BossScroller->transform()->localPosition.x; }
    // A view counts as shown when a lookup by name finds it, so a hidden view is expected to give
    // null.
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }
    // The cast is unchecked and holds only because SetUp installs a NullAudio.
    engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*engine.audio()); }
    game::PDOScript& profile() { return *GameObject::Find("PDO")->GetComponent<game::PDOScript>(); }

    engine::Engine engine{testing_support::HeadlessOptions()};
    // Borrowed from the menu scene, so it must not be used once another scene has been loaded.
    MainMenuScript* menu = nullptr;
};

}  // namespace

TEST_F(MainMenu, StartsOnTheMainCanvasWithThePopupClosedAndTheMenuMusicFadingIn) {
    EXPECT_TRUE(Shown("MainCanvas"));
    EXPECT_TRUE(Shown("Logo"));
    EXPECT_FALSE(Shown("StatisticsPopup"));
    EXPECT_FALSE(Shown("WorldSelectionCanvas"));
    EXPECT_EQ(menu->selectedBoss, 0);
    ASSERT_TRUE(menu->ah);
    auto* theme = GameObject::Find("SpaceTheme")->GetComponent<engine::AudioSource>();
    float before = theme->volume;
    engine.RunFrames(10);
    EXPECT_GT(theme->volume, before);
}

// The ship turning behind the first view makes way for the world cards, whose models would otherwise
// have its wings reaching out under them, and comes back with the first view.
TEST_F(MainMenu, TheMenuShipMakesWayForTheWorldSelection) {
    EXPECT_TRUE(Shown("MenuShip"));
    menu->ShowWorldSelectionCanvas();
    EXPECT_FALSE(Shown("MenuShip"));
    menu->ShowMainCanvas();
    EXPECT_TRUE(Shown("MenuShip"));
}

TEST_F(MainMenu, ScrollerWrapsAroundAndSlidesToItsTarget) {
    struct Step {
        // A function object rather than a bare member pointer: GCC 12 under the sanitisers miscompiles a
        // call through a member pointer read from a table in a fixture's test body.
        std::function<void(MainMenuScript&)> action;
        int selected;
        float target;
    };
    // The entries lie 700 apart, so the target is -700 times the index: index 3 gives -2100. The
    // steps build on each other, going back from 0 to wrap to 3, then forward to wrap to 0.
    const Step steps[] = {{&MainMenuScript::PrevBoss, 3, -2100.0f},
                          {&MainMenuScript::NextBoss, 0, 0.0f},
                          {&MainMenuScript::NextBoss, 1, -700.0f}};
    for (const Step& step : steps) {
        step.action(*menu);
        EXPECT_EQ(menu->selectedBoss, step.selected);
        EXPECT_FLOAT_EQ(menu->targetScrollX, step.target);
        engine.RunFrames(2);
        EXPECT_NE(ScrollerX(), step.target) << "a slide takes a quarter of a second";
        // With the two frames above this makes about 0.33 s, past the slide's end, so the position
        // must rest exactly on the target.
        engine.RunFor(0.3);
        EXPECT_FLOAT_EQ(ScrollerX(), step.target);
    }
}

TEST_F(MainMenu, ASecondSlideStartsWhereTheFirstOneWas) {
    menu->NextBoss();
    engine.RunFrames(6);  // 0.1 s into the first slide
    float partWay = ScrollerX();
    EXPECT_LT(partWay, 0.0f);
    EXPECT_GT(partWay, -700.0f);
    menu->NextBoss();
    // The new curve must begin at the current position; beginning at the first target, -700, would
    // make the picture jump.
    EXPECT_FLOAT_EQ(menu->scrollAnimationCurve.from, partWay);
    engine.Frame(1.0 / 60.0);
    EXPECT_LT(ScrollerX(), partWay);
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(ScrollerX(), -1400.0f);
}

TEST_F(MainMenu, EachWorldOpensOnceThePreviousBossIsBeatenAndWorldFourNever) {
    // UNLOCKED_LEVELS counts the open levels: winning level 10 (index 9) opens 11, winning level 20 opens
    // 21, and winning the last one opens all 30 and one past them.
    struct Case {
        int unlockedLevels;
        bool open[4];
    };
    // The counts sit on both sides of each threshold: 10 keeps world 2 shut and 11 opens it, as 20
    // and 21 do for world 3. By the same spacing 31 would open world 4, so that row shows it stays
    // shut regardless of progress.
    const Case cases[] = {{1, {true, false, false, false}}, {10, {true, false, false, false}},
                          {11, {true, true, false, false}}, {20, {true, true, false, false}},
                          {21, {true, true, true, false}},  {31, {true, true, true, false}}};
    const char* reasons[4] = {nullptr, "Defeat the boss of World 1 to open",
                              "Defeat the boss of World 2 to open", "More worlds coming"};
    for (const Case& c : cases) {
        profile().UNLOCKED_LEVELS = c.unlockedLevels;
        // Called again for each case so that the locks are worked out from the new count. Four
        // NextBoss calls have wrapped the selection back to world 1 by then.
        menu->ShowWorldSelectionCanvas();
        for (int world = 0; world < 4; ++world) {
            SCOPED_TRACE("world " + std::to_string(world + 1) + ", " + std::to_string(c.unlockedLevels) +
                         " open levels");
            ASSERT_EQ(menu->selectedBoss, world);
            const bool open = c.open[world];
            EXPECT_EQ(Shown("SelectButton"), open);
            EXPECT_EQ(Shown("LockedButton"), !open);
            engine::Transform* entry = GameObject::Find("World" + std::to_string(world + 1))->transform();
            // A locked world's boss stays in view, dimmed, with the reason under the lock.
            const glm::vec4 tint =
                entry->Find("ScrollerImage")->gameObject()->GetComponent<engine::Image>()->color;
            EXPECT_EQ(tint.a, open ? 1.0f : 0.8f);
            // For an open world the same range test must fail, so a tint with red at 0.5 or more
            // passes there.
            EXPECT_EQ(tint.r > 0.0f && tint.r < 0.5f, !open) << "grey, not black";
            EXPECT_EQ(entry->Find("LockedImage")->gameObject()->activeSelf(), !open);
            // The text is checked on open worlds too, where the lock holding it is hidden.
            if (reasons[world]) {
                auto* reason = entry->Find("LockedImage/Reason")->gameObject()->GetComponent<engine::Text>();
                EXPECT_EQ(reason->text, reasons[world]);
                if (engine::Text::FontsAvailable()) {
                    EXPECT_EQ(reason->lineCount(), 1) << "one line";
                }
            }
            menu->NextBoss();
        }
    }

    // Select opens world 3's level selection; a press on the fourth entry stays in the menu with a click.
    profile().UNLOCKED_LEVELS = 21;
    menu->ShowWorldSelectionCanvas();
    menu->PrevBoss();
    ASSERT_EQ(menu->selectedBoss, 3);
    // Play counts add up over the whole run, so only the difference tells whether this press
    // clicked.
    const int clicks = audio().PlayCount("BUTTON");
    menu->LoadLevelSelection();
    EXPECT_EQ(audio().PlayCount("BUTTON"), clicks + 1);
    // A scene change takes effect in a later frame; without this one, a wrongly requested load
    // would go unnoticed.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.activeScene().name(), "mainmenu");
    menu->PrevBoss();
    menu->LoadLevelSelection();
    engine.Frame(1.0 / 60.0);
    // The profile counts worlds from 1 while selectedBoss counts from 0, so index 2 is stored as
    // 3.
    EXPECT_EQ(profile().CURRENT_WORLD, 3);
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld3");
}

TEST_F(MainMenu, EntriesAreNamedAfterTheirClans) {
    // Capturing starts before the view opens, because the four names are logged while it opens.
    engine::LogCapture capture;
    menu->ShowWorldSelectionCanvas();
    auto* name =
        GameObject::Find("World1")->transform()->Find("NameText")->gameObject()->GetComponent<engine::Text>();
    EXPECT_FALSE(name->text.empty());
    EXPECT_EQ(capture.count("SETTING BOSS NAME TO "), 4);
    EXPECT_TRUE(capture.contains("SETTING BOSS NAME TO " + name->text));
}

TEST_F(MainMenu, ANewProfilesStatisticsShowTheSecondsCountedInThisRun) {
    engine.RunFor(2.5);
    menu->ShowStatistics();
    EXPECT_FALSE(Shown("Logo"));
    EXPECT_FALSE(Shown("MainButtons"));
    auto* values = GameObject::Find("ValuesText")->GetComponent<engine::Text>();
    // Read with no frame run since the popup opened, so the counter still equals the number in the
    // text.
    int seconds = profile().totalTimeSpentInGame;
    EXPECT_GE(seconds, 2);
    EXPECT_EQ(values->text, "0\n0\n" + std::to_string(seconds) + "\n\n0");
    menu->CloseStatistics();
    EXPECT_TRUE(Shown("Logo"));
    EXPECT_FALSE(Shown("StatisticsPopup"));
}

TEST_F(MainMenu, EnteringTheMenuAgainKeepsOneProfileObject) {
    profile().MONEY = 77;  // in memory only: a reload from the store would lose it, a second copy would too
    engine::SceneManager::LoadScene("mainmenu");
    engine.RunFrames(2);
    int profiles = 0;
    // Every loaded scene is searched, because a lookup by name returns a single object and would
    // hide a duplicate.
    for (engine::Scene* scene : engine.loadedScenes()) {
        for (GameObject* go : scene->objects()) profiles += go->name == "PDO";
    }
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(GameObject::Find("PDO")->scene(), &engine.persistentScene());
    EXPECT_EQ(GameObject::Find("AudioHandler")->scene(), &engine.persistentScene());
}

TEST_F(MainMenu, SelectingAWorldOpensItsLevelSelection) {
    menu->ShowWorldSelectionCanvas();
    menu->LoadLevelSelection();
    // LoadLevelSelection only requests the scene; this frame carries out the change.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(profile().CURRENT_WORLD, 1);
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld1");
}
