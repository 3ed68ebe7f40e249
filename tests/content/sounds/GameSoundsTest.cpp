#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "content/sounds/GameSounds.hpp"

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;

// What every clip must be: its name, a plausible length, and whether the game loops it.
struct ClipSpec {
    const char* name;
    std::shared_ptr<engine::AudioClip> GameSounds::*clip;
    float minSeconds;
    float maxSeconds;
    bool loops;
};

constexpr ClipSpec kClips[] = {
    {"LASER", &GameSounds::laser, 0.15f, 0.4f, false},
    {"ENEMY_LASER", &GameSounds::enemyLaser, 0.15f, 0.5f, false},
    {"BUTTON", &GameSounds::button, 0.05f, 0.2f, false},
    {"LOCKED_BUTTON", &GameSounds::lockedButton, 0.15f, 0.4f, false},
    {"WRITER", &GameSounds::writer, 0.02f, 0.08f, false},  // repeats for every letter, so it must be short
    {"SFX", &GameSounds::sfx, 0.3f, 0.8f, false},
    {"EXPLOSION", &GameSounds::explosion, 0.8f, 1.6f, false},
    {"THUMP", &GameSounds::thump, 0.25f, 0.6f, false},
    {"BEAM", &GameSounds::beam, 1.0f, 2.0f, true},
    {"MISSILE", &GameSounds::missile, 0.5f, 1.2f, false},
    {"TURRET", &GameSounds::turret, 0.25f, 0.6f, false},
    {"SpaceTheme", &GameSounds::spaceTheme, 30.0f, 180.0f, true},
    {"GameTheme", &GameSounds::gameTheme, 30.0f, 180.0f, true},
};

const GameSounds& Sounds() {
    static const GameSounds sounds = MakeGameSounds(kRate);
    return sounds;
}

int16_t Sample(const engine::AudioClip& clip, size_t frame, int channel) {
    return clip.samples[frame * 2 + size_t(channel)];
}

size_t FrameCount(const engine::AudioClip& clip) { return clip.samples.size() / 2; }

// RMS of one channel over frames [from, from + count), as a fraction of full scale.
double Rms(const engine::AudioClip& clip, int channel, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += double(Sample(clip, i, channel)) * Sample(clip, i, channel);
    }
    return std::sqrt(sum / double(count)) / kFullScale;
}

TEST(GameSounds, EveryClipIsNamedStereoAudibleUnclippedAndCentred) {
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        const std::shared_ptr<engine::AudioClip>& clip = Sounds().*spec.clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, spec.name);
        EXPECT_EQ(clip->sampleRate, kRate);
        EXPECT_EQ(clip->channels, 2);
        ASSERT_FALSE(clip->samples.empty());
        ASSERT_EQ(clip->samples.size() % 2, 0u);
        EXPECT_GE(clip->length(), spec.minSeconds);
        EXPECT_LE(clip->length(), spec.maxSeconds);

        const size_t frames = FrameCount(*clip);
        for (int channel : {0, 1}) {
            SCOPED_TRACE(channel == 0 ? "left" : "right");
            int peak = 0;
            double sum = 0.0;
            for (size_t i = 0; i < frames; ++i) {
                int s = Sample(*clip, i, channel);
                peak = std::max(peak, std::abs(s));
                sum += s;
            }
            EXPECT_GT(Rms(*clip, channel, 0, frames), 0.01) << "silent, or as good as (-40 dBFS)";
            EXPECT_LT(peak, 32767) << "reaches full scale";
            EXPECT_LT(std::fabs(sum / double(frames)) / kFullScale, 0.002) << "DC offset";
        }
    }
}

TEST(GameSounds, LoopsStartAndEndInSilence) {
    constexpr int kNearZero = 330;  // 1% of full scale
    for (const ClipSpec& spec : kClips) {
        if (!spec.loops) continue;
        SCOPED_TRACE(spec.name);
        const engine::AudioClip& clip = *(Sounds().*spec.clip);
        const size_t last = FrameCount(clip) - 1;
        for (int channel : {0, 1}) {
            EXPECT_LE(std::abs(Sample(clip, 0, channel)), kNearZero);
            EXPECT_LE(std::abs(Sample(clip, last, channel)), kNearZero);
        }
    }
}

// The game fades the beam in and out itself; within the loop the hum must not dip at the wrap, which a
// loop made seamless by fading its ends would do.
TEST(GameSounds, BeamHumsSteadilyAcrossItsLoopPoint) {
    const engine::AudioClip& beam = *Sounds().beam;
    const size_t frames = FrameCount(beam);
    const size_t window = size_t(0.05 * kRate);
    for (int channel : {0, 1}) {
        double whole = Rms(beam, channel, 0, frames);
        EXPECT_NEAR(Rms(beam, channel, 0, window) / whole, 1.0, 0.3);
        EXPECT_NEAR(Rms(beam, channel, frames - window, window) / whole, 1.0, 0.3);
    }
}

TEST(GameSounds, SynthesisIsDeterministic) {
    GameSounds again = MakeGameSounds(kRate);
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE((again.*spec.clip)->samples == (Sounds().*spec.clip)->samples);
    }
}

TEST(GameSounds, HonoursTheSampleRate) {
    GameSounds half = MakeGameSounds(kRate / 2);
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        const engine::AudioClip& clip = *(half.*spec.clip);
        EXPECT_EQ(clip.sampleRate, kRate / 2);
        EXPECT_NEAR(clip.length(), (Sounds().*spec.clip)->length(), 0.01);
        EXPECT_GT(Rms(clip, 0, 0, FrameCount(clip)), 0.01);
    }
}

}  // namespace
}  // namespace content
