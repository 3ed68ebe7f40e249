// The synthesised clips reach the audio handler of a running game as they are done, and the music that
// should be playing then starts.

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/audio/AudioHandlerScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"

using engine::AudioSource;
using engine::GameObject;

namespace {

class SoundLoaderTest : public ::testing::Test {
protected:
    SoundLoaderTest() {
        engine.SetAudio(std::make_unique<engine::NullAudio>([this] { return engine.time(); }));
        content::RegisterAll(engine);
    }

    void StartTheGame() {
        ASSERT_TRUE(engine.LoadSceneNow(content::kStartScene));
        engine.RunFrames(3);
        handler = GameObject::Find("AudioHandler")->GetComponent<game::AudioHandlerScript>();
    }

    AudioSource* Source(const char* name) { return GameObject::Find(name)->GetComponent<AudioSource>(); }
    engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*engine.audio()); }

    engine::Engine engine{testing_support::HeadlessOptions()};
    game::AudioHandlerScript* handler = nullptr;
};

}  // namespace

TEST_F(SoundLoaderTest, EffectsAndMenuMusicReachTheRunningGameAndTheMusicStarts) {
    // The game is already on the main menu when the synthesiser is asked for, as in a window whose sound
    // comes late; nothing waits for it.
    StartTheGame();
    ASSERT_NE(handler, nullptr);
    content::WaitForSounds();
    engine.RunFrames(1);

    for (auto clip : {handler->LASER, handler->ENEMY_LASER, handler->BUTTON, handler->LOCKED_BUTTON,
                      handler->WRITER, handler->SFX, handler->EXPLOSION, handler->THUMP, handler->BEAM,
                      handler->MISSILE, handler->TURRET}) {
        EXPECT_NE(clip, nullptr);
    }
    AudioSource* menuMusic = Source("SpaceTheme");
    ASSERT_NE(menuMusic->clip, nullptr);
    EXPECT_EQ(menuMusic->clip->name, "SpaceTheme");
    EXPECT_EQ(audio().PlayCount("SpaceTheme"), 1);
    EXPECT_TRUE(menuMusic->isPlaying());
    EXPECT_FALSE(Source("GameTheme")->isPlaying()) << "no battle has asked for its music";

    handler->playClick();
    EXPECT_EQ(audio().PlayCount("BUTTON"), 1);
}

TEST_F(SoundLoaderTest, BattleMusicIsMadeWhenABattleAsksAndStartsWhereTheFadeStands) {
    content::WaitForSounds();
    StartTheGame();
    ASSERT_NE(handler, nullptr);
    handler->playGameTheme();
    AudioSource* battleMusic = Source("GameTheme");
    // Frames go on while the worker makes the song (a generous bound, not a timing requirement).
    for (int frame = 0; frame < 3000 && !battleMusic->clip; ++frame) {
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(battleMusic->clip, nullptr);
    EXPECT_EQ(battleMusic->clip->name, "GameTheme");
    EXPECT_TRUE(battleMusic->isPlaying());
    EXPECT_FLOAT_EQ(battleMusic->volume, handler->gameThemeVolume);
    engine.RunFrames(10);
    EXPECT_GT(battleMusic->volume, 0.0f) << "and fades in from there";
}

TEST(SoundLoader, WithoutSynthesisTheGameRunsSilentAndQuiet) {
    // A run that plays no sound never starts the synthesiser; the handler skips clips it does not have.
    if (content::SoundSynthesisStarted()) GTEST_SKIP() << "another test of this process made the sounds";
    engine::LogCapture log;
    engine::Engine engine(testing_support::HeadlessOptions());
    content::RegisterAll(engine);
    ASSERT_TRUE(engine.LoadSceneNow(content::kStartScene));
    engine.RunFrames(3);
    auto* handler = GameObject::Find("AudioHandler")->GetComponent<game::AudioHandlerScript>();
    handler->playClick();
    handler->playLaser();
    handler->playGameTheme();
    engine.RunFrames(3);
    EXPECT_FALSE(content::SoundSynthesisStarted());
    EXPECT_EQ(handler->BUTTON, nullptr);
    EXPECT_FALSE(log.contains("no clip"));
}

namespace {

// A first screen, the songs its synthesis makes after the effects, in order, and the song it leaves alone.
struct FirstScreenCase {
    const char* scene;
    const char* shownAs;
    const char* song;
    const char* notMade;
};

void PrintTo(const FirstScreenCase& c, std::ostream* out) { *out << c.scene; }

class SoundLoaderFirstScreen : public ::testing::TestWithParam<FirstScreenCase> {};

}  // namespace

TEST_P(SoundLoaderFirstScreen, NothingIsMadeBeforeItsFirstFrameThenItsOwnSoundsFirst) {
    const FirstScreenCase& c = GetParam();
    engine::LogCapture log;
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.SetAudio(std::make_unique<engine::NullAudio>([&engine] { return engine.time(); }));
    content::RegisterAll(engine);
    // As a window with sound does it: the synthesis is asked for before the first scene is built.
    content::StartSoundSynthesis();
    ASSERT_TRUE(content::OpenFirstScene(engine, c.scene));
    const std::vector<std::string> pieces = {"Synthesising the sound effects",
                                             "Synthesising the battle music", "Synthesising the menu music"};
    auto startedPieces = [&] {
        std::vector<std::string> started;
        for (const std::string& line : log.lines()) {
            for (const std::string& piece : pieces) {
                if (line == piece) started.push_back(line);
            }
        }
        return started;
    };

    // Up to and including the first frame that draws the first screen, not one clip is in the making.
    bool drawn = false;
    for (int frame = 0; frame < 20 && !drawn; ++frame) {
        drawn = engine.activeScene().name() == std::string(c.shownAs);
        engine.RunFrames(1);
        ASSERT_EQ(startedPieces().size(), 0u) << "frame " << frame << " of " << engine.activeScene().name();
    }
    ASSERT_TRUE(drawn);

    // Then one piece after the other: the effects, the screen's own music; the other song is not made
    // (a generous bound for the workers, not a timing requirement).
    auto* handler = GameObject::Find("AudioHandler")->GetComponent<game::AudioHandlerScript>();
    AudioSource* song = GameObject::Find(c.song)->GetComponent<AudioSource>();
    for (int frame = 0; frame < 3000 && !song->clip; ++frame) {
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(song->clip, nullptr);
    EXPECT_NE(handler->BUTTON, nullptr);
    engine.RunFrames(30);
    const std::vector<std::string> started = startedPieces();
    const std::string songLine = std::string("Synthesising the ") +
                                 (std::string(c.song) == "GameTheme" ? "battle music" : "menu music");
    ASSERT_EQ(started.size(), 2u) << "only the effects and " << c.song;
    EXPECT_EQ(started[0], "Synthesising the sound effects");
    EXPECT_EQ(started[1], songLine);
    EXPECT_EQ(GameObject::Find(c.notMade)->GetComponent<AudioSource>()->clip, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundLoaderFirstScreen,
                         ::testing::Values(FirstScreenCase{"startup", "mainmenu", "SpaceTheme", "GameTheme"},
                                           FirstScreenCase{"gamescene", "gamescene", "GameTheme",
                                                           "SpaceTheme"}),
                         [](const auto& param) { return std::string(param.param.shownAs); });
