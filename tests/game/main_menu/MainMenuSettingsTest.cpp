// The settings row of the main menu: the hints toggle is kept in the preference store beside music and
// sound, and every toggle shows its state by its look as well as its label, which fits its button.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/MainMenuScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Headless.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using engine::GameObject;
using game::MainMenuScript;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// One start of the game on the menu, on a preference file (none: the store in memory) and a window size.
class Menu {
public:
    // The screen size and the content are set up before the scene opens, and two frames run before
    // the menu is looked up, so the tests read it started and laid out.
    explicit Menu(const fs::path& prefs = {}, glm::ivec2 size = {540, 960}) : engine(Options(prefs)) {
        engine.SetScreenSize(size.x, size.y);
        content::RegisterAll(engine);
        // The fatal ASSERT macros do not compile in a constructor, so a failed opening is recorded
        // without stopping here.
        EXPECT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
        engine.RunFrames(2);
        menu = GameObject::Find("MainMenu")->GetComponent<MainMenuScript>();
    }

    // Static because the constructor calls it to build the engine member, before the rest of Menu
    // is initialised.
    static engine::EngineOptions Options(const fs::path& prefs) {
        engine::EngineOptions options = HeadlessOptions();
        options.prefsPath = prefs;
        return options;
    }

    // Invokes the button's handler directly, with no pointer event and no frame run, so a test can
    // read the new label on the next line. The ASSERT leaves only this helper, not the test that
    // called it.
    void Press(const char* button) {
        GameObject* pressed = GameObject::Find(button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->GetComponent<engine::Button>()->Invoke();
    }
    static glm::vec4 Face(const char* button) {
        return GameObject::Find(button)->GetComponent<engine::Image>()->color;
    }
    // The lamp is found through its button's transform, since the toggles share one lamp name and
    // a search by that name alone could not tell them apart.
    static glm::vec4 Lamp(const char* button) {
        return GameObject::Find(button)
            ->transform()
            ->Find(MainMenuScript::kToggleLamp)
            ->gameObject()
            ->GetComponent<engine::Image>()
            ->color;
    }

    // The menu pointer below refers to an object in this engine's scene, so it is good only while
    // this member lives.
    engine::Engine engine;
    MainMenuScript* menu = nullptr;
};

}  // namespace

TEST(MainMenuSettings, TheHintsToggleFlipsAndIsKeptAcrossAReload) {
    const TempDir dir;
    const fs::path prefs = dir / "prefs.sqlite3";
    {
        // The directory is new and holds no preference file yet, so this run shows the defaults.
        Menu first(prefs);
        EXPECT_EQ(first.menu->HintsButtonText->text, "HINTS ON") << "on for a new player";
        first.Press("HintsButton");
        EXPECT_EQ(first.menu->HintsButtonText->text, "HINTS OFF");
        // Read by file path while the first run is still open, so the 0 cannot come from a save
        // made at shutdown.
        EXPECT_EQ(StoredInt(prefs, game::AudioHandlerScript::kHintsSetting), 0) << "saved at once";
        EXPECT_EQ(first.menu->MusicButtonText->text, "MUSIC ON") << "the other settings stay";
        EXPECT_EQ(first.menu->SoundButtonText->text, "SOUND ON");
    }
    {
        // The first engine is gone by now, so the OFF label can come only from the file. The
        // second press then checks the way back, from 0 to 1.
        Menu second(prefs);
        EXPECT_EQ(second.menu->HintsButtonText->text, "HINTS OFF");
        second.Press("HintsButton");
        EXPECT_EQ(second.menu->HintsButtonText->text, "HINTS ON");
        EXPECT_EQ(StoredInt(prefs, game::AudioHandlerScript::kHintsSetting), 1);
    }
}

TEST(MainMenuSettings, EveryToggleLooksDifferentOnAndOff) {
    Menu start;
    for (const char* button : {"MusicButton", "SoundButton", "HintsButton"}) {
        SCOPED_TRACE(button);
        // The colours are copies taken before the press. The comparison after the second press is
        // exact, so a toggle that tinted its current colour a little more each time would fail.
        const glm::vec4 face = Menu::Face(button), lamp = Menu::Lamp(button);
        start.Press(button);
        EXPECT_NE(Menu::Face(button), face);
        EXPECT_NE(Menu::Lamp(button), lamp);
        start.Press(button);
        EXPECT_EQ(Menu::Face(button), face) << "and back";
        EXPECT_EQ(Menu::Lamp(button), lamp);
    }
}

TEST(MainMenuSettings, EveryToggleLabelFitsItsButtonInBothStatesAtBothSizes) {
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        // Each size gets its own start, since the window size is given before the scene opens.
        Menu start({}, size);
        if (!engine::Text::FontsAvailable()) GTEST_SKIP() << "no fonts to measure with";
        for (const char* button : {"MusicButton", "SoundButton", "HintsButton"}) {
            // State 0 is the toggle as the menu opens it and state 1 is after the press that ends
            // the first pass. The press ending the second pass puts it back.
            for (int state = 0; state < 2; ++state) {
                SCOPED_TRACE(std::string(button) + " at " + std::to_string(size.x) + ", state " +
                             std::to_string(state));
                GameObject* face = GameObject::Find(button);
                engine::Text* label =
                    face->transform()->Find(game::names::kLabel)->gameObject()->GetComponent<engine::Text>();
                const glm::vec2 room = engine::RectTransform::Of(label->gameObject())->rect().size();
                EXPECT_LE(label->preferredSize().x, room.x) << label->text;
                EXPECT_LE(label->preferredSize().y, room.y) << label->text;
                // The lamp stands left of the label's room, inside the face.
                auto lamp = engine::RectTransform::Of(
                                face->transform()->Find(MainMenuScript::kToggleLamp)->gameObject())
                                ->worldCorners();
                auto labelCorners = engine::RectTransform::Of(label->gameObject())->worldCorners();
                auto faceCorners = engine::RectTransform::Of(face)->worldCorners();
                // Corner 0 is the lower left and corner 2 the upper right, so this compares the
                // lamp's right edge with the label's left edge.
                EXPECT_LE(lamp[2].x, labelCorners[0].x);
                EXPECT_GE(lamp[0].x, faceCorners[0].x);
                start.Press(button);
            }
        }
        // The row stays inside the window.
        auto left = engine::RectTransform::Of(GameObject::Find("MusicButton"))->worldCorners();
        auto right = engine::RectTransform::Of(GameObject::Find("HintsButton"))->worldCorners();
        // World x runs in window pixels here: the row must lie between 0 and 540 in the first
        // round and between 0 and 1080 in the second.
        EXPECT_GE(left[0].x, 0.0f);
        EXPECT_LE(right[2].x, float(size.x));
    }
}
