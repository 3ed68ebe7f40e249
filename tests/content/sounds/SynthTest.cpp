// The sequencer's songs finished straight into their clips sound as the whole loop finished in floats
// would, and the notes it keeps while mixing hold one channel when they have no width.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "content/sounds/Synth.hpp"

using namespace content::synth;

namespace {

constexpr int kRate = 22050;

// A short song whose room, echo and long pad ring well past the loop's end, so the folded tails matter;
// its 12 s are longer than those tails, so most of it is mixed block by block.
Sequencer SmallSong(float reverbSeconds) {
    constexpr int kBars = 6;
    Sequencer song(kRate, 120.0f, kBars);
    song.SetReverb(reverbSeconds, 1.2f, 5000.0f);
    const Patch pad{.wave = Wave::Saw,
                    .level2 = 0.5f,
                    .detune = 7.0f,
                    .width = 0.6f,
                    .cutoff = 2000.0f,
                    .amp = {0.2f, 0.5f, 0.6f, 1.5f}};
    const Patch pluck{.wave = Wave::Triangle, .amp = {0.002f, 0.3f, 0.0f, 0.1f}};
    const int padPart = song.AddInstrument(pad, {.gain = 0.3f, .reverb = 0.6f});
    const int pluckPart =
        song.AddInstrument(pluck, {.gain = 0.5f, .pan = 0.3f, .reverb = 0.3f, .delay = 0.4f});
    const int kick = song.AddDrum(MakeKick(float(kRate), 90.0f, 45.0f, 0.4f, 0.2f), {.gain = 0.8f});
    song.SetDucking(kick, 0.15f);
    const int chord[] = {50, 57, 62, 65};
    song.Chord(padPart, 0, 16, chord);
    song.Chord(padPart, 16 * kBars - 8, 8, chord, 0.8f);  // still sounding at the loop's end
    for (int step = 0; step < 16 * kBars; step += 2) song.Note(pluckPart, step, 1, 62 + (step % 7), 0.9f);
    for (int step = 0; step < 16 * kBars; step += 4) song.Hit(kick, step);
    return song;
}

struct FinishCase {
    const char* name;
    float reverbSeconds;
    MusicFinish finish;
};

void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.name; }

class RenderClipMatchesTheFloatFinish : public ::testing::TestWithParam<FinishCase> {};

}  // namespace

TEST_P(RenderClipMatchesTheFloatFinish, WithinOneStepOfSixteenBits) {
    const FinishCase& c = GetParam();
    StereoBuffer loop = SmallSong(c.reverbSeconds).Render();
    RemoveDc(loop, float(kRate), true);
    Normalize(loop, c.finish.drive);
    SoftLimit(loop, c.finish.knee);
    loop.Scale(c.finish.peak);
    SettleLoopPoint(loop, c.finish.searchFrames, c.finish.fadeFrames);
    std::shared_ptr<engine::AudioClip> expected = ToClip("Song", loop, kRate);

    std::shared_ptr<engine::AudioClip> clip = SmallSong(c.reverbSeconds).RenderClip("Song", c.finish);
    EXPECT_EQ(clip->name, "Song");
    EXPECT_EQ(clip->sampleRate, kRate);
    ASSERT_EQ(clip->channels, 2);
    ASSERT_EQ(clip->samples.size(), expected->samples.size());
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        int difference = std::abs(int(clip->samples[i]) - int(expected->samples[i]));
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1) << "at frame " << worstAt / 2 << " of " << clip->samples.size() / 2;
    // The edges are eased to silence, as the loop point wants.
    EXPECT_EQ(clip->samples.front(), 0);
    EXPECT_EQ(clip->samples.back(), expected->samples.back());
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, RenderClipMatchesTheFloatFinish,
    ::testing::Values(FinishCase{"LimitedLikeTheMusic", 2.5f, {1.2f, 0.75f, 0.8f, 441, 32}},
                      FinishCase{"UnlimitedLongSearch", 1.0f, {1.0f, 1.0f, 0.9f, 4000, 64}},
                      FinishCase{"HardDriveNoSearch", 4.0f, {1.6f, 0.5f, 0.7f, 0, 16}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PackedSound, KeepsOneChannelForAMonoSoundAndBothForAWideOne) {
    struct Case {
        float width;
        bool mono;
    };
    for (Case c : {Case{0.0f, true}, Case{0.8f, false}}) {
        const Patch patch{.wave = Wave::Saw,
                          .level2 = 0.6f,
                          .detune = 5.0f,
                          .noise = 0.1f,
                          .width = c.width,
                          .amp = {0.01f, 0.1f, 0.5f, 0.05f}};
        StereoBuffer voice = RenderVoice(patch, 220.0f, 2000, float(kRate), 3);
        PackedSound packed(voice);
        ASSERT_EQ(packed.Frames(), voice.Frames());
        EXPECT_EQ(packed.right.empty(), c.mono) << "width " << c.width;
        const float peak = Peak(voice);
        for (size_t i = 0; i < voice.Frames(); ++i) {
            ASSERT_NEAR(packed.Left(i), voice.left[i], peak / 32767.0f) << "frame " << i;
            ASSERT_NEAR(packed.Right(i), voice.right[i], peak / 32767.0f) << "frame " << i;
        }
    }
}
