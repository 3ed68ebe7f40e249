// The synthesised clips reach the audio handler of a running game as they are done, and the music that
// should be playing then starts.

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/audio/AudioHandlerScript.hpp"

#include "content/Content.hpp"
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
