/*
 * Runs the SDL audio backend for real, using its disk driver so that what would reach a sound card
 * can be measured as samples. One test plays a short click at several volume settings and compares
 * the recorded level, another starts hundreds of overlapping sounds to see which keep a channel,
 * and the last makes the driver fail to open. Unlike tests on the null backend, the click needs
 * real time to play out. A test is skipped when no recording can be made or, for the failure case,
 * when SDL audio is already open.
 */
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/sdl/SdlAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "tests/support/DiskAudio.hpp"
#include "tests/support/Headless.hpp"

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

namespace {

// A short click: a decaying 1 kHz tone, mono at 22050 Hz so the backend has to convert it.
std::shared_ptr<AudioClip> Click() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "CLICK";
    clip->sampleRate = 22050;
    clip->channels = 1;
    // 0.15 s: 22050 * 15 / 100 = 3307 in whole numbers. Multiplying first matters, as 15 / 100
    // alone would be 0.
    const int frames = clip->sampleRate * 15 / 100;
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / clip->sampleRate;
        // The peak stays under 16000, about half of what int16_t holds, and the decay brings it to
        // e^-1.5, roughly 22%, by the end.
        clip->samples.push_back(
            int16_t(16000.0 * std::exp(-t * 10.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * t)));
    }
    return clip;
}

// What one run yields. When skipped is set, the other values say nothing about the backend and
// callers must not judge them.
struct Recording {
    std::optional<std::string> skipped;  // why no recording could be made
    bool playingAtFirst = false;
    bool playingAtEnd = false;
    double rms = 0.0;
};

// Plays the click through an AudioSource on SDL's disk driver for about 0.4 s of real time and measures
// what the driver wrote.
Recording RecordClick(float volume, bool muted) {
    Recording r;
    // The callbacks write into r by reference while the recording is being made; the level can
    // only be computed from the samples it returns.
    testing_support::DiskRecording recording = testing_support::RecordDiskAudio(
        [&](Engine& engine) {
            auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
            source->clip = Click();
            source->volume = volume;
            source->Play();
            r.playingAtFirst = source->isPlaying();
            testing_support::RunRealFrames(engine, 25);
            r.playingAtEnd = source->isPlaying();
        },
        [&](engine::AudioBackend& backend) { backend.SetMuted(muted); });
    r.skipped = recording.skipped;
    r.rms = testing_support::Rms(recording.samples);
    std::printf("[ disk audio ] volume %.1f%s: %zu samples, RMS %.1f\n", volume, muted ? " muted" : "",
                recording.samples.size(), r.rms);
    return r;
}

}  // namespace

TEST(AudioSdl, AClickReachesTheDiskDriverAtTheSourceVolume) {
    struct Case {
        const char* what;
        float volume;
        bool muted;
        bool audible;
    };
    const Case cases[] = {
        {"full volume", 1.0f, false, true},
        {"volume 0", 0.0f, false, false},
        {"muted", 1.0f, true, false},
    };
    for (const Case& c : cases) {
        Recording r = RecordClick(c.volume, c.muted);
        // Ends the whole test, not just this case.
        if (r.skipped) GTEST_SKIP() << *r.skipped;
        // A silent sound still takes its normal time: at volume 0 or muted the source must report
        // playing at first and finished later, just as at full volume.
        EXPECT_TRUE(r.playingAtFirst) << c.what;
        EXPECT_FALSE(r.playingAtEnd) << c.what << ": the 0.15 s click is over after 0.4 s";
        if (c.audible) {
            EXPECT_GT(r.rms, 300.0) << c.what;
        } else {
            EXPECT_LT(r.rms, 1.0) << c.what;
        }
    }
}

TEST(AudioSdl, OverlappingSoundsGetChannelsUntilTheOldestOneShotGivesWay) {
    testing_support::DiskRecording recording = testing_support::RecordDiskAudio([](Engine&) {
        auto longClick = Click();
        // The click is mono, so this makes 110250 samples; those added are zeros. At that length
        // no shot should end by itself while the loop runs, so one that stops has lost its
        // channel.
        longClick->samples.resize(size_t(longClick->sampleRate) * 5);  // five seconds, mostly silence

        auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->clip = longClick;
        music->loop = true;
        music->Play();
        std::vector<AudioSource*> shots;
        for (int i = 0; i < 300; ++i) {
            // One source per shot, so isPlaying tells about that shot alone.
            shots.push_back(GameObject::Create("Shot")->AddComponent<AudioSource>());
            shots.back()->PlayOneShot(longClick);
            if (i == 100) {
                int playing = 0;
                // Each true adds 1; shots 0 to 100 make 101.
                for (AudioSource* s : shots) playing += s->isPlaying();
                EXPECT_EQ(playing, 101) << "the mixer grew past its first 32 channels";
            }
        }
        EXPECT_TRUE(music->isPlaying()) << "a source's own clip outlasts every one-shot";
        EXPECT_FALSE(shots.front()->isPlaying()) << "the oldest one-shot made room";
        EXPECT_TRUE(shots.back()->isPlaying());
    });
    if (recording.skipped) GTEST_SKIP() << *recording.skipped;
}

TEST(AudioSdl, NoDeviceGivesNoBackendAndAReason) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already open in this process";
    // SDL has no driver of this name, so opening audio fails even on a machine with a working
    // device.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(engine::MakeSdlAudioBackend(&error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "a failed start leaves the audio subsystem closed";
}
