/*
 * Checks synthesised game sounds by measuring their samples, with no audio device or engine
 * involved. A table gives each listed clip's expected name, length range and looping, and the
 * tests walk it through member pointers, so one row can be read from different sets of sounds.
 * Most checks share a single set built on first use; the determinism and sample-rate tests build a
 * second one and compare it with that. The helpers assume interleaved stereo, which the first test
 * verifies. The cascade chimes are not in the table and are checked by pitch and loudness in a
 * test of their own.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sounds/GameSounds.hpp"

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;

// What every clip must be: its name, a plausible length, and whether the game loops it.
struct ClipSpec {
    // Must equal the clip's own name exactly; it also labels the failure trace.
    const char* name;
    // A pointer to member rather than to a clip, so the row applies equally to the shared set, a
    // rebuilt one or one at another rate.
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
    {"SELECT", &GameSounds::select, 0.03f, 0.1f, false},
    {"SWAP", &GameSounds::swap, 0.08f, 0.2f, false},
    {"NO_MATCH", &GameSounds::noMatch, 0.1f, 0.3f, false},
    {"COIN", &GameSounds::coin, 0.1f, 0.3f, false},
    {"REPAIR", &GameSounds::repair, 0.15f, 0.4f, false},
    {"SLOT_CHARGE", &GameSounds::slotCharge, 0.05f, 0.15f, false},
    {"SLOT_READY", &GameSounds::slotReady, 0.2f, 0.4f, false},
    {"PURCHASE", &GameSounds::purchase, 0.2f, 0.4f, false},
    {"NO_MONEY", &GameSounds::noMoney, 0.15f, 0.3f, false},
    {"SpaceTheme", &GameSounds::spaceTheme, 30.0f, 180.0f, true},
    {"GameTheme", &GameSounds::gameTheme, 30.0f, 180.0f, true},
};

// Built on the first call and kept for the whole process, so the synthesis, which includes two
// themes of at least 30 s, is not repeated for each test. It is const because the tests share it.
const GameSounds& Sounds() {
    static const GameSounds sounds = MakeGameSounds(kRate);
    return sounds;
}

// Samples alternate left and right: frame 3 of the right channel is sample 3 * 2 + 1 = 7. Nothing
// is bounds-checked, so the frame must be below FrameCount.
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
    // A count of zero would give 0/0, a NaN, and a NaN fails any comparison made on it.
    return std::sqrt(sum / double(count)) / kFullScale;
}

TEST(GameSounds, EveryClipIsNamedStereoAudibleUnclippedAndCentred) {
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        const std::shared_ptr<engine::AudioClip>& clip = Sounds().*spec.clip;
        // The ASSERTs guard what follows: a null clip would be dereferenced, an empty one would
        // divide by zero frames, and an odd sample count would mean the last frame lacks its right
        // half.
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
                // The sample is already an int here, so -32768 becomes 32768 without overflow, and
                // touching either end of the range fails the peak check below.
                peak = std::max(peak, std::abs(s));
                sum += s;
            }
            EXPECT_GT(Rms(*clip, channel, 0, frames), 0.01) << "silent, or as good as (-40 dBFS)";
            EXPECT_LT(peak, 32767) << "reaches full scale";
            // The mean may stray by 0.002 * 32768, about 65 sample steps, to either side of zero.
            EXPECT_LT(std::fabs(sum / double(frames)) / kFullScale, 0.002) << "DC offset";
        }
    }
}

int PeakOf(const engine::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The strongest frequency of the left channel between 400 Hz and 1.5 kHz over its first 150 ms, to the
// hertz: the fundamental of a cascade chime, whose partials are all quieter.
double StrongestHz(const engine::AudioClip& clip) {
    // About 6615 frames at 44100 Hz. The clip must be at least this long, since the loops below
    // read that many frames without checking.
    const size_t frames = size_t(0.15 * kRate);
    double best = 0.0, bestPower = -1.0;
    for (double hz = 400.0; hz <= 1500.0; hz += 1.0) {
        // Correlates the clip with a cosine and a sine at each candidate frequency. Summing the
        // squares of both makes the result independent of the tone's phase.
        const double w = 2.0 * 3.14159265358979 * hz / kRate;
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < frames; ++i) {
            re += Sample(clip, i, 0) * std::cos(w * double(i));
            im += Sample(clip, i, 0) * std::sin(w * double(i));
        }
        // The power starts at -1, so even silence selects a candidate (400 Hz); on a tie the lower
        // frequency stays.
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = hz;
    }
    return best;
}

// The answers to the player's actions sound over the music and never above its loudest.
TEST(GameSounds, ActionSoundsAreShortCascadeChimesAndStayUnderTheMusic) {
    const GameSounds& sounds = Sounds();
    // The quieter theme sets the limit, so the action sounds stay below the peak of whichever one
    // is playing.
    const int musicPeak = std::min(PeakOf(*sounds.spaceTheme), PeakOf(*sounds.gameTheme));
    ASSERT_GT(musicPeak, 16000);
    std::vector<std::shared_ptr<engine::AudioClip>> actions = {
        sounds.select,     sounds.swap,      sounds.noMatch,  sounds.coin,   sounds.repair,
        sounds.slotCharge, sounds.slotReady, sounds.purchase, sounds.noMoney};
    ASSERT_EQ(sounds.cascade.size(), size_t(kCascadeSteps));
    actions.insert(actions.end(), sounds.cascade.begin(), sounds.cascade.end());
    for (const auto& clip : actions) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name);
        EXPECT_LT(PeakOf(*clip), musicPeak);
        EXPECT_LE(clip->length(), 0.4f);
    }

    // Step after step the chime climbs a semitone (a ratio of 1.059).
    for (size_t step = 0; step < sounds.cascade.size(); ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(sounds.cascade[step]->name, "CASCADE_" + std::to_string(step + 1));
        EXPECT_GT(Rms(*sounds.cascade[step], 0, 0, FrameCount(*sounds.cascade[step])), 0.01);
        if (step == 0) continue;
        // Each peak is found to within about half a hertz, which near 400 Hz shifts the ratio by
        // less than 0.003, well inside the tolerance of 0.01.
        const double ratio = StrongestHz(*sounds.cascade[step]) / StrongestHz(*sounds.cascade[step - 1]);
        EXPECT_NEAR(ratio, 1.0595, 0.01);
    }
}

// At the wrap the last frame is followed directly by the first, so a jump between them would be
// heard as a click. Holding both near zero keeps that jump small.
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
        // The first and last 50 ms must be within 30% of the whole loop's level. A linear fade
        // filling the window would give about 0.58 and fail, while a wave that merely crosses zero
        // at the ends passes.
        EXPECT_NEAR(Rms(beam, channel, 0, window) / whole, 1.0, 0.3);
        EXPECT_NEAR(Rms(beam, channel, frames - window, window) / whole, 1.0, 0.3);
    }
}

TEST(GameSounds, SynthesisIsDeterministic) {
    GameSounds again = MakeGameSounds(kRate);
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        // Compares the sample vectors value by value; the two sets own different clip objects, so
        // comparing pointers would prove nothing.
        EXPECT_TRUE((again.*spec.clip)->samples == (Sounds().*spec.clip)->samples);
    }
}

TEST(GameSounds, HonoursTheSampleRate) {
    GameSounds half = MakeGameSounds(kRate / 2);
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        const engine::AudioClip& clip = *(half.*spec.clip);
        EXPECT_EQ(clip.sampleRate, kRate / 2);
        // Lengths are in seconds: at half the rate a clip needs half as many frames to last as
        // long, give or take 10 ms.
        EXPECT_NEAR(clip.length(), (Sounds().*spec.clip)->length(), 0.01);
        EXPECT_GT(Rms(clip, 0, 0, FrameCount(clip)), 0.01);
    }
}

}  // namespace
}  // namespace content
