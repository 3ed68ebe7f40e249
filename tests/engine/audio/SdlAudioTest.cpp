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
#include "tests/support/Headless.hpp"

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

namespace {

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A short click: a decaying 1 kHz tone, mono at 22050 Hz so the backend has to convert it.
std::shared_ptr<AudioClip> Click() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "CLICK";
    clip->sampleRate = 22050;
    clip->channels = 1;
    const int frames = clip->sampleRate * 15 / 100;
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / clip->sampleRate;
        clip->samples.push_back(
            int16_t(16000.0 * std::exp(-t * 10.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * t)));
    }
    return clip;
}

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
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        r.skipped = "SDL audio is already open in this process";
        return r;
    }
    std::string path = ::testing::TempDir() + "starboard_disk_audio_" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        std::string error;
        auto backend = engine::MakeSdlAudioBackend(&error);
        if (!backend) {
            r.skipped = "the disk audio driver is unavailable: " + error;
            return r;
        }
        if (std::string(SDL_GetCurrentAudioDriver()) != "disk") {
            r.skipped = std::string("SDL chose the driver ") + SDL_GetCurrentAudioDriver();
            return r;
        }
        backend->SetMuted(muted);
        Engine engine(testing_support::HeadlessOptions());
        engine.SetAudio(std::move(backend));
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = Click();
        source->volume = volume;
        source->Play();
        r.playingAtFirst = source->isPlaying();
        // Real waits, so the driver's thread mixes and writes while the frames run.
        for (int i = 0; i < 25; ++i) {
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        r.playingAtEnd = source->isPlaying();
    }  // the engine closes the device here, which flushes the file

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    double sum = 0.0;
    for (int16_t s : samples) sum += double(s) * double(s);
    r.rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    std::printf("[ disk audio ] volume %.1f%s: %zu samples, RMS %.1f\n", volume, muted ? " muted" : "",
                samples.size(), r.rms);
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
        if (r.skipped) GTEST_SKIP() << *r.skipped;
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
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already open in this process";
    std::string path = ::testing::TempDir() + "starboard_disk_channels_" + std::to_string(getpid()) + ".raw";
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        std::string error;
        auto backend = engine::MakeSdlAudioBackend(&error);
        if (!backend) GTEST_SKIP() << "the disk audio driver is unavailable: " << error;
        Engine engine(testing_support::HeadlessOptions());
        engine.SetAudio(std::move(backend));
        auto longClick = Click();
        longClick->samples.resize(size_t(longClick->sampleRate) * 5);  // five seconds, mostly silence

        auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->clip = longClick;
        music->loop = true;
        music->Play();
        std::vector<AudioSource*> shots;
        for (int i = 0; i < 300; ++i) {
            shots.push_back(GameObject::Create("Shot")->AddComponent<AudioSource>());
            shots.back()->PlayOneShot(longClick);
            if (i == 100) {
                int playing = 0;
                for (AudioSource* s : shots) playing += s->isPlaying();
                EXPECT_EQ(playing, 101) << "the mixer grew past its first 32 channels";
            }
        }
        EXPECT_TRUE(music->isPlaying()) << "a source's own clip outlasts every one-shot";
        EXPECT_FALSE(shots.front()->isPlaying()) << "the oldest one-shot made room";
        EXPECT_TRUE(shots.back()->isPlaying());
    }
    std::remove(path.c_str());
}

TEST(AudioSdl, NoDeviceGivesNoBackendAndAReason) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already open in this process";
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(engine::MakeSdlAudioBackend(&error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "a failed start leaves the audio subsystem closed";
}
