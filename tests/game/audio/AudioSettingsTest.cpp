// The music and sound toggles of the main menu: they act at once on what the audio handler plays, and
// they are kept in the preference store, so the next start (another engine on the same file) applies them
// from its first frame.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/MainMenuScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Clips.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

using engine::GameObject;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// One start of the game on the menu, with recorded sound and known clips.
class Start {
public:
    explicit Start(const fs::path& prefs) : engine(Options(prefs)) {
        engine.SetAudio(std::make_unique<engine::NullAudio>([this] { return engine.time(); }));
        content::RegisterAll(engine);
        EXPECT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
        engine.RunFrames(2);
        ah = GameObject::Find("AudioHandler")->GetComponent<game::AudioHandlerScript>();
        menu = GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
        ah->BUTTON = Clip("click", 0.3);
        ah->LASER = Clip("laser", 0.3);
        menuMusic = GameObject::Find("SpaceTheme")->GetComponent<engine::AudioSource>();
        menuMusic->clip = Clip("menu music", 600.0);
        menuMusic->Play();
        battleMusic = GameObject::Find("GameTheme")->GetComponent<engine::AudioSource>();
        battleMusic->clip = Clip("battle music", 600.0);
    }

    static engine::EngineOptions Options(const fs::path& prefs) {
        engine::EngineOptions options;
        options.seed = 1;
        options.prefsPath = prefs;
        return options;
    }

    engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*engine.audio()); }
    // How loud the latest voice of a source sounds now.
    float Loudness(engine::AudioSource* source) {
        const auto* voice = audio().LastOn(source->id());
        return voice ? audio().Loudness(*voice) : 0.0f;
    }
    void Press(const char* button) {
        GameObject* pressed = GameObject::Find(button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->GetComponent<engine::Button>()->Invoke();
    }
    // Whether a click and a laser shot make a sound now.
    bool EffectsSound() {
        const int before = audio().PlayCount("click") + audio().PlayCount("laser");
        ah->playClick();
        ah->playLaser();
        return audio().PlayCount("click") + audio().PlayCount("laser") == before + 2;
    }

    engine::Engine engine;
    game::AudioHandlerScript* ah = nullptr;
    game::MainMenuScript* menu = nullptr;
    engine::AudioSource* menuMusic = nullptr;
    engine::AudioSource* battleMusic = nullptr;
};

}  // namespace

TEST(AudioSettings, TheTogglesMuteAtOnceAndSurviveARestart) {
    const TempDir dir;
    const fs::path prefs = dir / "prefs.sqlite3";
    {
        Start first(prefs);
        // The menu music fades in; the effects sound.
        first.engine.RunFrames(300);
        EXPECT_GT(first.Loudness(first.menuMusic), 0.9f);
        EXPECT_TRUE(first.EffectsSound());
        EXPECT_EQ(first.menu->MusicButtonText->text, "MUSIC ON");

        first.Press("MusicButton");
        first.Press("SoundButton");
        first.engine.RunFrames(2);
        EXPECT_EQ(first.Loudness(first.menuMusic), 0.0f) << "the music is silent at once";
        EXPECT_FALSE(first.EffectsSound());
        EXPECT_EQ(first.menu->MusicButtonText->text, "MUSIC OFF");
        EXPECT_EQ(first.menu->SoundButtonText->text, "SOUND OFF");
        // The choices are on disk beside the profile, under keys of their own.
        EXPECT_EQ(StoredInt(prefs, "SettingMusic"), 0);
        EXPECT_EQ(StoredInt(prefs, "SettingSound"), 0);
    }
    {
        Start second(prefs);
        EXPECT_FALSE(second.ah->musicOn);
        EXPECT_EQ(second.menu->MusicButtonText->text, "MUSIC OFF");
        EXPECT_EQ(second.menu->SoundButtonText->text, "SOUND OFF");
        second.engine.RunFrames(300);
        EXPECT_EQ(second.Loudness(second.menuMusic), 0.0f) << "the menu's fade-in stays silent";
        second.ah->playGameTheme();
        second.engine.RunFrames(120);
        EXPECT_EQ(second.Loudness(second.battleMusic), 0.0f) << "and so does the battle music";
        EXPECT_FALSE(second.EffectsSound());

        // Back on: the music is where its fades stand, the effects play again.
        second.Press("MusicButton");
        second.Press("SoundButton");
        second.engine.RunFrames(2);
        EXPECT_GT(second.Loudness(second.battleMusic), 0.9f);
        EXPECT_GT(second.menuMusic->volume, 0.9f);
        EXPECT_TRUE(second.EffectsSound());
        EXPECT_EQ(StoredInt(prefs, "SettingMusic"), 1);
    }
}
