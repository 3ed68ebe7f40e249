/*
 * Drives the sound handler through a headless engine and reads the results back from the null
 * audio backend, which records every voice it is asked to start. The fixture builds the handler
 * with three child sources and runs one frame; each test then calls play, stop or fade methods,
 * advances whole frames and compares volumes, channels and voice records. Volumes change only as
 * frames run, so the frame counts are part of each expectation. Most of the numbers follow from
 * fixed steps per 1/60 s frame: 0.1 for the beam and 0.01 for the battle music. One test builds
 * its own engine instead, to leave the child sources out.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/audio/AudioHandlerScript.hpp"

#include "tests/support/Clips.hpp"
#include "tests/support/Headless.hpp"

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::NullAudio;
using engine::Ref;
using game::AudioHandlerScript;
using testing_support::HeadlessOptions;

namespace {

using testing_support::Clip;

constexpr double kFrame = 1.0 / 60.0;

// The start-up scene's "AudioHandler": kept across scene loads, its three music and effect sources as
// children, every clip set, and its first frame run.
struct AudioHandlerFixture : ::testing::Test {
    Engine engine{HeadlessOptions()};
    GameObject* handlerObject = nullptr;
    AudioHandlerScript* ah = nullptr;
    AudioSource* spaceTheme = nullptr;
    AudioSource* gameTheme = nullptr;
    AudioSource* sfx = nullptr;

    // The handler object is created first because Source() parents each child to it, and the clips
    // are set inside the same Build callback so they are in place before the first frame runs.
    AudioHandlerFixture() {
        engine.Build([&] {
            handlerObject = GameObject::Create("AudioHandler");
            spaceTheme = Source("SpaceTheme", 60.0, true);
            spaceTheme->playOnAwake = true;
            // The menu music plays from the start but is silent, so a test hears it only after
            // setting a volume or a fade.
            spaceTheme->volume = 0.0f;
            gameTheme = Source("GameTheme", 60.0, true);
            sfx = Source("Sfx", 0.0, false);
            ah = handlerObject->AddComponent<AudioHandlerScript>();
            ah->LASER = Clip("LASER", 0.3);
            ah->ENEMY_LASER = Clip("ENEMY_LASER", 0.3);
            ah->BUTTON = Clip("BUTTON", 0.8);
            ah->LOCKED_BUTTON = Clip("LOCKED_BUTTON", 0.8);
            ah->WRITER = Clip("WRITER", 0.05);
            ah->SFX = Clip("SFX", 0.5);
            ah->EXPLOSION = Clip("EXPLOSION", 1.5);
            ah->THUMP = Clip("THUMP", 0.4);
            ah->BEAM = Clip("BEAM", 10.0);
            ah->MISSILE = Clip("MISSILE", 0.6);
            ah->TURRET = Clip("TURRET", 0.2);
            handlerObject->DontDestroyOnLoad();
            return handlerObject;
        });
        engine.Frame(kFrame);
    }

    // A length of 0 leaves the source without a clip of its own. "Sfx" is built that way because
    // its sounds arrive as one-shots that bring their own clip.
    AudioSource* Source(const char* name, double seconds, bool loop) {
        auto* source = GameObject::Create(name, handlerObject->transform())->AddComponent<AudioSource>();
        if (seconds > 0.0) source->clip = Clip(name, seconds);
        source->loop = loop;
        return source;
    }

    // The cast is to a reference, so a backend of another type throws std::bad_cast here instead
    // of handing a null pointer to the test.
    NullAudio& audio() { return dynamic_cast<NullAudio&>(engine::EnsureAudio(engine)); }
    // Counts only sources sitting on the handler object itself. The three child sources are not
    // included, which is why the resting count is 4 and not 7.
    int channelCount() const { return int(handlerObject->GetComponents<AudioSource>().size()); }
    // Asks the backend by source id whether a voice is still sounding, and answers false for a
    // null source, so it can be used on a channel that may already be gone.
    bool Sounding(const AudioSource* source) { return source && audio().IsPlaying(source->id()); }
};

}  // namespace

TEST_F(AudioHandlerFixture, EachSoundPlaysItsClipOnItsChannelAtItsScale) {
    ASSERT_EQ(ah->mainTheme.get(), spaceTheme);
    ASSERT_EQ(ah->gameTheme.get(), gameTheme);
    ASSERT_EQ(ah->sfx.get(), sfx);
    // The handler's own channels, in the order they were made, after nothing but the handler itself.
    std::vector<AudioSource*> own = handlerObject->GetComponents<AudioSource>();
    // Beam, thump, missile and turret exist from the start. The button channel is absent because
    // each press makes its own.
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[0], ah->beam.get());
    EXPECT_EQ(own[1], ah->thump.get());
    EXPECT_EQ(own[2], ah->missile.get());
    EXPECT_EQ(own[3], ah->turret.get());
    for (AudioSource* channel : {ah->thump.get(), ah->missile.get(), ah->turret.get()}) {
        EXPECT_FLOAT_EQ(channel->volume, 1.0f);
    }

    using Channel = Ref<AudioSource> AudioHandlerScript::*;
    // A pointer to the handler's field, not to a source: the table can name the button channel
    // before any press has created it.
    struct Case {
        // A function object rather than a bare member pointer: GCC 12 under the sanitisers miscompiles a
        // call through a member pointer read from a table in a fixture's test body.
        std::function<void(AudioHandlerScript&)> play;
        Channel channel;
        const char* clip;
        float scale;
    };
    const Case cases[] = {
        {&AudioHandlerScript::playClick, &AudioHandlerScript::button, "BUTTON", 0.9f},
        {&AudioHandlerScript::playLocked, &AudioHandlerScript::button, "LOCKED_BUTTON", 0.9f},
        {&AudioHandlerScript::playBeam, &AudioHandlerScript::beam, "BEAM", 0.4f},
        {&AudioHandlerScript::playMissile, &AudioHandlerScript::missile, "MISSILE", 0.4f},
        {&AudioHandlerScript::playTurret, &AudioHandlerScript::turret, "TURRET", 0.4f},
        {&AudioHandlerScript::playThump, &AudioHandlerScript::thump, "THUMP", 0.9f},
        {&AudioHandlerScript::playWriter, &AudioHandlerScript::sfx, "WRITER", 0.09f},
        {&AudioHandlerScript::playSfx, &AudioHandlerScript::sfx, "SFX", 1.0f},
        {&AudioHandlerScript::playExplosion, &AudioHandlerScript::sfx, "EXPLOSION", 1.0f},
        {&AudioHandlerScript::playLaser, &AudioHandlerScript::sfx, "LASER", 0.3f},
        {&AudioHandlerScript::playEnemyLaser, &AudioHandlerScript::sfx, "ENEMY_LASER", 0.2f},
    };
    for (const Case& c : cases) {
        c.play(*ah);
        const NullAudio::Voice* voice = audio().Last();
        ASSERT_NE(voice, nullptr) << c.clip;
        // The field is read after the sound has played, since a button press puts a new source
        // into it. Reading it before the call would give the channel of the previous press, or
        // none.
        const AudioSource* channel = (ah->*c.channel).get();
        ASSERT_NE(channel, nullptr) << c.clip;
        EXPECT_EQ(voice->sourceId, channel->id()) << c.clip;
        EXPECT_EQ(voice->clip, c.clip);
        EXPECT_TRUE(voice->oneShot) << c.clip;
        EXPECT_FLOAT_EQ(voice->scale, c.scale) << c.clip;
    }
    // The beam case ran without a matching stopBeam(), so its hold is still in place after the
    // later sounds.
    EXPECT_TRUE(ah->playingBeam);
}

TEST_F(AudioHandlerFixture, BeamFadesInWhileFiringAndFadesOutAndStopsAfter) {
    // The new beam channel starts at volume 1 and, with no beam firing, fades to silence first.
    engine.RunFrames(12);
    // Ten steps of 0.1 take the channel from 1 to 0, so 12 frames are enough, and the rise below
    // starts from a known zero.
    ASSERT_FLOAT_EQ(ah->beam->volume, 0.0f);

    ah->playBeam();
    std::vector<float> rising;
    for (int i = 0; i < 12; ++i) {
        engine.Frame(kFrame);
        rising.push_back(ah->beam->volume);
    }
    // Frame 0 ends at 0.1 and frame 8 at 0.9, which is the ceiling; the three frames after that
    // must not climb further.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rising[size_t(i)], 0.1f * float(i + 1), 1e-4f) << "frame " << i;
    for (int i = 9; i < 12; ++i) EXPECT_NEAR(rising[size_t(i)], 0.9f, 1e-4f) << "held, frame " << i;

    ah->stopBeam();
    int frames = 0;
    // From 0.9 the volume passes 0.8 down to 0.1 in eight frames, and the ninth falls below 0.05,
    // where it becomes 0 and the voice stops. The limit of 20 keeps a fade that never ends from
    // hanging the test.
    while (Sounding(ah->beam.get()) && frames < 20) {
        float before = ah->beam->volume;
        engine.Frame(kFrame);
        ++frames;
        // Checked again after the frame because in the last one the voice has been cut, and the
        // step and lower bound apply only while it sounds.
        if (Sounding(ah->beam.get())) {
            EXPECT_NEAR(ah->beam->volume, before - 0.1f, 1e-4f);
            EXPECT_GE(ah->beam->volume, 0.05f);
        }
    }
    EXPECT_EQ(frames, 9) << "cut in the frame it fell below 0.05";
    EXPECT_EQ(ah->beam->volume, 0.0f);
}

// Three frames of rise reach 0.3, so the fall runs 0.2, 0.1, 0 in three frames. A fade that began
// from the 0.9 ceiling would jump up first and take nine.
TEST_F(AudioHandlerFixture, BeamStoppedRightAfterItStartedFallsFromWhereItStood) {
    engine.RunFrames(12);
    ah->playBeam();
    engine.RunFrames(3);
    ASSERT_NEAR(ah->beam->volume, 0.3f, 1e-4f);

    ah->stopBeam();
    engine.Frame(kFrame);
    EXPECT_NEAR(ah->beam->volume, 0.2f, 1e-4f);
    engine.Frame(kFrame);
    EXPECT_NEAR(ah->beam->volume, 0.1f, 1e-4f);
    EXPECT_TRUE(Sounding(ah->beam.get()));
    engine.Frame(kFrame);
    EXPECT_EQ(ah->beam->volume, 0.0f);
    EXPECT_FALSE(Sounding(ah->beam.get()));
}

TEST_F(AudioHandlerFixture, OneFrameOfTheBattleMusicFade) {
    // The scene's own volume for "GameTheme"; the handler only overwrites it while it fades.
    constexpr float kSceneVolume = 0.7f;
    // The handler's fade value and the source's volume are expected separately because they differ
    // when no fade is running: the handler stays at 0 while the source keeps 0.7.
    struct Case {
        const char* what;
        float volume, target;
        float volumeAfter;
        float channelAfter;
        bool playingAfter;
    };
    const Case cases[] = {
        {"a step up", 0.5f, 1.0f, 0.51f, 0.51f, true},
        {"a step down", 0.5f, 0.0f, 0.49f, 0.49f, true},
        {"overshooting the target snaps onto it", 0.995f, 1.0f, 1.0f, 1.0f, true},
        {"near silence snaps to 0 and stops", 0.015f, 0.0f, 0.0f, 0.0f, false},
        {"already at the target: nothing happens", 0.0f, 0.0f, 0.0f, kSceneVolume, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, since the previous one may have changed the volume or stopped the
        // source. Play() is called on the source directly so that the fade target is set by the
        // table alone.
        gameTheme->volume = kSceneVolume;
        gameTheme->Play();
        ah->gameThemeVolume = c.volume;
        ah->gameThemeTargetVolume = c.target;
        engine.Frame(kFrame);
        EXPECT_NEAR(ah->gameThemeVolume, c.volumeAfter, 1e-5f) << c.what;
        EXPECT_NEAR(gameTheme->volume, c.channelAfter, 1e-5f) << c.what;
        EXPECT_EQ(gameTheme->isPlaying(), c.playingAfter) << c.what;
    }
    ah->gameThemeVolume = 0.995f;
    ah->gameThemeTargetVolume = 1.0f;
    engine.Frame(kFrame);
    EXPECT_EQ(ah->gameThemeVolume, 1.0f) << "exactly 1, not merely close";
}

TEST_F(AudioHandlerFixture, BattleMusicFadesInAndOutAndRestartsDuringAFadeOut) {
    gameTheme->volume = 1.0f;  // a scene setting the fade must not be heard at
    ah->playGameTheme();
    EXPECT_EQ(ah->gameThemeTargetVolume, 1.0f);
    ASSERT_TRUE(gameTheme->isPlaying());
    EXPECT_EQ(audio().LastOn(gameTheme->id())->startLoudness, 0.0f) << "starts silent";
    int frames = 0;
    // The exact comparison can end the loop because the fade snaps onto its target. At 0.01 a
    // frame that takes about 100 frames; the range below leaves room for rounding and for the snap
    // coming slightly early.
    while (ah->gameThemeVolume != 1.0f && frames < 200) {
        engine.Frame(kFrame);
        ++frames;
        EXPECT_EQ(gameTheme->volume, ah->gameThemeVolume);
    }
    EXPECT_GE(frames, 97);
    EXPECT_LE(frames, 100);

    ah->stopGameTheme();
    engine.RunFrames(50);
    EXPECT_NEAR(ah->gameThemeVolume, 0.5f, 1e-3f);
    EXPECT_TRUE(gameTheme->isPlaying());

    // Back into a battle halfway through the fade-out: the clip restarts and the fade turns round.
    ah->playGameTheme();
    EXPECT_EQ(audio().PlayCount("GameTheme"), 2);
    engine.Frame(kFrame);
    // One step up from the 0.5 where the fade-out stood: the clip starts over, but the volume does
    // not go back to 0.
    EXPECT_NEAR(ah->gameThemeVolume, 0.51f, 1e-3f);

    // From 0.51 full volume is 49 steps away, so 60 frames complete the rise and the fade-out
    // timed next covers the whole range.
    engine.RunFrames(60);
    ah->stopGameTheme();
    frames = 0;
    while (gameTheme->isPlaying() && frames < 200) {
        engine.Frame(kFrame);
        ++frames;
    }
    EXPECT_GE(frames, 97);
    EXPECT_LE(frames, 100);
    EXPECT_EQ(ah->gameThemeVolume, 0.0f);
    EXPECT_EQ(gameTheme->volume, 0.0f);
}

TEST_F(AudioHandlerFixture, MenuMusicFollowsFadeSpeedAndIsNeverStopped) {
    struct Case {
        float volume, speed;
        int frames;
        float volumeAfter, speedAfter;
    };
    // Speed is the change per frame, and its sign gives the direction. For example, 200 frames at
    // 0.004 give 0.8 with the speed kept, while 260 would give 1.04, so the volume is held at 1
    // and the speed drops to 0.
    const Case cases[] = {
        {1.0f, 0.004f, 1, 1.0f, 0.0f},      // already full: clamped at once
        {0.0f, 0.004f, 200, 0.8f, 0.004f},  // still rising
        {0.0f, 0.004f, 260, 1.0f, 0.0f},    // full after about 250 frames
        {1.0f, -0.008f, 100, 0.2f, -0.008f},
        {1.0f, -0.008f, 130, 0.0f, 0.0f},  // silent after about 125 frames
        {0.5f, 0.0f, 10, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        spaceTheme->volume = c.volume;
        ah->setFade(c.speed);
        engine.RunFrames(c.frames);
        EXPECT_NEAR(spaceTheme->volume, c.volumeAfter, 1e-3f) << c.volume << " at " << c.speed;
        EXPECT_EQ(ah->fadeSpeed, c.speedAfter) << c.volume << " at " << c.speed;
        // Holds even for the case that ends at volume 0, unlike the battle music, which stops once
        // it has faded out.
        EXPECT_TRUE(spaceTheme->isPlaying());
    }
}

TEST_F(AudioHandlerFixture, EachButtonChannelLivesOneSecondFromItsOwnPress) {
    ah->playClick();
    // Keeps hold of the first channel, because the next press points the handler's field at
    // another one. The reference turns false when its source is destroyed, which is how the
    // lifetimes are observed below.
    Ref<AudioSource> first = ah->button;
    engine.RunFrames(30);
    ah->playLocked();
    Ref<AudioSource> second = ah->button;
    ASSERT_TRUE(first);
    ASSERT_NE(first.get(), second.get());
    // The four permanent channels plus one for each of the two presses.
    EXPECT_EQ(channelCount(), 6);

    engine.RunFrames(29);
    EXPECT_TRUE(first);
    engine.Frame(kFrame);  // one second after the click
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(channelCount(), 5);
    // The second press is 30 frames old here and its clip lasts 0.8 s, or 48 frames, so removing
    // the first channel must not have cut it off.
    EXPECT_TRUE(Sounding(second.get())) << "the later press is still being heard";

    // The second press came at frame 30, so it is due to go at frame 90; this stops at frame 89,
    // and the single frame after it crosses the limit.
    engine.RunFrames(29);
    EXPECT_TRUE(second);
    engine.Frame(kFrame);  // one second after the locked press
    EXPECT_FALSE(second);
    EXPECT_FALSE(ah->button);
    EXPECT_EQ(channelCount(), 4);
}

// The handler gets no child sources here, so each missing name must be logged and calls that need
// one must pass without effect. Thump and button still sound because their channels are made on
// the handler itself.
TEST(AudioHandlerScript, WithoutItsSceneSourcesItSaysSoAndKeepsTheRestWorking) {
    Engine engine(HeadlessOptions());
    engine::LogCapture log;
    AudioHandlerScript* ah = nullptr;
    engine.Build([&] {
        auto* handler = GameObject::Create("AudioHandler");
        ah = handler->AddComponent<AudioHandlerScript>();
        ah->BUTTON = Clip("BUTTON", 0.2);
        ah->THUMP = Clip("THUMP", 0.2);
        ah->LASER = Clip("LASER", 0.2);
        return handler;
    });
    engine.Frame(kFrame);
    for (const char* name : {"\"SpaceTheme\"", "\"GameTheme\"", "\"Sfx\""})
        EXPECT_TRUE(log.contains(name)) << name;

    ah->playLaser();
    ah->playGameTheme();
    ah->setFade(0.004f);
    ah->playThump();
    ah->playClick();
    // Long enough for the button channel to expire and for a full battle music fade, so the
    // per-frame updates also run to their ends without the sources. The second run does the same
    // for the fade-out.
    engine.RunFrames(120);
    ah->stopGameTheme();
    engine.RunFrames(120);

    auto& audio = dynamic_cast<NullAudio&>(*engine.audio());
    EXPECT_EQ(audio.PlayCount("LASER"), 0);
    EXPECT_EQ(audio.PlayCount("THUMP"), 1);
    EXPECT_EQ(audio.PlayCount("BUTTON"), 1);
}

// Each playBeam() adds a hold and each stopBeam() releases one; the fade-out begins only when none
// is left. Twelve frames cover either the nine-step rise or the nine-step fall.
TEST_F(AudioHandlerFixture, TheBeamSoundHoldsUntilTheLastBeamLetsGo) {
    engine.RunFrames(12);
    ah->playBeam();  // an enemy plasma
    ah->playBeam();  // the player's beam
    engine.RunFrames(12);
    ASSERT_NEAR(ah->beam->volume, 0.9f, 1e-4f);

    ah->stopBeam();  // one of them ends
    engine.RunFrames(12);
    EXPECT_TRUE(ah->playingBeam);
    EXPECT_NEAR(ah->beam->volume, 0.9f, 1e-4f) << "the other beam still fires";
    EXPECT_TRUE(Sounding(ah->beam.get()));

    ah->stopBeam();
    EXPECT_FALSE(ah->playingBeam);
    engine.RunFrames(12);
    EXPECT_FALSE(Sounding(ah->beam.get()));

    // A release with no hold left does not eat the next beam's hold.
    ah->stopBeam();
    // If the spare release were counted, the holds would go to -1 and this call would bring them
    // only to 0, leaving the new beam silent.
    ah->playBeam();
    EXPECT_TRUE(ah->playingBeam);
    engine.RunFrames(3);
    EXPECT_NEAR(ah->beam->volume, 0.3f, 1e-4f);
}

TEST_F(AudioHandlerFixture, TheBeamFadesAsFastAtAnyFrameRateAndOnThroughAPause) {
    // The beam channel's volume every 1/60 s while a beam fires for 0.2 s and after it has ended, in
    // frames of 1/60 s divided by `split`.
    auto fade = [&](int split) {
        // Both runs must start from silence to be comparable; a new channel starts at volume 1 and
        // would still be fading down in the first run.
        ah->beam->volume = 0.0f;
        std::vector<float> volumes;
        ah->playBeam();
        for (int i = 0; i < 24; ++i) {
            if (i == 12) ah->stopBeam();
            // Runs `split` shorter frames that add up to 1/60 s, so sample i falls at the same
            // moment for every split and the two series can be compared index by index.
            engine.RunFrames(split, kFrame / split);
            volumes.push_back(ah->beam->volume);
        }
        return volumes;
    };
    const std::vector<float> at60 = fade(1);
    const std::vector<float> at120 = fade(2);
    for (size_t i = 0; i < at60.size(); ++i) EXPECT_NEAR(at120[i], at60[i], 0.01f) << "at " << i << "/60 s";
    // Sample 5 is taken after six steps of 0.1. The last sample comes twelve steps after the
    // release, more than the nine needed to fall from 0.9.
    EXPECT_NEAR(at60[5], 0.6f, 1e-4f);
    EXPECT_EQ(at60.back(), 0.0f);

    // A paused frame advances no game time, but the beam that ended as the game paused still dies away.
    ah->playBeam();
    engine.RunFrames(12);
    engine.SetPaused(true);
    ah->stopBeam();
    // These frames run while paused, so the volume reaches 0 only if the beam fade is driven by
    // real frame time and not by game time.
    engine.RunFrames(12);
    EXPECT_EQ(ah->beam->volume, 0.0f);
    EXPECT_FALSE(Sounding(ah->beam.get()));
}
