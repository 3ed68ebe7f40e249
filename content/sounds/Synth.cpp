/*
 * Generates sounds and looped music from numbers alone. RenderVoice and the drum makers turn
 * oscillators, noise, filters and envelopes into stereo float buffers; the Sequencer records notes
 * and hits as timed events and mixes them later, block by block, through ducking, echo and reverb.
 * Instruments and drums must be added first, because events refer to them by the returned index,
 * and settings must be in place before rendering. Sound that rings past the loop's end is folded
 * onto its start. The free functions at the end finish a buffer, and RenderClip does the same
 * finishing inside 16-bit storage to save memory.
 */
#include "content/sounds/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content::synth {

namespace {

// Per-sample factor that takes a level down by 60 dB in `seconds`.
float DecayStep(float seconds, float sampleRate) {
    // At least one frame, so a time of zero gives a factor of 0.001 instead of a division by zero.
    // For 0.1 s at 48000 Hz the factor is exp(-6.908 / 4800), about 0.99856.
    float frames = std::max(1.0f, seconds * sampleRate);
    return std::exp(std::log(0.001f) / frames);
}

// Rounds to the nearest frame and turns negative times into 0. Callers that need a non-empty
// length apply their own minimum of 1.
int FrameCount(float seconds, float sampleRate) {
    return std::max(0, int(std::lround(seconds * sampleRate)));
}

}  // namespace

PanGains Pan(float pan) {
    // Maps -1..1 onto a quarter circle, so the squares of the two gains sum to 1 and loudness
    // holds steady across the field. Centre gives about 0.707 on each side, not 1.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * (kTwoPi / 8.0f);
    return {std::cos(angle), std::sin(angle)};
}

// Gate and attack are held to at least one frame, while release may be 0. Decay and release are
// stored as per-sample factors, so both fall exponentially.
Envelope::Envelope(const Adsr& adsr, float sampleRate, int gateFrames)
    : gate_(std::max(1, gateFrames)),
      attack_(std::max(1, FrameCount(adsr.attack, sampleRate))),
      release_(FrameCount(adsr.release, sampleRate)),
      sustain_(adsr.sustain),
      decayStep_(DecayStep(adsr.decay, sampleRate)),
      releaseStep_(DecayStep(adsr.release, sampleRate)) {}

// Moves by a constant ratio per frame, which the ear hears as an even glide. From 200 to 50 over 2
// frames the factor is 0.5: 200, 100, 50. Both ends must be non-zero and of the same sign for the
// ratio and its root to exist.
Sweep::Sweep(float from, float to, float seconds, float sampleRate) : value_(from), to_(to) {
    int frames = FrameCount(seconds, sampleRate);
    if (frames > 0 && from != to) {
        step_ = std::pow(to / from, 1.0f / float(frames));
        left_ = frames;
    } else {
        // With no time to sweep, or nowhere to go, the value starts at the target.
        value_ = to;
    }
}

// Exact one-pole coefficient for the cutoff: 8 Hz at 48000 Hz gives about 0.00105, the share of
// the gap to the input closed on each sample.
void OnePole::SetCutoff(float hz, float sampleRate) { a_ = 1.0f - std::exp(-kTwoPi * hz / sampleRate); }

// Writes coefficients only and leaves the filter's running state alone, so RenderVoice can call it
// in the middle of a note without a click from a reset.
void Biquad::Set(FilterType type, float hz, float q, float sampleRate) {
    // The upper bound keeps the cutoff below half the sample rate, where the design breaks down;
    // the floor on q below keeps alpha finite.
    float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * sampleRate) / sampleRate;
    float cosW = std::cos(w);
    float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
    // Every coefficient is divided by a0, so the processing step needs no division.
    float a0 = 1.0f + alpha;
    switch (type) {
        case FilterType::LowPass:
            b0_ = b2_ = (1.0f - cosW) * 0.5f / a0;
            b1_ = (1.0f - cosW) / a0;
            break;
        case FilterType::HighPass:
            b0_ = b2_ = (1.0f + cosW) * 0.5f / a0;
            b1_ = -(1.0f + cosW) / a0;
            break;
        case FilterType::BandPass:
            // This form of band-pass has a gain of 1 at its centre whatever q is; a higher q only
            // narrows the band.
            b0_ = alpha / a0;
            b1_ = 0.0f;
            b2_ = -alpha / a0;
            break;
    }
    a1_ = -2.0f * cosW / a0;
    a2_ = (1.0f - alpha) / a0;
}

// Lets a second channel share one calculation of the sines and cosines. The running state is not
// copied, so each channel keeps its own history.
void Biquad::CopyCoefficients(const Biquad& other) {
    b0_ = other.b0_;
    b1_ = other.b1_;
    b2_ = other.b2_;
    a1_ = other.a1_;
    a2_ = other.a2_;
}

// Existing samples stay and added frames are silent. Both channels must keep the same length,
// since other methods index them together.
void StereoBuffer::Resize(size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
}

void StereoBuffer::Add(const StereoBuffer& source, size_t at, float gainLeft, float gainRight) {
    // Must come before the subtraction below, which is unsigned and would wrap for a position past
    // the end.
    if (at >= Frames()) return;
    // The target never grows: 100 frames added at 950 in a buffer of 1000 contribute only their
    // first 50.
    size_t n = std::min(source.Frames(), Frames() - at);
    float* l = left.data() + at;
    float* r = right.data() + at;
    const float* sl = source.left.data();
    const float* sr = source.right.data();
    for (size_t i = 0; i < n; ++i) {
        l[i] += gainLeft * sl[i];
        r[i] += gainRight * sr[i];
    }
}

// Places a sound by time instead of by frame. A negative time lands at frame 0, and a centred pan
// lowers each side to about 0.707 of the gain.
void StereoBuffer::Layer(const StereoBuffer& source, float seconds, float sampleRate, float gain, float pan) {
    PanGains g = Pan(pan);
    Add(source, size_t(FrameCount(seconds, sampleRate)), gain * g.left, gain * g.right);
}

void StereoBuffer::Scale(float gain) {
    for (float& s : left) s *= gain;
    for (float& s : right) s *= gain;
}

// All state is local and the noise comes from the seed, so equal arguments give equal samples. The
// Sequencer depends on this when it discards a note and renders it again later.
StereoBuffer RenderVoice(const Patch& p, float hz, int gateFrames, float sampleRate, uint32_t seed) {
    Envelope amp(p.amp, sampleRate, gateFrames);
    const int frames = amp.Frames();
    StereoBuffer out(static_cast<size_t>(frames));

    // With no width both channels come out exactly equal, which lets PackedSound store just one.
    const bool stereo = p.width > 0.0f;
    const float cross = 1.0f - std::min(p.width, 1.0f);  // how much each side hears of the other's sources
    const float invRate = 1.0f / sampleRate;
    // Detune is in semitones: 12 doubles the frequency of the second oscillator, 0.1 raises it by
    // about 0.6 %.
    const float ratio2 = std::exp2(p.detune / 12.0f);
    const bool fm = p.fmIndex > 0.0f;
    const float fmStep = DecayStep(p.fmDecay, sampleRate);
    const bool sweepFilter = p.filterEnv != 0.0f;
    // The filter is recomputed every 16 samples: fast enough for any sweep, and far cheaper than per sample.
    constexpr int kControlBlock = 16;
    // The filter level is updated once per block, so the per-sample factor is raised to the block
    // length to keep the same decay time.
    const float filterBlockStep = std::pow(DecayStep(p.filterDecay, sampleRate), float(kControlBlock));
    // Semitones to a relative frequency change, using the slope of 2^(x/12) at zero. A depth of
    // 0.5 swings the pitch by about 2.9 % either way.
    const float vibratoDepth = p.vibratoDepth * (std::log(2.0f) / 12.0f);
    // Vibrato fades in linearly and reaches full depth after the delay time, rather than switching
    // on at that moment.
    const float vibratoRamp = 1.0f / std::max(1.0f, p.vibratoDelay * sampleRate);
    const float driveGain = 1.0f + p.drive;
    // Scales the saturated signal so that an input of 1 still comes out as 1, whatever the drive.
    const float driveNorm = 1.0f / Saturate(driveGain);

    Oscillator osc1(p.wave, p.pulseWidth);
    Oscillator osc2(p.wave2, p.pulseWidth);
    Oscillator sub(Wave::Sine);
    Oscillator modulator(Wave::Sine);
    NoiseSource noiseL(seed);
    // A different seed keeps the right noise independent of the left; unsigned arithmetic wraps
    // harmlessly here.
    NoiseSource noiseR(seed * 2654435761u + 12345u);
    Biquad filterL;
    Biquad filterR;
    // A multiplier on the note's frequency, gliding from pitchFrom to 1, so the same patch bends
    // alike at every pitch.
    Sweep pitch(p.pitchFrom, 1.0f, p.pitchTime, sampleRate);
    float fmDepth = p.fmIndex / kTwoPi;  // radians to cycles
    float filterLevel = 1.0f;
    float vibratoPhase = 0.0f;
    float vibratoAmount = 0.0f;

    for (int i = 0; i < frames; ++i) {
        // The first sample always sets the filter, as it has no coefficients for this patch before
        // that; without a sweep that one setting lasts the whole note.
        if (i % kControlBlock == 0 && (i == 0 || sweepFilter)) {
            // The envelope amount is in octaves: 2 starts the cutoff at four times its base value,
            // and it sinks back to the base as filterLevel decays.
            float cutoff = p.cutoff * (sweepFilter ? std::exp2(p.filterEnv * filterLevel) : 1.0f);
            filterL.Set(p.filter, cutoff, p.resonance, sampleRate);
            filterR.CopyCoefficients(filterL);
            filterLevel *= filterBlockStep;
        }
        float bend = pitch.Next();
        if (vibratoDepth > 0.0f) {
            bend *= 1.0f + vibratoDepth * vibratoAmount * SineCycle(vibratoPhase);
            vibratoAmount = std::min(1.0f, vibratoAmount + vibratoRamp);
            vibratoPhase = Wrap(vibratoPhase + p.vibratoRate * invRate);
        }
        // Phase step in cycles per sample. The cap keeps the pitch below half the sample rate even
        // when bend or ratio pushes a high note up.
        const float dt = std::min(hz * bend * invRate, 0.45f);

        float a;
        if (fm) {
            float m = modulator.Next(std::min(dt * p.fmRatio, 0.45f));
            // In FM the first oscillator serves only as a phase counter: its phase is read here,
            // then advanced below with its output thrown away. The carrier is thus a sine whatever
            // wave the patch names.
            a = SineCycle(Wrap(osc1.phase() + fmDepth * m));
            osc1.Next(dt);
            // The modulation depth dies away, so the tone starts bright and settles towards a
            // plain sine.
            fmDepth *= fmStep;
        } else {
            a = osc1.Next(dt);
        }
        a *= p.level;
        float b = p.level2 > 0.0f ? p.level2 * osc2.Next(std::min(dt * ratio2, 0.45f)) : 0.0f;
        // Half the phase step puts the sub one octave below the note.
        float s = p.sub > 0.0f ? p.sub * sub.Next(0.5f * dt) : 0.0f;
        float nl = p.noise > 0.0f ? p.noise * (p.pinkNoise ? noiseL.Pink() : noiseL.White()) : 0.0f;
        float e = amp.Next();

        float l;
        float r;
        if (stereo) {
            float nr = p.noise > 0.0f ? p.noise * (p.pinkNoise ? noiseR.Pink() : noiseR.White()) : 0.0f;
            // Left favours the first oscillator and right the second. At width 1 the cross share
            // is 0 and they are fully apart; at 0.25 each side hears 0.75 of the other. The sub
            // goes equally to both, which keeps the bass centred.
            l = filterL.Process(a + cross * (b + nr) + s + nl);
            r = filterR.Process(b + cross * (a + nl) + s + nr);
        } else {
            l = r = filterL.Process(a + b + s + nl);
        }
        if (p.drive > 0.0f) {
            l = Saturate(driveGain * l) * driveNorm;
            // Without width the left result is reused, so the channels stay identical.
            r = stereo ? Saturate(driveGain * r) * driveNorm : l;
        }
        // The envelope comes after the drive, so a fading note gets quieter without losing its
        // distortion.
        out.left[size_t(i)] = l * e;
        out.right[size_t(i)] = r * e;
    }
    return out;
}

// Each line holds at least one frame, so a very short time still leaves a delay between reading
// and writing.
PingPongDelay::PingPongDelay(float seconds, float feedback, float dampingHz, float sampleRate)
    : left_(size_t(std::max(1, FrameCount(seconds, sampleRate)))),
      right_(size_t(std::max(1, FrameCount(seconds, sampleRate)))),
      feedback_(feedback) {
    damping_.SetCutoff(dampingHz, sampleRate);
}

// Adds its echoes to `out` rather than replacing it, and stops at the shorter of the two lengths.
// The lines keep their contents between calls, so consecutive blocks join without a seam.
void PingPongDelay::Process(std::span<const float> input, StereoBuffer& out) {
    size_t n = std::min(input.size(), out.Frames());
    for (size_t i = 0; i < n; ++i) {
        // Both lines are read before either is written, so each hop takes the full delay. With a
        // delay of T an impulse sounds left at T, right at 2T, then left at 3T scaled by the
        // feedback, which therefore applies once per round trip.
        float l = left_.Read();
        float r = right_.Read();
        out.left[i] += l;
        out.right[i] += r;
        // The send enters on the left, crosses to the right, and comes back darker and quieter each time.
        left_.Write(input[i] + feedback_ * damping_.LowPass(r));
        right_.Write(l);
    }
}

Reverb::Reverb(float decaySeconds, float size, float dampingHz, float sampleRate)
    : preDelay_(size_t(std::max(1, FrameCount(0.012f * size, sampleRate)))) {
    // Mutually prime-ish lengths keep the echoes of the lines from lining up into a flutter.
    constexpr float kDiffuserMs[kDiffusers] = {4.77f, 3.59f, 12.73f, 9.30f};
    constexpr float kLineMs[kLines] = {29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.3f, 73.1f};
    // The diffuser lengths ignore `size`; only the pre-delay and the main lines stretch with the
    // room.
    for (int d = 0; d < kDiffusers; ++d) {
        diffusers_[d] = DelayLine(size_t(std::max(1, FrameCount(kDiffuserMs[d] * 0.001f, sampleRate))));
    }
    for (int k = 0; k < kLines; ++k) {
        int length = std::max(1, FrameCount(kLineMs[k] * 0.001f * size, sampleRate));
        lines_[k] = DelayLine(size_t(length));
        // Longer lines lose more per pass, so all of them fall 60 dB in the same decay time. With
        // 3 s and size 1, the 29.7 ms line gets about 0.934 and the 73.1 ms line about 0.845. One
        // shared gain would make the short lines die first.
        gains_[k] = std::pow(10.0f, -3.0f * float(length) / (decaySeconds * sampleRate));
        damping_[k].SetCutoff(dampingHz, sampleRate);
    }
}

// Takes a mono send and adds only reverberated sound to `out`; the dry signal is the caller's to
// mix.
void Reverb::Process(std::span<const float> input, StereoBuffer& out, float wet) {
    constexpr float kDiffusion = 0.6f;
    const float outGain = 0.3f * wet;
    size_t n = std::min(input.size(), out.Frames());
    for (size_t i = 0; i < n; ++i) {
        float x = preDelay_.Read();
        preDelay_.Write(input[i]);
        for (DelayLine& diffuser : diffusers_) {
            float delayed = diffuser.Read();
            // An all-pass stage: it smears a click into a dense burst without colouring the
            // long-term spectrum. The same coefficient must be used here and in the output below,
            // with opposite signs, or that flatness is lost.
            float w = x + kDiffusion * delayed;
            diffuser.Write(w);
            x = delayed - kDiffusion * w;
        }
        float y[kLines];
        float sum = 0.0f;
        for (int k = 0; k < kLines; ++k) {
            // Loss and damping sit inside the loop, so high frequencies fade faster with each
            // pass.
            y[k] = gains_[k] * damping_[k].LowPass(lines_[k].Read());
            sum += y[k];
        }
        // Householder feedback: every line hears every other, and the matrix keeps the energy as it is.
        sum *= 2.0f / float(kLines);
        // All lines have been read before any is written, so `sum` belongs to a single moment.
        for (int k = 0; k < kLines; ++k) lines_[k].Write(y[k] - sum + x);
        // Even lines feed the left and odd ones the right, with alternating signs, so the two
        // sides differ and the shared part of the lines largely cancels.
        out.left[i] += outGain * (y[0] - y[2] + y[4] - y[6]);
        out.right[i] += outGain * (y[1] - y[3] + y[5] - y[7]);
    }
}

// A sine dropping in pitch over 60 ms, plus a short burst of band-passed noise for the attack. The
// fixed seed makes repeated calls return the same sound.
StereoBuffer MakeKick(float sampleRate, float fromHz, float toHz, float decay, float click) {
    int frames = FrameCount(decay + 0.01f, sampleRate);
    StereoBuffer out(static_cast<size_t>(frames));
    // The gate spans the whole buffer and sustain is 0, so the decay alone shapes the hit. The
    // extra 10 ms leaves room for it to run out.
    Envelope amp({0.001f, decay, 0.0f, 0.0f}, sampleRate, frames);
    Sweep pitch(fromHz, toHz, 0.06f, sampleRate);
    Oscillator body(Wave::Sine);
    NoiseSource noise(0x4b1cu);
    Biquad clickFilter;
    clickFilter.Set(FilterType::BandPass, 3500.0f, 0.8f, sampleRate);
    float clickLevel = click;
    const float clickStep = DecayStep(0.012f, sampleRate);
    const float norm = 1.0f / Saturate(1.8f);
    for (int i = 0; i < frames; ++i) {
        float x = body.Next(pitch.Next() / sampleRate) * amp.Next();
        // The click has its own 12 ms decay and bypasses the body's envelope, so it is at full
        // strength on the first sample.
        x += clickLevel * clickFilter.Process(noise.White());
        clickLevel *= clickStep;
        // The envelope is already in `x`, so the start is driven harder than the tail, unlike in
        // RenderVoice. Equal channels let the kick be packed as mono.
        out.left[size_t(i)] = out.right[size_t(i)] = Saturate(1.8f * x) * norm;
    }
    return out;
}

// Mixes a short pitched body with longer noise, each under its own envelope: the body always
// decays in 90 ms, while `decay` sets the noise.
StereoBuffer MakeSnare(float sampleRate, float toneHz, float decay) {
    int frames = FrameCount(decay + 0.01f, sampleRate);
    StereoBuffer out(static_cast<size_t>(frames));
    Envelope toneAmp({0.001f, 0.09f, 0.0f, 0.0f}, sampleRate, frames);
    Envelope noiseAmp({0.001f, decay, 0.0f, 0.0f}, sampleRate, frames);
    // Starts a fifth above the tone, at 1.5 times its frequency, and drops to it within 20 ms.
    Sweep pitch(1.5f * toneHz, toneHz, 0.02f, sampleRate);
    Oscillator tone(Wave::Triangle);
    Oscillator overtone(Wave::Sine);
    NoiseSource noiseA(0x5a7eu);
    NoiseSource noiseB(0x91c3u);
    Biquad highL, highR, bandL, bandR;
    highL.Set(FilterType::HighPass, 1200.0f, 0.7f, sampleRate);
    highR.CopyCoefficients(highL);
    // A low-pass, despite the name: together with the high-pass before it, it leaves the band from
    // about 1200 to 9000 Hz.
    bandL.Set(FilterType::LowPass, 9000.0f, 0.7f, sampleRate);
    bandR.CopyCoefficients(bandL);
    for (int i = 0; i < frames; ++i) {
        float dt = pitch.Next() / sampleRate;
        // The ratio 1.62 is not a whole number, so the overtone sounds like a struck skin rather
        // than a harmonic of the note.
        float body = (0.7f * tone.Next(dt) + 0.35f * overtone.Next(1.62f * dt)) * toneAmp.Next();
        float a = noiseA.White();
        float b = noiseB.White();
        float n = noiseAmp.Next();
        // Partly shared noise: a snare that is mostly centred but has a little width.
        float l = bandL.Process(highL.Process(a + 0.4f * b));
        float r = bandR.Process(highR.Process(b + 0.4f * a));
        out.left[size_t(i)] = Saturate(body + 0.8f * n * l);
        out.right[size_t(i)] = Saturate(body + 0.8f * n * r);
    }
    return out;
}

StereoBuffer MakeHat(float sampleRate, float decay, float highPassHz, float metal, uint32_t seed) {
    int frames = FrameCount(decay + 0.005f, sampleRate);
    StereoBuffer out(static_cast<size_t>(frames));
    Envelope amp({0.0005f, decay, 0.0f, 0.0f}, sampleRate, frames);
    // Six squares at unrelated pitches ring like a cymbal once their low partials are filtered away.
    constexpr float kMetalHz[6] = {349.0f, 517.5f, 628.3f, 888.6f, 918.0f, 1360.0f};
    Oscillator squares[6];
    for (int k = 0; k < 6; ++k) squares[k] = Oscillator(Wave::Square, 0.5f, 0.13f * float(k));
    NoiseSource noiseA(seed);
    NoiseSource noiseB(seed ^ 0x6d2b79f5u);
    // Two stages in series on each side double the slope to 24 dB per octave, which clears out the
    // low partials of the squares.
    Biquad highL[2], highR[2];
    for (int s = 0; s < 2; ++s) {
        highL[s].Set(FilterType::HighPass, highPassHz, 0.8f, sampleRate);
        highR[s].CopyCoefficients(highL[s]);
    }
    for (int i = 0; i < frames; ++i) {
        float ring = 0.0f;
        for (int k = 0; k < 6; ++k) ring += squares[k].Next(kMetalHz[k] / sampleRate);
        // Dividing by 6 keeps the summed squares within the range of one. `metal` crossfades: 0
        // leaves pure noise, 1 leaves pure squares and identical channels.
        ring *= metal / 6.0f;
        float a = noiseA.White();
        float b = noiseB.White();
        float e = amp.Next();
        float l = highL[1].Process(highL[0].Process(ring + (1.0f - metal) * (a + 0.5f * b)));
        float r = highR[1].Process(highR[0].Process(ring + (1.0f - metal) * (b + 0.5f * a)));
        out.left[size_t(i)] = l * e;
        out.right[size_t(i)] = r * e;
    }
    return out;
}

// A bar is 16 steps, four to a beat. At 48000 Hz and 120 bpm a step is 48000 * 60 / 120 / 4 = 6000
// frames; the value stays a double because most tempos give a fraction.
Sequencer::Sequencer(int sampleRate, float bpm, int bars)
    : sampleRate_(sampleRate),
      bpm_(bpm),
      steps_(bars * 16),
      framesPerStep_(double(sampleRate) * 60.0 / double(bpm) / 4.0) {}

// Stores samples as 16-bit values against the sound's own peak, so quiet sounds keep full
// resolution. A peak of 0.5 maps a sample of -0.5 to -32767. One scale serves both channels, which
// preserves their balance.
PackedSound::PackedSound(const StereoBuffer& buffer) : left(buffer.Frames()), scale(Peak(buffer) / 32767.0f) {
    // A sound with no width (most notes and drums) keeps one channel.
    const bool mono = buffer.left == buffer.right;
    if (!mono) right.resize(buffer.Frames());
    // A silent sound would divide by zero below; its samples are already zero.
    if (scale <= 0.0f) return;
    const float steps = 1.0f / scale;
    for (size_t i = 0; i < buffer.Frames(); ++i) left[i] = int16_t(std::lrint(buffer.left[i] * steps));
    if (mono) return;
    for (size_t i = 0; i < buffer.Frames(); ++i) right[i] = int16_t(std::lrint(buffer.right[i] * steps));
}

// Instruments and drums share one numbering, and the returned index is what Note, Hit and
// SetDucking take.
int Sequencer::AddInstrument(const Patch& patch, const Mix& mix) {
    parts_.push_back({patch, {}, mix, false});
    return int(parts_.size()) - 1;
}

int Sequencer::AddDrum(StereoBuffer sample, const Mix& mix) {
    parts_.push_back({{}, PackedSound(sample), mix, true});
    return int(parts_.size()) - 1;
}

void Sequencer::SetDelay(float beats, float feedback, float dampingHz) {
    delayBeats_ = beats;
    delayFeedback_ = feedback;
    delayDamping_ = dampingHz;
}

void Sequencer::SetReverb(float decaySeconds, float size, float dampingHz) {
    reverbDecay_ = decaySeconds;
    reverbSize_ = size;
    reverbDamping_ = dampingHz;
}

// `drum` is the index from AddDrum whose hits push other parts down; a negative one turns ducking
// off. How far each part dips is set in its own mix.
void Sequencer::SetDucking(int drum, float seconds) {
    duckDrum_ = drum;
    duckSeconds_ = seconds;
}

// Rounds the absolute position, so errors do not pile up. At 48000 Hz and 130 bpm a step is
// 5538.46 frames: step 3 falls on 16615, where adding up rounded steps would give 16614.
size_t Sequencer::FrameOf(double step) const { return size_t(std::llround(step * framesPerStep_)); }

void Sequencer::Note(int instrument, int step, int lengthSteps, int note, float velocity, float pan) {
    // The gate comes from the length alone, so equal notes share one rendering wherever they fall.
    int gate = std::max(1, int(std::lround(lengthSteps * framesPerStep_)));
    events_.push_back({instrument, FrameOf(step), gate, note, velocity, pan});
}

void Sequencer::Chord(int instrument, int step, int lengthSteps, std::span<const int> notes, float velocity) {
    for (int note : notes) Note(instrument, step, lengthSteps, note, velocity);
}

void Sequencer::Phrase(int instrument, int step, std::span<const PhraseNote> notes, int transpose,
                       float velocity) {
    for (const PhraseNote& n : notes) Note(instrument, step + n.step, n.length, n.note + transpose, velocity);
}

// Note and gate stay 0 because a drum plays its whole sample, whatever the step length.
void Sequencer::Hit(int drum, int step, float velocity, float pan) {
    events_.push_back({drum, FrameOf(step), 0, 0, velocity, pan});
}

// Velocity and pan are left out because they are applied in the mix, so loud and soft copies of a
// note share one rendering.
std::tuple<int, int, int> Sequencer::KeyOf(const Event& event) {
    return std::make_tuple(event.part, event.note, event.gateFrames);
}

// MixBlocks holds on to the address of the result, so an entry may be erased only when no sounding
// note uses it, and no part may be added during a mix.
const PackedSound& Sequencer::Sound(const Event& event) {
    const Part& part = parts_[size_t(event.part)];
    if (part.drum) return part.sample;
    auto key = KeyOf(event);
    auto found = rendered_.find(key);
    if (found != rendered_.end()) return found->second;
    // Depends on part and note but not on length, so a note rendered again gets the same noise.
    // The final 1 keeps the seed from being 0 for note 0 of part 0.
    uint32_t seed = uint32_t(event.note) * 7919u + uint32_t(event.part) * 104729u + 1u;
    PackedSound voice(
        RenderVoice(part.patch, MidiToHz(float(event.note)), event.gateFrames, float(sampleRate_), seed));
    return rendered_.emplace(key, std::move(voice)).first->second;
}

// The ducking curve over frames [from, from + curve.size()): 0 where nothing is ducked, 1 at the moment
// of a hit. The dip starts a few milliseconds early (the loop is rendered offline, so it can) so that the
// ducked parts are already down when the drum lands.
void Sequencer::DuckingCurve(size_t from, std::span<float> curve) const {
    std::fill(curve.begin(), curve.end(), 0.0f);
    if (duckDrum_ < 0) return;
    const size_t to = from + curve.size();
    const size_t lead = size_t(std::max(1, FrameCount(0.004f, float(sampleRate_))));
    const size_t recover = size_t(std::max(1, FrameCount(duckSeconds_, float(sampleRate_))));
    for (const Event& event : events_) {
        if (event.part != duckDrum_) continue;
        // The lead is cut short for a hit near frame 0, where the unsigned subtraction would wrap.
        // For a hit at 0 the rise is empty, so its division by zero is never reached.
        const size_t start = event.frame - std::min(event.frame, lead);
        const size_t stop = event.frame + recover;
        if (stop <= from || start >= to) continue;
        for (size_t i = std::max(start, from); i < std::min(stop, to); ++i) {
            float v;
            if (i < event.frame) {
                v = float(i - start) / float(event.frame - start);
            } else {
                float t = 1.0f - float(i - event.frame) / float(recover);
                // Squared recovery: halfway through, the ducking is already down to 0.25.
                v = t * t;
            }
            // The strongest hit wins. Adding overlapping hits could exceed 1 and flip the sign of
            // the ducked part.
            curve[i - from] = std::max(curve[i - from], v * event.velocity);
        }
    }
}

// A rendered note that sounds again within this long is kept for that use instead of rendered again.
constexpr float kKeepNoteSeconds = 6.0f;

// Capping the tail at the loop's length means a frame past the end folds back with a single
// subtraction, as Render and RenderClip do.
size_t Sequencer::TailFrames() const {
    // Long enough for the room, the echoes and the longest release to die away before folding back.
    return std::min(FrameOf(steps_), size_t(float(sampleRate_) * (reverbDecay_ + 4.0f)));
}

StereoBuffer Sequencer::Render() {
    const size_t loopFrames = FrameOf(steps_);
    StereoBuffer mix(loopFrames);
    MixBlocks([&](size_t from, const StereoBuffer& block, size_t frames) {
        for (size_t i = 0; i < frames; ++i) {
            const size_t at = from + i < loopFrames ? from + i : from + i - loopFrames;
            mix.left[at] += block.left[i];
            mix.right[at] += block.right[i];
        }
    });
    return mix;
}

// Calls `deliver` with consecutive blocks over the loop and then its tail; the last may be
// shorter. The block is reused, so the receiver must take what it needs before returning.
void Sequencer::MixBlocks(const std::function<void(size_t, const StereoBuffer&, size_t)>& deliver) {
    const float rate = float(sampleRate_);
    const size_t loopFrames = FrameOf(steps_);
    const size_t tailFrames = TailFrames();
    const size_t total = loopFrames + tailFrames;

    // The song is mixed a block at a time, in time order: the sends to the echo and the room and the
    // ducking curve only ever hold one block, and a rendered note is kept only while it sounds or sounds
    // again soon (rendering is deterministic, so a note rendered twice comes out the same). Only the mix
    // itself spans the whole loop; the tails that ring past its end land straight on its start.
    const size_t keepFrames = size_t(rate * kKeepNoteSeconds);
    // Points into events_, which must not change until the mix is done.
    std::vector<const Event*> order;
    order.reserve(events_.size());
    for (const Event& event : events_) {
        if (event.frame < total) order.push_back(&event);
    }
    // Time order lets the loop below start notes with one moving index, and also leaves each list
    // of starts sorted for the binary search. Stability keeps events on the same frame in the
    // order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Event* a, const Event* b) { return a->frame < b->frame; });
    struct NoteUses {
        std::vector<size_t> starts;  // in time order
        int sounding = 0;
    };
    std::map<std::tuple<int, int, int>, NoteUses> uses;
    for (const Event* event : order) {
        if (!parts_[size_t(event->part)].drum) uses[KeyOf(*event)].starts.push_back(event->frame);
    }
    bool anyDelay = false;
    for (const Part& part : parts_) anyDelay = anyDelay || part.mix.delay > 0.0f;

    StereoBuffer block(kBlockFrames);
    PingPongDelay delay(delayBeats_ * 60.0f / bpm_, delayFeedback_, delayDamping_, rate);
    Reverb reverb(reverbDecay_, reverbSize_, reverbDamping_, rate);
    std::vector<float> reverbSend(kBlockFrames), delaySend(kBlockFrames), duck(kBlockFrames);
    struct Sounding {
        const Event* event;
        const PackedSound* sound;
    };
    std::vector<Sounding> sounding;
    size_t next = 0;
    for (size_t from = 0; from < total; from += kBlockFrames) {
        const size_t to = std::min(total, from + kBlockFrames);
        const size_t frames = to - from;
        while (next < order.size() && order[next]->frame < to) {
            const Event& event = *order[next];
            // Counts the notes currently playing this rendering, so the first one to finish does
            // not erase it under the others.
            if (!parts_[size_t(event.part)].drum) ++uses[KeyOf(event)].sounding;
            sounding.push_back({&event, &Sound(event)});
            ++next;
        }
        DuckingCurve(from, std::span(duck).first(frames));
        for (std::vector<float>* v : {&block.left, &block.right, &reverbSend, &delaySend}) {
            std::fill(v->begin(), v->end(), 0.0f);
        }
        for (const Sounding& s : sounding) {
            const Event& event = *s.event;
            const PackedSound& sound = *s.sound;
            const Mix& m = parts_[size_t(event.part)].mix;
            const float gain = m.gain * event.velocity;
            const PanGains g = Pan(m.pan + event.pan);
            // Half of left plus right is their average. The sends take gain and velocity but
            // neither pan nor ducking, so echo and room keep ringing through a dip.
            const float reverbGain = 0.5f * gain * m.reverb;
            const float delayGain = 0.5f * gain * m.delay;
            // This block's share of the note: frames [begin, end) of the sound.
            const size_t begin = std::max(from, event.frame) - event.frame;
            const size_t end = std::min(to, event.frame + sound.Frames()) - event.frame;
            const size_t offset = event.frame - from;  // wraps below zero; only sums with i are used
            for (size_t i = begin; i < end; ++i) {
                const float dip = m.duck > 0.0f ? 1.0f - m.duck * duck[offset + i] : 1.0f;
                block.left[offset + i] += gain * g.left * dip * sound.Left(i);
                block.right[offset + i] += gain * g.right * dip * sound.Right(i);
            }
            if (reverbGain <= 0.0f && delayGain <= 0.0f) continue;
            for (size_t i = begin; i < end; ++i) {
                const float mono = sound.Left(i) + sound.Right(i);
                reverbSend[offset + i] += reverbGain * mono;
                delaySend[offset + i] += delayGain * mono;
            }
        }
        // Drops notes that end within this block, and their renderings once nothing needs them
        // soon.
        std::erase_if(sounding, [&](const Sounding& s) {
            const size_t ends = s.event->frame + s.sound->Frames();
            if (ends > to) return false;
            if (!parts_[size_t(s.event->part)].drum) {
                auto key = KeyOf(*s.event);
                NoteUses& note = uses[key];
                auto later = std::upper_bound(note.starts.begin(), note.starts.end(), s.event->frame);
                // The decrement stands first so that it runs for every finished note. If a note
                // ends at 2 s, its rendering is kept for a repeat at 5 s, but for one at 9 s it is
                // dropped and made again, since 9 exceeds 2 + 6.
                if (--note.sounding == 0 && (later == note.starts.end() || *later > ends + keepFrames)) {
                    rendered_.erase(key);
                }
            }
            return true;
        });
        // Echo and reverb run on silent blocks too, so their tails continue after the last note.
        // The echoes go to the mix only, not into the reverb.
        if (anyDelay) delay.Process(std::span(delaySend).first(frames), block);
        reverb.Process(std::span(reverbSend).first(frames), block);
        deliver(from, block, frames);
    }
}

// Renders, finishes and settles the loop within the clip's own sample array. Each stage overwrites
// the one before, so their order matters.
std::shared_ptr<engine::AudioClip> Sequencer::RenderClip(std::string name, const MusicFinish& finish) {
    const float rate = float(sampleRate_);
    const size_t n = FrameOf(steps_);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate_;
    clip->channels = 2;
    if (n == 0) return clip;
    std::vector<int16_t>& samples = clip->samples;
    samples.resize(2 * n);

    // The mix goes straight into the clip's samples, each block of it at 16 bits scaled to the block's own
    // peak, so no float copy of the whole loop is ever held. Only the start, where the tails fold back,
    // stays in floats until the last block is in.
    const size_t chunks = (n + kBlockFrames - 1) / kBlockFrames;
    std::vector<float> steps(chunks, 0.0f);
    // Rounded up to whole blocks, so no block straddles the edge of the head unless the head is
    // the entire loop. Every folded frame falls below this mark, so later blocks are final on
    // arrival and can be packed at once.
    const size_t head = std::min(n, (TailFrames() + kBlockFrames - 1) / kBlockFrames * kBlockFrames);
    StereoBuffer start(head);
    // Packs frames [from, from + frames) of the loop, read from `left` and `right` at index i - from.
    auto pack = [&](size_t from, size_t frames, const float* left, const float* right) {
        float peak = 0.0f;
        for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        const float step = peak / 32767.0f;
        // `from` must be a multiple of the block size, because `mixed` finds the scale by dividing
        // the frame index by it.
        steps[from / kBlockFrames] = step;
        const float inverse = step > 0.0f ? 1.0f / step : 0.0f;
        for (size_t i = 0; i < frames; ++i) {
            samples[2 * (from + i)] = int16_t(std::lrint(left[i] * inverse));
            samples[2 * (from + i) + 1] = int16_t(std::lrint(right[i] * inverse));
        }
    };
    MixBlocks([&](size_t from, const StereoBuffer& block, size_t frames) {
        size_t i = 0;
        if (from < head) {
            for (; i < frames && from + i < head; ++i) {
                start.left[from + i] += block.left[i];
                start.right[from + i] += block.right[i];
            }
        } else if (from < n) {
            // Only the part before the loop's end is packed; the rest of the block, or all of it
            // once past the end, goes to the fold below.
            i = std::min(frames, n - from);
            pack(from, i, block.left.data(), block.right.data());
        }
        // What rings past the loop's end lands on its start.
        for (; i < frames; ++i) {
            const size_t at = from + i - n;
            start.left[at] += block.left[i];
            start.right[at] += block.right[i];
        }
    });
    for (size_t from = 0; from < head; from += kBlockFrames) {
        pack(from, std::min(kBlockFrames, head - from), start.left.data() + from, start.right.data() + from);
    }
    start = StereoBuffer();

    // The finish of FinishMusic's chain, two passes over the packed mix: the first finds the peak after the
    // DC is removed, the second shapes every frame and writes it over its packed self as the clip's sample.
    auto mixed = [&](size_t i, int channel) {
        return float(samples[2 * i + size_t(channel)]) * steps[i / kBlockFrames];
    };
    OnePole dc[2];
    for (int channel = 0; channel < 2; ++channel) {
        dc[channel].SetCutoff(8.0f, rate);
        // Runs the last second of the loop through the filter first, so it starts as if the loop
        // had already been playing and no step appears at the seam.
        for (size_t i = n - std::min(n, size_t(rate)); i < n; ++i) dc[channel].LowPass(mixed(i, channel));
    }
    float current = 0.0f;
    {
        // The measuring pass works on copies, so the second pass starts from the same filter state
        // and sees the same values.
        OnePole run[2] = {dc[0], dc[1]};
        for (size_t i = 0; i < n; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                current = std::max(current, std::fabs(run[channel].HighPass(mixed(i, channel))));
            }
        }
    }
    const float gain = current > 0.0f ? finish.drive / current : 1.0f;
    const float room = 1.0f - finish.knee;
    auto shape = [&](float x) {
        float y = x * gain;
        float a = std::fabs(y);
        // Linear up to the knee, then bent so the level approaches 1 without passing it. With a
        // knee of 0.8, a level of 1.2 becomes 0.8 + 0.2 * tanh(2), about 0.993.
        if (a > finish.knee) y = std::copysign(finish.knee + room * std::tanh((a - finish.knee) / room), y);
        return y * finish.peak;
    };
    auto quantise = [](float x) { return int16_t(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); };
    // The frames the loop point may move to and the ones its edges' fades reach keep their floats.
    const size_t fade = std::min(finish.fadeFrames, n / 2);
    const size_t search = std::min(finish.searchFrames, n - 1);
    // A cut at the earliest candidate still needs the `fade` frames before it, hence the sum.
    const size_t keepFrom = n - std::min(n, search + fade + 1);
    StereoBuffer kept(n - keepFrom + fade);
    // Start frames come first, tail frames right after. With n 1000, search 100 and fade 50,
    // keepFrom is 849: frame 849 sits at 50 and frame 999 at 200.
    auto keptAt = [&](size_t i) { return i < fade ? i : fade + (i - keepFrom); };
    for (size_t i = 0; i < n; ++i) {
        // Both channels are read before either is overwritten. Once written, a frame is a finished
        // sample and the block scales no longer apply to it.
        const float left = shape(dc[0].HighPass(mixed(i, 0)));
        const float right = shape(dc[1].HighPass(mixed(i, 1)));
        if (i < fade || i >= keepFrom) {
            kept.left[keptAt(i)] = left;
            kept.right[keptAt(i)] = right;
        }
        samples[2 * i] = quantise(left);
        samples[2 * i + 1] = quantise(right);
    }

    // SettleLoopPoint on the kept frames: the quietest cut among the last frames, the loop turned round to
    // start there, both edges eased to silence.
    auto loudness = [&](size_t i) {
        return std::max(std::fabs(kept.left[keptAt(i)]), std::fabs(kept.right[keptAt(i)]));
    };
    auto score = [&](size_t i) { return loudness(i) + loudness(i == 0 ? n - 1 : i - 1); };
    size_t best = 0;
    if (n >= 2) {
        float bestScore = score(0);
        for (size_t i = n - search; i < n; ++i) {
            float candidate = score(i);
            // The strict comparison favours the earlier candidate, so a loop whose start is just
            // as quiet is not turned at all.
            if (candidate < bestScore) {
                bestScore = candidate;
                best = i;
            }
        }
        // Samples are interleaved, so turning by twice the frame count keeps left and right
        // paired.
        std::rotate(samples.begin(), samples.begin() + std::ptrdiff_t(2 * best), samples.end());
    }
    for (size_t i = 0; i < fade; ++i) {
        const float g = 0.5f - 0.5f * std::cos(0.5f * kTwoPi * float(i) / float(fade));
        // Maps a frame of the turned loop back to its old position: with n 1000 and best 950,
        // frame 60 was frame 10. The fades use the kept floats, so edge samples are not rounded
        // twice.
        const size_t first = (best + i) % n;
        const size_t last = (best + n - 1 - i) % n;
        samples[2 * i] = quantise(kept.left[keptAt(first)] * g);
        samples[2 * i + 1] = quantise(kept.right[keptAt(first)] * g);
        samples[2 * (n - 1 - i)] = quantise(kept.left[keptAt(last)] * g);
        samples[2 * (n - 1 - i) + 1] = quantise(kept.right[keptAt(last)] * g);
    }
    return clip;
}

// Subtracts everything below about 8 Hz. With `loop` set, the filter first hears the last second
// of the buffer, so the end joins the start without a jump; otherwise it starts from rest.
void RemoveDc(StereoBuffer& buffer, float sampleRate, bool loop) {
    const size_t n = buffer.Frames();
    for (std::vector<float>* channel : {&buffer.left, &buffer.right}) {
        std::vector<float>& x = *channel;
        OnePole lowPass;
        lowPass.SetCutoff(8.0f, sampleRate);
        if (loop) {
            for (size_t i = n - std::min(n, size_t(sampleRate)); i < n; ++i) lowPass.LowPass(x[i]);
        }
        for (size_t i = 0; i < n; ++i) x[i] = lowPass.HighPass(x[i]);
    }
}

float Peak(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.left) peak = std::max(peak, std::fabs(s));
    for (float s : buffer.right) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(StereoBuffer& buffer, float peak) {
    float current = Peak(buffer);
    // A silent buffer is left as it is, because there is no peak to divide by.
    if (current > 0.0f) buffer.Scale(peak / current);
}

// Samples up to the knee pass unchanged. The curve leaves the knee with a slope of 1, so there is
// no audible corner, and then flattens towards 1. The knee must lie below 1 to leave room for it.
void SoftLimit(StereoBuffer& buffer, float knee) {
    const float room = 1.0f - knee;
    for (std::vector<float>* channel : {&buffer.left, &buffer.right}) {
        for (float& s : *channel) {
            float a = std::fabs(s);
            if (a > knee) s = std::copysign(knee + room * std::tanh((a - knee) / room), s);
        }
    }
}

void FadeIn(StereoBuffer& buffer, size_t frames) {
    frames = std::min(frames, buffer.Frames());
    for (size_t i = 0; i < frames; ++i) {
        // Raised cosine, flat at both ends: over 4 frames the gains are 0, 0.146, 0.5 and 0.854.
        float g = 0.5f - 0.5f * std::cos(0.5f * kTwoPi * float(i) / float(frames));
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
}

void FadeOut(StereoBuffer& buffer, size_t frames) {
    const size_t n = buffer.Frames();
    frames = std::min(frames, n);
    for (size_t i = 0; i < frames; ++i) {
        float g = 0.5f - 0.5f * std::cos(0.5f * kTwoPi * float(i) / float(frames));
        // The same curve counted from the end, so the very last frame is exactly silent.
        buffer.left[n - 1 - i] *= g;
        buffer.right[n - 1 - i] *= g;
    }
}

// Turns the loop so that it starts at a quiet place near its end, then fades both edges. The
// content stays in cyclic order; only the start moves.
void SettleLoopPoint(StereoBuffer& buffer, size_t searchFrames, size_t fadeFrames) {
    const size_t n = buffer.Frames();
    if (n < 2) return;
    auto loudness = [&](size_t i) { return std::max(std::fabs(buffer.left[i]), std::fabs(buffer.right[i])); };
    // A frame is a good place to cut when it and the frame before it (the loop's new last) are both quiet.
    auto score = [&](size_t i) { return loudness(i) + loudness(i == 0 ? n - 1 : i - 1); };
    size_t best = 0;
    float bestScore = score(0);
    // Frame 0 is already the starting candidate, so the search stops short of it even when
    // searchFrames exceeds the buffer.
    for (size_t i = n - std::min(searchFrames, n - 1); i < n; ++i) {
        float s = score(i);
        if (s < bestScore) {
            bestScore = s;
            best = i;
        }
    }
    // Both channels turn by the same amount, or the stereo image would slip.
    std::rotate(buffer.left.begin(), buffer.left.begin() + std::ptrdiff_t(best), buffer.left.end());
    std::rotate(buffer.right.begin(), buffer.right.begin() + std::ptrdiff_t(best), buffer.right.end());
    FadeIn(buffer, fadeFrames);
    FadeOut(buffer, fadeFrames);
}

std::shared_ptr<engine::AudioClip> ToClip(std::string name, const StereoBuffer& buffer, int sampleRate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 2;
    clip->samples.resize(2 * buffer.Frames());
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        // Clamped before the conversion, since a value beyond full scale does not fit in 16 bits.
        // Scaling by 32767 maps -1 and 1 symmetrically.
        clip->samples[2 * i] = int16_t(std::lrint(std::clamp(buffer.left[i], -1.0f, 1.0f) * 32767.0f));
        clip->samples[2 * i + 1] = int16_t(std::lrint(std::clamp(buffer.right[i], -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

}  // namespace content::synth
