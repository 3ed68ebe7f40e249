#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.hpp"

// The small synthesiser behind every sound of the game. Nothing is loaded from disk: GameSounds builds
// its clips and both music loops out of these parts at start-up. Per-sample work lives in the inline
// classes below (no virtual calls, no std::function), so the whole set is quick to synthesise.
namespace content::synth {

constexpr float kTwoPi = 6.28318530717958647692f;

// A phase in cycles brought into [0, 1); cheaper than std::floor inside the sample loops.
inline float Wrap(float phase) {
    float whole = float(int(phase));
    if (whole > phase) whole -= 1.0f;
    return phase - whole;
}

// Sine of a phase given in cycles, phase in [0, 1). An odd polynomial on the quarter wave, good to 4e-6.
inline float SineCycle(float phase) {
    float x = phase - 0.5f;  // sin(2 pi p) = -sin(2 pi (p - 1/2)), and x is now in [-1/2, 1/2)
    if (x > 0.25f) {
        x = 0.5f - x;
    } else if (x < -0.25f) {
        x = -0.5f - x;
    }
    float t = kTwoPi * x;
    float t2 = t * t;
    float s =
        t * (1.0f + t2 * (-1.0f / 6.0f + t2 * (1.0f / 120.0f + t2 * (-1.0f / 5040.0f + t2 / 362880.0f))));
    return -s;
}

// A smooth saturation curve: linear near zero, flattening to +-1 at +-3.
inline float Saturate(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend between semitones.
inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Equal-power gains for a pan position in [-1, 1] (-1 = left).
struct PanGains {
    float left;
    float right;
};
PanGains Pan(float pan);

// A tiny xorshift generator. Unlike <random>'s distributions it draws the same numbers everywhere, so
// every clip comes out sample for sample the same on every platform.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float Uniform() { return float(NextBits() >> 8) * (1.0f / 16777216.0f); }
    // White noise, uniform in [-1, 1).
    float White() { return 2.0f * Uniform() - 1.0f; }
    // Pink noise (-3 dB per octave) from three leaky integrators, at about the level of White().
    float Pink() {
        float w = White();
        pink_[0] = 0.99765f * pink_[0] + w * 0.0990460f;
        pink_[1] = 0.96300f * pink_[1] + w * 0.2965164f;
        pink_[2] = 0.57000f * pink_[2] + w * 1.0526913f;
        return 0.3f * (pink_[0] + pink_[1] + pink_[2] + w * 0.1848f);
    }

private:
    uint32_t state_;
    float pink_[3] = {0.0f, 0.0f, 0.0f};
};

enum class Wave { Sine, Square, Saw, Triangle };

// Corrects a hard edge of a naive waveform at phase t for a phase step dt (polynomial band-limited step).
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// One sample of a band-limited waveform at `phase` (cycles, [0, 1)) advancing `dt` cycles a sample. Every
// wave starts its cycle at or near zero and carries no DC, whatever the pulse width of the square.
inline float Waveform(Wave wave, float phase, float dt, float pulseWidth) {
    switch (wave) {
        case Wave::Sine:
            return SineCycle(phase);
        case Wave::Saw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case Wave::Square: {
            float v = phase < pulseWidth ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt) - PolyBlep(Wrap(phase + 1.0f - pulseWidth), dt);
            return v - (2.0f * pulseWidth - 1.0f);
        }
        case Wave::Triangle:
            return 1.0f - 4.0f * std::fabs(Wrap(phase + 0.25f) - 0.5f);
    }
    return 0.0f;
}

// A phase-accumulating oscillator. The step is given per sample, so pitch sweeps and vibrato are free.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float pulseWidth = 0.5f, float phase = 0.0f)
        : wave_(wave), pulseWidth_(pulseWidth), phase_(phase) {}

    // The current sample; then the phase moves on by dt cycles (frequency / sample rate).
    float Next(float dt) {
        float v = Waveform(wave_, phase_, dt, pulseWidth_);
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return v;
    }
    float phase() const { return phase_; }

private:
    Wave wave_;
    float pulseWidth_;
    float phase_;
};

// Attack (linear rise), decay to the sustain level, and release once the gate closes. Decay and release
// are exponential and their times are to within 60 dB of the target, which is how the ear hears "gone".
struct Adsr {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.1f;
};

// Runs an Adsr for a note whose gate is open for gateFrames; the note lasts Frames() in all.
class Envelope {
public:
    Envelope(const Adsr& adsr, float sampleRate, int gateFrames);

    float Next() {
        if (n_ < gate_) {
            if (n_ < attack_) {
                level_ = float(n_) / float(attack_);
            } else {
                level_ = sustain_ + (level_ - sustain_) * decayStep_;
            }
        } else {
            level_ *= releaseStep_;
        }
        ++n_;
        return level_;
    }
    int Frames() const { return gate_ + release_; }

private:
    int gate_;
    int attack_;
    int release_;
    float sustain_;
    float decayStep_;
    float releaseStep_;
    float level_ = 0.0f;
    int n_ = 0;
};

// An exponential glide from one positive value to another over a time, then holding: pitch and cutoff
// sweeps. Returns the current value and moves on one sample.
class Sweep {
public:
    Sweep(float from, float to, float seconds, float sampleRate);

    float Next() {
        float v = value_;
        if (left_ > 0) {
            value_ *= step_;
            if (--left_ == 0) value_ = to_;
        }
        return v;
    }

private:
    float value_;
    float to_;
    float step_ = 1.0f;
    int left_ = 0;
};

// A one-pole smoother: the cheapest low-pass, and its complement as a high-pass.
class OnePole {
public:
    void SetCutoff(float hz, float sampleRate);
    float LowPass(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

enum class FilterType { LowPass, HighPass, BandPass };

// A second-order (biquad) filter after the usual cookbook formulas, in transposed direct form II so that
// its coefficients can be swept while it runs. For a band-pass, q sets the width and the peak is unity.
class Biquad {
public:
    void Set(FilterType type, float hz, float q, float sampleRate);
    // Takes another filter's coefficients but keeps this one's state (the right channel of a voice).
    void CopyCoefficients(const Biquad& other);

    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

// Two channels of float samples, the working format before a sound becomes a clip.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}

    size_t Frames() const { return left.size(); }
    void Resize(size_t frames);
    // Adds source in from frame `at` with a gain per channel; what runs past the end is dropped.
    void Add(const StereoBuffer& source, size_t at, float gainLeft, float gainRight);
    // Adds source in from `seconds`, at `gain`, panned.
    void Layer(const StereoBuffer& source, float seconds, float sampleRate, float gain, float pan = 0.0f);
    void Scale(float gain);
};

// An instrument: two oscillators, a sub, noise, a swept filter and an amplitude envelope. The same
// description serves a pad in the music and a laser zap; RenderVoice plays one note of it.
struct Patch {
    Wave wave = Wave::Saw;
    float pulseWidth = 0.5f;  // of either oscillator, when a square
    float level = 1.0f;
    Wave wave2 = Wave::Saw;
    float level2 = 0.0f;
    float detune = 0.0f;  // of the second oscillator, in semitones (12 = an octave up)
    float sub = 0.0f;     // sine an octave below the note
    float noise = 0.0f;   // noise, white unless pinkNoise
    bool pinkNoise = false;
    float width = 0.0f;      // 0 mono; 1 puts the first oscillator left and the second right, with own noise
    float fmRatio = 1.0f;    // first oscillator phase-modulated by a sine at this multiple of the note
    float fmIndex = 0.0f;    // modulation index (radians) at the note's start
    float fmDecay = 0.3f;    // seconds for the depth to fall 60 dB
    float pitchFrom = 1.0f;  // the note starts at this multiple of its pitch and glides to it...
    float pitchTime = 0.0f;  // ...over this many seconds
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // semitones
    float vibratoDelay = 0.0f;  // seconds before the vibrato has faded in
    FilterType filter = FilterType::LowPass;
    float cutoff = 18000.0f;
    float resonance = 0.707f;
    float filterEnv = 0.0f;    // octaves added to the cutoff at the note's start (negative to sweep up)
    float filterDecay = 0.3f;  // seconds for that offset to fall 60 dB
    float drive = 0.0f;        // saturation after the filter, 0 for none
    Adsr amp;
};

// One note of a patch at `hz`, gate open for gateFrames, then its release. Noise is drawn from `seed`.
StereoBuffer RenderVoice(const Patch& patch, float hz, int gateFrames, float sampleRate, uint32_t seed = 1);

// A fixed-length delay line: Read() is the sample written `length` writes ago.
class DelayLine {
public:
    explicit DelayLine(size_t length = 1) : buffer_(length < 1 ? 1 : length, 0.0f) {}
    float Read() const { return buffer_[pos_]; }
    void Write(float x) {
        buffer_[pos_] = x;
        if (++pos_ == buffer_.size()) pos_ = 0;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

// A stereo echo bouncing between the channels, run on a send so that the dry sound stays put.
class PingPongDelay {
public:
    PingPongDelay(float seconds, float feedback, float dampingHz, float sampleRate);
    // Adds the echoes of a mono send into out, frame for frame. A long send may come in blocks, one call
    // after the other.
    void Process(std::span<const float> input, StereoBuffer& out);

private:
    DelayLine left_;
    DelayLine right_;
    OnePole damping_;
    float feedback_;
};

// A feedback-delay-network room (eight lines behind four diffusing all-passes): a dense, decaying stereo
// tail for pads, plucks and explosions. `size` scales the lines, decaySeconds is the time to fall 60 dB.
class Reverb {
public:
    Reverb(float decaySeconds, float size, float dampingHz, float sampleRate);
    // Adds the reverberation of a mono send into out at `wet`; a long send may come in blocks, one call
    // after the other.
    void Process(std::span<const float> input, StereoBuffer& out, float wet = 1.0f);

private:
    static constexpr int kLines = 8;
    static constexpr int kDiffusers = 4;
    DelayLine preDelay_;
    DelayLine diffusers_[kDiffusers];
    DelayLine lines_[kLines];
    float gains_[kLines];
    OnePole damping_[kLines];
};

// One-shot drums, synthesised once and mixed in at every hit. A kick is a sine falling from fromHz to toHz
// with a noise click; a snare a short tone under bright noise; a hat or cymbal filtered noise mixed with a
// cluster of detuned squares (`metal`), high-passed at highPassHz.
StereoBuffer MakeKick(float sampleRate, float fromHz, float toHz, float decay, float click);
StereoBuffer MakeSnare(float sampleRate, float toneHz, float decay);
StereoBuffer MakeHat(float sampleRate, float decay, float highPassHz, float metal, uint32_t seed);

// Mix settings of one part of a song: level, pan, how much it sends to the echo and the room, and how
// deeply it dips each time the ducking drum hits (0 not at all, 1 to silence), which makes room for the
// kick and gives a driving track its pump.
struct Mix {
    float gain = 1.0f;
    float pan = 0.0f;
    float reverb = 0.0f;
    float delay = 0.0f;
    float duck = 0.0f;
};

// A note inside a phrase: position and length in 16ths from the phrase's start.
struct PhraseNote {
    int step;
    int length;
    int note;
};

// A rendered note or drum kept by the sequencer while it sounds: 16-bit samples scaled to its own peak,
// half the memory of a StereoBuffer (a minute's song holds dozens of long pad notes at once) and still
// 96 dB down to the noise of rounding, below anything the mix can show.
struct PackedSound {
    std::vector<int16_t> left;
    std::vector<int16_t> right;  // empty when the sound is mono: both channels read `left`
    float scale = 0.0f;          // the value of one step

    PackedSound() = default;
    explicit PackedSound(const StereoBuffer& buffer);
    size_t Frames() const { return left.size(); }
    float Left(size_t i) const { return float(left[i]) * scale; }
    float Right(size_t i) const { return float(right.empty() ? left[i] : right[i]) * scale; }
};

// How a song's loop is finished into its clip (see FinishMusic in GameSounds.cpp).
struct MusicFinish {
    float drive = 1.0f;       // the peak the loop is brought to before the limiter
    float knee = 1.0f;        // where the soft limiter starts to bend
    float peak = 1.0f;        // the final scale
    size_t searchFrames = 0;  // the last frames where the loop point is looked for
    size_t fadeFrames = 0;    // eased at both edges
};

// The step sequencer: a loop of whole 4/4 bars on a grid of 16th notes. Songs add instruments (patches)
// and drums (one-shot samples), place notes, chords, phrases and hits, then Render() mixes the loop with
// its echo and room. The tails that ring past the loop's end are folded back onto its start, so the loop
// plays seamlessly, as if the song had been going round before. Notes are rendered once per pitch and
// length and reused, which keeps a minute of music cheap.
class Sequencer {
public:
    Sequencer(int sampleRate, float bpm, int bars);

    int AddInstrument(const Patch& patch, const Mix& mix);
    int AddDrum(StereoBuffer sample, const Mix& mix);
    // Echo time in beats, feedback per repeat, and a low-pass on the repeats.
    void SetDelay(float beats, float feedback, float dampingHz);
    void SetReverb(float decaySeconds, float size, float dampingHz);
    // Makes every hit of `drum` duck the parts whose Mix asks for it, recovering over `seconds`.
    void SetDucking(int drum, float seconds);

    // Plays a MIDI note from `step` for lengthSteps 16ths; velocity scales it, pan moves it off the part's.
    void Note(int instrument, int step, int lengthSteps, int note, float velocity = 1.0f, float pan = 0.0f);
    void Chord(int instrument, int step, int lengthSteps, std::span<const int> notes, float velocity = 1.0f);
    void Phrase(int instrument, int step, std::span<const PhraseNote> notes, int transpose = 0,
                float velocity = 1.0f);
    void Hit(int drum, int step, float velocity = 1.0f, float pan = 0.0f);

    // The finished loop: dry parts, echo and room, tails folded onto the start.
    StereoBuffer Render();
    // The same loop finished as a music clip, as FinishMusic does it (DC removed around the wrap, brought to
    // finish.drive, soft-limited at finish.knee, scaled to finish.peak, cut at a quiet point), without a
    // float copy of the whole loop: the mix is held at 16 bits in the clip's own samples, each block scaled
    // to its own peak, which moves the result by at most about one step of the clip's 16 bits.
    std::shared_ptr<engine::AudioClip> RenderClip(std::string name, const MusicFinish& finish);

private:
    struct Part {
        Patch patch;
        PackedSound sample;  // drums only
        Mix mix;
        bool drum;
    };
    struct Event {
        int part;
        size_t frame;
        int gateFrames;
        int note;
        float velocity;
        float pan;
    };

    static constexpr size_t kBlockFrames = 4096;

    size_t FrameOf(double step) const;
    // How far past the loop's end the tails ring before they are folded back onto its start.
    size_t TailFrames() const;
    // Mixes the loop and its tails a block of kBlockFrames at a time, in time order, handing each block to
    // `deliver` with its first frame (past the loop's end for the tails) and its length.
    void MixBlocks(const std::function<void(size_t, const StereoBuffer&, size_t)>& deliver);
    // Which rendering of a note an event plays: equal part, pitch and length share one.
    static std::tuple<int, int, int> KeyOf(const Event& event);
    const PackedSound& Sound(const Event& event);
    void DuckingCurve(size_t from, std::span<float> curve) const;

    int sampleRate_;
    float bpm_;
    int steps_;
    double framesPerStep_;
    std::vector<Part> parts_;
    std::vector<Event> events_;
    std::map<std::tuple<int, int, int>, PackedSound> rendered_;
    float delayBeats_ = 0.75f, delayFeedback_ = 0.4f, delayDamping_ = 5000.0f;
    float reverbDecay_ = 2.0f, reverbSize_ = 1.0f, reverbDamping_ = 6000.0f;
    int duckDrum_ = -1;
    float duckSeconds_ = 0.2f;
};

// Finishing. RemoveDc high-passes at a few hertz; for a loop it first runs the filter in over the loop's
// end so that the wrap stays continuous.
void RemoveDc(StereoBuffer& buffer, float sampleRate, bool loop);
float Peak(const StereoBuffer& buffer);
// Scales so the highest sample reaches `peak`.
void Normalize(StereoBuffer& buffer, float peak);
// Leaves samples below `knee` alone and bends the ones above smoothly towards 1, never past it.
void SoftLimit(StereoBuffer& buffer, float knee);
void FadeIn(StereoBuffer& buffer, size_t frames);
void FadeOut(StereoBuffer& buffer, size_t frames);
// Turns a seamless loop round so that it starts at its quietest frame among the last searchFrames (or
// its first), then eases fadeFrames at both edges to zero: the loop starts and ends in silence and still
// wraps without a click.
void SettleLoopPoint(StereoBuffer& buffer, size_t searchFrames, size_t fadeFrames);
// The 16-bit clip of a buffer whose samples lie within [-1, 1].
std::shared_ptr<engine::AudioClip> ToClip(std::string name, const StereoBuffer& buffer, int sampleRate);

}  // namespace content::synth
