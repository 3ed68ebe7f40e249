/*
 * Plays clips through audio sources on a headless engine and reads back from the null backend
 * which voices were started, how loud they are and whether they still sound. Time moves only when
 * a test runs frames, so clip ends and pauses are checked against simulated seconds rather than a
 * real clock. Voices stay on record after they end, in the order they were started, and the tests
 * rely on that order when they pick one by index. Loudness is the product of the source's clamped
 * volume, the one-shot's own scale and the master volume, with mute bringing it to zero.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"

#include "tests/support/Clips.hpp"
#include "tests/support/Headless.hpp"

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::NullAudio;
using testing_support::HeadlessOptions;

namespace {

using testing_support::Clip;

// A headless engine with one source on "Speaker" and the null backend it installs on first use.
struct AudioSourceFixture : ::testing::Test {
    // Members are initialised in order of declaration, so the engine has to stay above the object
    // and the source created with it.
    Engine engine{HeadlessOptions()};
    GameObject* speaker = GameObject::Create("Speaker");
    AudioSource* source = speaker->AddComponent<AudioSource>();

    // Asking for the backend installs it, so a test about its absence must look at engine.audio()
    // instead. The cast throws if the engine holds another kind of backend.
    NullAudio& audio() { return dynamic_cast<NullAudio&>(engine::EnsureAudio(engine)); }
    // Voices are matched by source id rather than object name, and those that have finished are
    // included.
    std::vector<const NullAudio::Voice*> VoicesOf(const AudioSource* s) {
        std::vector<const NullAudio::Voice*> found;
        for (const auto& v : audio().voices()) {
            if (v.sourceId == s->id()) found.push_back(&v);
        }
        return found;
    }
};

}  // namespace

TEST_F(AudioSourceFixture, InstallsTheNullBackendAndRecordsWhatPlayed) {
    // Has to come before any use of audio(), which would install the backend itself.
    ASSERT_EQ(engine.audio(), nullptr);
    source->clip = Clip("HUM", 2.0);
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(Clip("CLICK", 0.1), 0.4f);

    ASSERT_NE(dynamic_cast<NullAudio*>(engine.audio()), nullptr);
    auto voices = VoicesOf(source);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0]->source, "Speaker");
    EXPECT_EQ(voices[0]->clip, "HUM");
    EXPECT_TRUE(voices[0]->loop);
    EXPECT_FALSE(voices[0]->oneShot);
    EXPECT_FLOAT_EQ(voices[0]->startLoudness, 0.5f);
    EXPECT_EQ(voices[1]->clip, "CLICK");
    EXPECT_FALSE(voices[1]->loop) << "a one-shot never repeats, even on a looping source";
    EXPECT_TRUE(voices[1]->oneShot);
    // The source's volume times the one-shot's scale: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(voices[1]->startLoudness, 0.2f);
}

TEST_F(AudioSourceFixture, EverythingItPlaysFollowsItsVolume) {
    source->clip = Clip("HUM", 5.0);
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(Clip("ZAP", 5.0), 0.4f);
    engine.Frame(1.0 / 60);

    source->volume = 1.0f;
    // Volume is a plain field, so voices already sounding pick up the change when a frame runs.
    engine.Frame(1.0 / 60);
    auto voices = VoicesOf(source);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(audio().Loudness(*voices[0]), 1.0f);
    EXPECT_FLOAT_EQ(audio().Loudness(*voices[1]), 0.4f);

    // Out-of-range volumes are heard clamped.
    source->volume = 3.0f;
    engine.Frame(1.0 / 60);
    // 3.0 counts as 1.0, so the one-shot is back at 1.0 * 0.4. The -1.0 below counts as 0.
    EXPECT_FLOAT_EQ(audio().Loudness(*voices[1]), 0.4f);
    source->volume = -1.0f;
    engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(audio().Loudness(*voices[1]), 0.0f);

    // A new one-shot carries a volume changed in the same frame to the voices already sounding.
    source->volume = 0.25f;
    source->PlayOneShot(Clip("ZAP", 5.0), 1.0f);
    // Index 1 is still the first ZAP: 0.25 * 0.4 = 0.1, reached without running a frame.
    EXPECT_FLOAT_EQ(audio().Loudness(*VoicesOf(source)[1]), 0.1f);
}

TEST_F(AudioSourceFixture, StopCutsItsClipAndEveryOneShotButNoOtherSource) {
    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    source->clip = Clip("HUM", 5.0);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("ZAP", 5.0));
    source->PlayOneShot(Clip("ZAP", 5.0));
    other->PlayOneShot(Clip("ZAP", 5.0));
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(source->isPlaying());

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // No frame has run since Stop, so the voices must be cut at once.
    for (const auto* v : VoicesOf(source)) EXPECT_FALSE(audio().IsSounding(*v)) << v->clip;
    // This source has no clip of its own, so isPlaying also answers for one-shots.
    EXPECT_TRUE(other->isPlaying());
}

TEST(AudioSource, PlaybackEndsAfterTheClipUnlessItLoops) {
    struct Case {
        const char* what;
        bool loop;
        bool oneShot;
        bool playingAfterTheClip;
    };
    const Case cases[] = {
        {"clip", false, false, false},
        {"looping clip", true, false, true},
        {"one-shot on a looping source", true, true, false},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts with no voices or objects from the case before.
        Engine fresh(HeadlessOptions());
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->loop = c.loop;
        if (c.oneShot) {
            s->PlayOneShot(Clip("BEEP", 0.5));
        } else {
            s->clip = Clip("BEEP", 0.5);
            s->Play();
        }
        // The clip lasts 0.5 s, so the checks fall at 0.45 s, just before its end, at 0.55 s, just
        // after, and at 2.55 s, when a loop has gone round several times and a finished sound must
        // not have come back.
        fresh.RunFor(0.45);
        EXPECT_TRUE(s->isPlaying()) << c.what;
        fresh.RunFor(0.1);
        EXPECT_EQ(s->isPlaying(), c.playingAfterTheClip) << c.what;
        fresh.RunFor(2.0);
        EXPECT_EQ(s->isPlaying(), c.playingAfterTheClip) << c.what;
    }
}

TEST_F(AudioSourceFixture, PlayRestartsTheClipAndLeavesOneShotsSounding) {
    source->clip = Clip("HUM", 1.0);
    source->Play();
    source->PlayOneShot(Clip("ZAP", 1.0));
    engine.RunFor(0.6);
    source->Play();

    // In order of play: the first HUM, the ZAP, and the HUM started again at 0.6 s.
    auto voices = VoicesOf(source);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FALSE(audio().IsSounding(*voices[0])) << "the first play was replaced";
    EXPECT_TRUE(audio().IsSounding(*voices[1])) << "the one-shot sounds on";
    engine.RunFor(0.6);
    // The time is now 1.2 s. The restart runs from 0.6 s to 1.6 s, while the one-shot begun at 0
    // ended at 1.0 s.
    EXPECT_TRUE(audio().IsSounding(*voices[2])) << "the restart plays its full second";
    EXPECT_FALSE(audio().IsSounding(*voices[1]));
}

TEST_F(AudioSourceFixture, PauseHoldsThePlaybackClock) {
    source->clip = Clip("HUM", 1.0);
    source->Play();
    engine.RunFor(0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the whole clip, so a clock that ran on during the pause would leave nothing to
    // resume.
    engine.RunFor(2.0);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    // Playback has reached 0.5 + 0.4 = 0.9 s of the one-second clip; the next 0.2 s carries it
    // past the end.
    engine.RunFor(0.4);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());

    // Stop forgets a pause: nothing comes back afterwards.
    source->Play();
    source->Pause();
    source->Stop();
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
}

// Each case removes or disables the source in a different way, directly or through its parent. The
// clip loops and the one-shot lasts 5 s, so neither could have fallen silent by itself in the two
// frames run.
TEST(AudioSource, GoingAwayStopsItsSounds) {
    struct Case {
        const char* what;
        std::function<void(GameObject* parent, GameObject* object, AudioSource* source)> leave;
    };
    const Case cases[] = {
        {"component disabled", [](GameObject*, GameObject*, AudioSource* s) { s->SetEnabled(false); }},
        {"object hidden", [](GameObject*, GameObject* o, AudioSource*) { o->SetActive(false); }},
        {"parent hidden", [](GameObject* p, GameObject*, AudioSource*) { p->SetActive(false); }},
        {"component destroyed", [](GameObject*, GameObject*, AudioSource* s) { engine::Object::Destroy(s); }},
        {"parent destroyed", [](GameObject* p, GameObject*, AudioSource*) { engine::Object::Destroy(p); }},
    };
    for (const Case& c : cases) {
        Engine engine(HeadlessOptions());
        auto* parent = GameObject::Create("Parent");
        auto* object = GameObject::Create("Speaker", parent->transform());
        auto* source = object->AddComponent<AudioSource>();
        source->clip = Clip("HUM", 5.0);
        source->loop = true;
        source->Play();
        source->PlayOneShot(Clip("ZAP", 5.0));
        engine.Frame(1.0 / 60);

        c.leave(parent, object, source);
        // Destruction is deferred to a point within the frame, so the result is only read after
        // one has run.
        engine.Frame(1.0 / 60);
        auto& audio = dynamic_cast<NullAudio&>(*engine.audio());
        EXPECT_TRUE(audio.Sounding().empty()) << c.what;
    }
}

TEST(AudioSource, PlayOnAwakePlaysEachTimeItIsEnabledAndADisabledSourceRefusesToPlay) {
    Engine engine(HeadlessOptions());
    AudioSource* source = nullptr;
    // Built like a scene, so the source wakes up with the values set on it.
    GameObject* object = engine.Build([&] {
        auto* o = GameObject::Create("Theme");
        source = o->AddComponent<AudioSource>();
        source->clip = Clip("THEME", 5.0);
        source->playOnAwake = true;
        return o;
    });
    EXPECT_TRUE(source->isPlaying());

    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Both calls are made while the object is inactive. They must leave no voice behind, which the
    // ZAP count of zero confirms at the end.
    source->Play();
    source->PlayOneShot(Clip("ZAP", 1.0));
    EXPECT_FALSE(source->isPlaying());

    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    auto& audio = dynamic_cast<NullAudio&>(*engine.audio());
    // One play from waking up and one from being shown again; the refused Play in between does not
    // count.
    EXPECT_EQ(audio.PlayCount("THEME"), 2);
    EXPECT_EQ(audio.PlayCount("ZAP"), 0);
}

TEST(AudioSource, ACloneHasVoicesOfItsOwn) {
    Engine engine(HeadlessOptions());
    auto* original = GameObject::Create("Speaker");
    auto* source = original->AddComponent<AudioSource>();
    source->clip = Clip("HUM", 5.0);
    source->volume = 0.3f;
    auto* copy = engine::Instantiate(*original)->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    // Voices are tied to their source by id, so a shared id would let the copy's Stop silence the
    // original.
    EXPECT_NE(copy->id(), source->id());
    EXPECT_FLOAT_EQ(copy->volume, 0.3f);

    source->Play();
    copy->Play();
    copy->Stop();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioSourceFixture, MasterVolumeAndMuteScaleEveryVoiceWithoutStoppingIt) {
    source->volume = 0.8f;
    source->PlayOneShot(Clip("ZAP", 5.0), 0.5f);
    // This reference is used to the end of the test, during which no further sound is started.
    const NullAudio::Voice& voice = *audio().Last();

    audio().SetMasterVolume(0.5f);
    // 0.8 of the source, 0.5 of the one-shot and 0.5 of the master give 0.2. No frame runs in this
    // test, so master volume and mute must show immediately.
    EXPECT_FLOAT_EQ(audio().Loudness(voice), 0.2f);
    audio().SetMuted(true);
    EXPECT_FLOAT_EQ(audio().Loudness(voice), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    audio().SetMuted(false);
    EXPECT_FLOAT_EQ(audio().Loudness(voice), 0.2f);
}
