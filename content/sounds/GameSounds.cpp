#include "content/sounds/GameSounds.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Background.hpp"

#include "content/sounds/Synth.hpp"

namespace content {

using namespace synth;

namespace {

// Headroom below full scale; the mixer adds sounds on top of each other. The menu music sits a little
// lower than the battle music, whose denser mix already sounds louder at the same peak.
constexpr float kEffectPeak = 0.85f;
constexpr float kMenuMusicPeak = 0.75f;
constexpr float kBattleMusicPeak = 0.89f;
// Music is driven into a soft limiter so that the loudest hits are rounded off instead of setting the
// level of the whole track.
constexpr float kLimiterDrive = 1.2f;
constexpr float kLimiterKnee = 0.75f;
// Loops are cut at the quietest frame among the last few milliseconds and eased over a few samples.
constexpr float kLoopSearchSeconds = 0.02f;
constexpr size_t kLoopFadeFrames = 32;

int FramesOf(float seconds, float rate) { return int(std::lround(seconds * rate)); }

StereoBuffer Silence(float seconds, float rate) { return StereoBuffer(size_t(FramesOf(seconds, rate))); }

// A one-shot effect: DC removed, brought to its peak, its last few milliseconds eased out.
std::shared_ptr<engine::AudioClip> FinishEffect(std::string name, StereoBuffer buffer, int sampleRate,
                                                float peak) {
    float rate = float(sampleRate);
    RemoveDc(buffer, rate, false);
    Normalize(buffer, peak);
    FadeOut(buffer, size_t(FramesOf(0.004f, rate)));
    return ToClip(std::move(name), buffer, sampleRate);
}

// A music loop: DC removed around the wrap, loudest peaks rounded off, cut at a quiet point. The song is
// finished as it is mixed, into its clip (see Sequencer::RenderClip).
std::shared_ptr<engine::AudioClip> FinishMusic(std::string name, Sequencer song, int sampleRate, float peak) {
    const MusicFinish finish{
        .drive = kLimiterDrive,
        .knee = kLimiterKnee,
        .peak = peak,
        .searchFrames = size_t(FramesOf(kLoopSearchSeconds, float(sampleRate))),
        .fadeFrames = kLoopFadeFrames,
    };
    return song.RenderClip(std::move(name), finish);
}

// The player's shot: a bright pulse and a fifth above it diving from high to mid, with a slap-back.
StereoBuffer Laser(float rate) {
    const Patch p{
        .wave = Wave::Square,
        .pulseWidth = 0.25f,
        .level = 0.7f,
        .wave2 = Wave::Saw,
        .level2 = 0.45f,
        .detune = 7.05f,
        .width = 0.35f,
        .pitchFrom = 5.0f,
        .pitchTime = 0.2f,
        .cutoff = 2500.0f,
        .resonance = 1.2f,
        .filterEnv = 2.2f,
        .filterDecay = 0.2f,
        .amp = {0.002f, 0.2f, 0.0f, 0.03f},
    };
    StereoBuffer zap = RenderVoice(p, 360.0f, FramesOf(0.2f, rate), rate, 11);
    StereoBuffer out = Silence(0.26f, rate);
    out.Layer(zap, 0.0f, rate, 1.0f);
    out.Layer(zap, 0.055f, rate, 0.22f, 0.5f);
    return out;
}

// The enemies' shot: lower, beating saw and square through a resonant filter, overdriven.
StereoBuffer EnemyLaser(float rate) {
    const Patch p{
        .wave = Wave::Saw,
        .pulseWidth = 0.4f,
        .level = 0.8f,
        .wave2 = Wave::Square,
        .level2 = 0.6f,
        .detune = -0.35f,
        .noise = 0.12f,
        .width = 0.25f,
        .pitchFrom = 4.0f,
        .pitchTime = 0.26f,
        .cutoff = 1400.0f,
        .resonance = 2.5f,
        .filterEnv = 1.5f,
        .filterDecay = 0.25f,
        .drive = 2.5f,
        .amp = {0.003f, 0.27f, 0.0f, 0.03f},
    };
    StereoBuffer out = Silence(0.3f, rate);
    out.Layer(RenderVoice(p, 170.0f, FramesOf(0.27f, rate), rate, 23), 0.0f, rate, 1.0f);
    return out;
}

// A soft blip: a sine with a little octave and a touch of FM at the attack, flicking up in pitch.
StereoBuffer Button(float rate) {
    const Patch p{
        .wave = Wave::Sine,
        .wave2 = Wave::Triangle,
        .level2 = 0.25f,
        .detune = 12.0f,
        .fmRatio = 2.0f,
        .fmIndex = 1.5f,
        .fmDecay = 0.03f,
        .pitchFrom = 0.85f,
        .pitchTime = 0.02f,
        .amp = {0.002f, 0.085f, 0.0f, 0.012f},
    };
    StereoBuffer out = Silence(0.1f, rate);
    out.Layer(RenderVoice(p, 880.0f, FramesOf(0.085f, rate), rate), 0.0f, rate, 1.0f);
    return out;
}

// "Not yet": two dull buzzing tones stepping down a fourth.
StereoBuffer LockedButton(float rate) {
    const Patch p{
        .wave = Wave::Square,
        .level = 0.6f,
        .wave2 = Wave::Saw,
        .level2 = 0.5f,
        .detune = -0.2f,
        .cutoff = 900.0f,
        .resonance = 0.9f,
        .drive = 0.8f,
        .amp = {0.004f, 0.12f, 0.6f, 0.03f},
    };
    StereoBuffer out = Silence(0.27f, rate);
    out.Layer(RenderVoice(p, MidiToHz(55.0f), FramesOf(0.09f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(p, MidiToHz(50.0f), FramesOf(0.11f, rate), rate), 0.12f, rate, 1.0f);
    return out;
}

// A typewriter tick, short enough to repeat for every letter: a band of noise over a tiny wooden knock.
StereoBuffer Writer(float rate) {
    const Patch click{
        .level = 0.0f,
        .noise = 1.0f,
        .filter = FilterType::BandPass,
        .cutoff = 3800.0f,
        .resonance = 1.4f,
        .amp = {0.0003f, 0.012f, 0.0f, 0.004f},
    };
    const Patch knock{
        .wave = Wave::Sine,
        .pitchFrom = 1.6f,
        .pitchTime = 0.006f,
        .amp = {0.0005f, 0.022f, 0.0f, 0.004f},
    };
    StereoBuffer out = Silence(0.045f, rate);
    out.Layer(RenderVoice(click, 1.0f, FramesOf(0.012f, rate), rate, 5), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(knock, 700.0f, FramesOf(0.022f, rate), rate), 0.0f, rate, 0.35f);
    return out;
}

// A reward sparkle: a rising major arpeggio of FM chimes spread across the stereo field, each answered
// by a softer echo on the other side, over a breath of high glitter.
StereoBuffer Sfx(float rate) {
    const Patch bell{
        .wave = Wave::Sine,
        .wave2 = Wave::Sine,
        .level2 = 0.25f,
        .detune = 24.2f,
        .fmRatio = 3.0f,
        .fmIndex = 3.0f,
        .fmDecay = 0.15f,
        .amp = {0.002f, 0.35f, 0.0f, 0.05f},
    };
    const Patch glitter{
        .level = 0.0f,
        .noise = 1.0f,
        .width = 1.0f,
        .filter = FilterType::HighPass,
        .cutoff = 7000.0f,
        .resonance = 0.7f,
        .amp = {0.02f, 0.28f, 0.0f, 0.04f},
    };

    constexpr std::array<float, 4> kNotes = {84.0f, 88.0f, 91.0f, 96.0f};  // C6 E6 G6 C7
    constexpr std::array<float, 4> kPans = {-0.5f, -0.15f, 0.2f, 0.5f};
    constexpr float kSpacing = 0.055f;
    StereoBuffer out = Silence(0.55f, rate);
    for (size_t i = 0; i < kNotes.size(); ++i) {
        StereoBuffer chime = RenderVoice(bell, MidiToHz(kNotes[i]), FramesOf(0.3f, rate), rate);
        float at = kSpacing * float(i);
        out.Layer(chime, at, rate, 1.0f, kPans[i]);
        out.Layer(chime, at + 0.12f, rate, 0.25f, -kPans[i]);
    }
    out.Layer(RenderVoice(glitter, 1.0f, FramesOf(0.25f, rate), rate, 9), 0.08f, rate, 0.12f);
    return out;
}

// A ship blowing up: a noise blast whose filter closes over a second, a falling sub rumble, scattered
// crackles, all in a short room.
StereoBuffer Explosion(float rate) {
    const Patch blast{
        .level = 0.0f,
        .noise = 1.0f,
        .pinkNoise = true,
        .width = 1.0f,
        .filter = FilterType::LowPass,
        .cutoff = 160.0f,
        .resonance = 0.8f,
        .filterEnv = 4.6f,
        .filterDecay = 1.0f,
        .drive = 1.5f,
        .amp = {0.003f, 0.5f, 0.25f, 0.55f},
    };
    const Patch rumble{
        .wave = Wave::Sine,
        .pitchFrom = 1.8f,
        .pitchTime = 0.5f,
        .drive = 2.0f,
        .amp = {0.005f, 0.6f, 0.3f, 0.5f},
    };
    const Patch crack{
        .level = 0.0f,
        .noise = 1.0f,
        .filter = FilterType::BandPass,
        .cutoff = 2200.0f,
        .resonance = 1.0f,
        .amp = {0.0005f, 0.03f, 0.0f, 0.005f},
    };

    StereoBuffer out = Silence(1.2f, rate);
    out.Layer(RenderVoice(blast, 1.0f, FramesOf(0.6f, rate), rate, 31), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(rumble, 52.0f, FramesOf(0.65f, rate), rate), 0.0f, rate, 0.8f);
    std::array<StereoBuffer, 3> cracks;
    for (size_t i = 0; i < cracks.size(); ++i) {
        cracks[i] = RenderVoice(crack, 1.0f, FramesOf(0.03f, rate), rate, uint32_t(40 + i));
    }
    NoiseSource scatter(77);
    for (int i = 0; i < 14; ++i) {
        float u = scatter.Uniform();
        float at = 0.04f + 0.6f * u * std::sqrt(u);  // bunched towards the start, thinning out
        float gain = 0.6f * (1.0f - at / 0.8f) * (0.6f + 0.4f * scatter.Uniform());
        out.Layer(cracks[size_t(i) % cracks.size()], at, rate, gain, scatter.White() * 0.7f);
    }
    std::vector<float> send(out.Frames());
    for (size_t i = 0; i < send.size(); ++i) send[i] = 0.5f * (out.left[i] + out.right[i]);
    Reverb(1.6f, 1.2f, 3000.0f, rate).Process(send, out, 0.35f);
    FadeOut(out, size_t(FramesOf(0.15f, rate)));
    return out;
}

// A heavy impact: a sine dropping fast to a low thud, saturated for weight, over a short dark knock.
StereoBuffer Thump(float rate) {
    const Patch body{
        .wave = Wave::Sine,
        .pitchFrom = 3.0f,
        .pitchTime = 0.09f,
        .drive = 2.2f,
        .amp = {0.002f, 0.36f, 0.0f, 0.03f},
    };
    const Patch knock{
        .level = 0.0f,
        .noise = 1.0f,
        .filter = FilterType::LowPass,
        .cutoff = 700.0f,
        .resonance = 0.9f,
        .amp = {0.001f, 0.05f, 0.0f, 0.01f},
    };
    StereoBuffer out = Silence(0.4f, rate);
    out.Layer(RenderVoice(body, 45.0f, FramesOf(0.36f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(knock, 1.0f, FramesOf(0.05f, rate), rate, 3), 0.0f, rate, 0.5f);
    return out;
}

// The energy beam's hum, a loop of exactly kBeamSeconds. Every partial and every wobble completes a whole
// number of cycles in the loop, and the sizzle reads a noise table of the loop's length, so the sound is
// periodic by construction; two laps are rendered and the second kept, once the filters have settled.
StereoBuffer Beam(float rate) {
    constexpr float kBeamSeconds = 1.5f;
    const int64_t n = FramesOf(kBeamSeconds, rate);
    auto cycles = [&](float hz) { return std::max<int64_t>(1, std::llround(double(hz) * double(n) / rate)); };

    struct Partial {
        Wave wave;
        int64_t cycles;
        float left;
        float right;
        bool whine;  // the high partials skip the wobbling filter and pulse instead
    };
    // Two saws a cycle per loop apart beat slowly and sway between the speakers.
    const std::array<Partial, 7> hum = {{
        {Wave::Saw, cycles(110.0f), 0.5f, 0.15f, false},
        {Wave::Saw, cycles(110.0f) + 1, 0.15f, 0.5f, false},
        {Wave::Sine, cycles(55.0f), 0.35f, 0.35f, false},
        {Wave::Triangle, cycles(330.0f), 0.12f, 0.06f, false},
        {Wave::Triangle, cycles(330.0f) + 2, 0.06f, 0.12f, false},
        {Wave::Sine, cycles(1760.0f), 0.05f, 0.0f, true},
        {Wave::Sine, cycles(1760.0f) + 3, 0.0f, 0.05f, true},
    }};
    const int64_t wobble = 2;    // filter sweeps per loop
    const int64_t tremolo = 12;  // whine pulses per loop
    const int64_t flicker = 9;   // sizzle swells per loop

    std::vector<float> noise(static_cast<size_t>(n));
    NoiseSource source(0xbea3u);
    for (float& s : noise) s = source.White();

    std::array<int64_t, hum.size()> phase{};
    Biquad humL, humR, sizzleL, sizzleR;
    sizzleL.Set(FilterType::BandPass, 3200.0f, 3.0f, rate);
    sizzleR.CopyCoefficients(sizzleL);
    StereoBuffer out(static_cast<size_t>(n));
    const float inv = 1.0f / float(n);
    for (int64_t i = 0; i < 2 * n; ++i) {
        const int64_t j = i % n;
        const float t = float(j) * inv;  // position in the loop, [0, 1)
        if (j % 16 == 0) {
            float cutoff = 900.0f * std::exp2(0.7f * SineCycle(Wrap(float(wobble) * t)));
            humL.Set(FilterType::LowPass, cutoff, 2.5f, rate);
            humR.CopyCoefficients(humL);
        }
        float low[2] = {0.0f, 0.0f};
        float high[2] = {0.0f, 0.0f};
        for (size_t k = 0; k < hum.size(); ++k) {
            const Partial& p = hum[k];
            float v = Waveform(p.wave, float(phase[k]) * inv, float(p.cycles) * inv, 0.5f);
            phase[k] += p.cycles;
            if (phase[k] >= n) phase[k] -= n;
            float* side = p.whine ? high : low;
            side[0] += p.left * v;
            side[1] += p.right * v;
        }
        float pulse = 0.6f + 0.4f * SineCycle(Wrap(float(tremolo) * t));
        float swell = 0.2f + 0.15f * SineCycle(Wrap(float(flicker) * t));
        float hiss = noise[size_t(j)];
        float hissOther = noise[size_t((j + n / 2) % n)];
        float l = humL.Process(low[0]) + pulse * high[0] + swell * sizzleL.Process(hiss);
        float r = humR.Process(low[1]) + pulse * high[1] + swell * sizzleR.Process(hissOther);
        if (i >= n) {
            out.left[size_t(j)] = l;
            out.right[size_t(j)] = r;
        }
    }
    return out;
}

// A missile leaving its rail: an ignition thud, a band of noise sweeping up as it accelerates, and a
// rising rocket tone under it.
StereoBuffer Missile(float rate) {
    const Patch whoosh{
        .level = 0.0f,
        .noise = 1.0f,
        .width = 0.8f,
        .filter = FilterType::BandPass,
        .cutoff = 3000.0f,
        .resonance = 1.6f,
        .filterEnv = -3.0f,
        .filterDecay = 2.0f,
        .amp = {0.18f, 0.35f, 0.35f, 0.25f},
    };
    const Patch ignition{
        .wave = Wave::Sine,
        .pitchFrom = 2.0f,
        .pitchTime = 0.05f,
        .drive = 1.5f,
        .amp = {0.001f, 0.15f, 0.0f, 0.02f},
    };
    const Patch rocket{
        .wave = Wave::Saw,
        .level = 0.5f,
        .wave2 = Wave::Square,
        .level2 = 0.3f,
        .detune = -12.1f,
        .pitchFrom = 0.55f,
        .pitchTime = 0.5f,
        .cutoff = 700.0f,
        .amp = {0.04f, 0.7f, 0.0f, 0.05f},
    };
    StereoBuffer out = Silence(0.8f, rate);
    out.Layer(RenderVoice(whoosh, 1.0f, FramesOf(0.55f, rate), rate, 17), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(ignition, 85.0f, FramesOf(0.15f, rate), rate), 0.0f, rate, 0.7f);
    out.Layer(RenderVoice(rocket, 110.0f, FramesOf(0.7f, rate), rate), 0.02f, rate, 0.35f);
    return out;
}

// A turret burst: six rounds at about fifteen a second, each a crack of noise, a low punch and a metal
// clank, varied a little in level and side so the burst does not sound like one sample repeated.
StereoBuffer Turret(float rate) {
    const Patch crack{
        .level = 0.0f,
        .noise = 1.0f,
        .width = 0.5f,
        .filter = FilterType::HighPass,
        .cutoff = 900.0f,
        .resonance = 0.8f,
        .drive = 1.8f,
        .amp = {0.0005f, 0.045f, 0.0f, 0.005f},
    };
    const Patch punch{
        .wave = Wave::Sine,
        .pitchFrom = 2.6f,
        .pitchTime = 0.018f,
        .drive = 1.5f,
        .amp = {0.001f, 0.06f, 0.0f, 0.01f},
    };
    const Patch clank{
        .wave = Wave::Square,
        .pulseWidth = 0.3f,
        .level = 0.5f,
        .wave2 = Wave::Square,
        .level2 = 0.4f,
        .detune = 5.3f,
        .filter = FilterType::BandPass,
        .cutoff = 3000.0f,
        .resonance = 3.0f,
        .amp = {0.0005f, 0.025f, 0.0f, 0.005f},
    };

    constexpr int kRounds = 6;
    constexpr float kInterval = 0.066f;
    StereoBuffer punchSound = RenderVoice(punch, 95.0f, FramesOf(0.06f, rate), rate);
    StereoBuffer clankSound = RenderVoice(clank, 2400.0f, FramesOf(0.025f, rate), rate);
    StereoBuffer out = Silence(0.4f, rate);
    NoiseSource vary(0x7e11u);
    for (int i = 0; i < kRounds; ++i) {
        float at = kInterval * float(i);
        float gain = 0.85f + 0.15f * vary.Uniform();
        float pan = (i % 2 == 0 ? -0.15f : 0.15f);
        out.Layer(RenderVoice(crack, 1.0f, FramesOf(0.045f, rate), rate, uint32_t(60 + i)), at, rate, gain,
                  pan);
        out.Layer(punchSound, at, rate, 0.8f * gain, pan);
        out.Layer(clankSound, at + 0.002f, rate, 0.25f * gain, -pan);
    }
    return out;
}

// A chord of the music: the bass root and a four-note voicing for the pad (MIDI notes).
struct Chord {
    int bass;
    std::array<int, 4> pad;
};

// A bar of a song: its chord, and the chord it turns to halfway through, if any.
struct Bar {
    const Chord* chord;
    const Chord* turn = nullptr;
};

// The arpeggio picks from the pad's voicing an octave up and its two lowest notes two octaves up.
int ArpNote(const Chord& chord, int index) {
    return index < 4 ? chord.pad[size_t(index)] + 12 : chord.pad[size_t(index - 4)] + 24;
}

// The menu music, "SpaceTheme": 84 bpm in D minor, 24 bars. A (bars 1-8) is pad, soft bass and a slow
// plucked arpeggio over Dm9 - Bbmaj7 - Fmaj9 - Cadd9. B (9-16) moves to Gm9 - Ebmaj7 - Bbadd9 - A7sus4
// with a bell melody, a shaker joining halfway. A' (17-24) brings the first progression back with a new
// melody, a heartbeat kick and a half-time snare in the room; its Cadd9 leads back to the top.
Sequencer SpaceTheme(int sampleRate) {
    constexpr float kBpm = 84.0f;
    constexpr int kBars = 24;
    Sequencer song(sampleRate, kBpm, kBars);
    song.SetReverb(3.8f, 1.4f, 4500.0f);
    song.SetDelay(0.75f, 0.45f, 3500.0f);
    const float rate = float(sampleRate);

    const Patch pad{
        .wave = Wave::Saw,
        .wave2 = Wave::Saw,
        .level2 = 1.0f,
        .detune = 0.12f,
        .width = 0.8f,
        .cutoff = 2200.0f,
        .resonance = 0.8f,
        .filterEnv = 0.8f,
        .filterDecay = 2.5f,
        .amp = {1.2f, 1.5f, 0.8f, 1.8f},
    };
    const Patch bass{
        .wave = Wave::Triangle,
        .level = 0.7f,
        .wave2 = Wave::Sine,
        .level2 = 0.8f,
        .cutoff = 500.0f,
        .amp = {0.03f, 0.8f, 0.7f, 0.5f},
    };
    const Patch pluck{
        .wave = Wave::Triangle,
        .pulseWidth = 0.3f,
        .wave2 = Wave::Square,
        .level2 = 0.4f,
        .detune = 12.02f,
        .width = 0.3f,
        .cutoff = 2200.0f,
        .filterEnv = 2.0f,
        .filterDecay = 0.25f,
        .amp = {0.003f, 0.9f, 0.0f, 0.4f},
    };
    const Patch bell{
        .wave = Wave::Sine,
        .wave2 = Wave::Sine,
        .level2 = 0.4f,
        .detune = 0.08f,
        .width = 0.5f,
        .fmRatio = 3.0f,
        .fmIndex = 2.5f,
        .fmDecay = 0.4f,
        .amp = {0.004f, 2.2f, 0.0f, 1.2f},
    };
    const Patch wind{
        .level = 0.0f,
        .noise = 1.0f,
        .pinkNoise = true,
        .width = 1.0f,
        .filter = FilterType::BandPass,
        .cutoff = 700.0f,
        .resonance = 2.5f,
        .filterEnv = 1.5f,
        .filterDecay = 6.0f,
        .amp = {2.5f, 3.0f, 0.6f, 3.0f},
    };

    const int padPart = song.AddInstrument(pad, {.gain = 0.11f, .reverb = 0.55f});
    const int bassPart = song.AddInstrument(bass, {.gain = 0.12f, .reverb = 0.05f});
    const int pluckPart = song.AddInstrument(pluck, {.gain = 0.24f, .reverb = 0.35f, .delay = 0.5f});
    const int bellPart =
        song.AddInstrument(bell, {.gain = 0.26f, .pan = 0.1f, .reverb = 0.5f, .delay = 0.3f});
    const int windPart = song.AddInstrument(wind, {.gain = 0.35f, .reverb = 0.6f});
    const int kick = song.AddDrum(MakeKick(rate, 90.0f, 45.0f, 0.5f, 0.0f), {.gain = 0.5f, .reverb = 0.15f});
    const int snare = song.AddDrum(MakeSnare(rate, 200.0f, 0.25f), {.gain = 0.4f, .reverb = 0.9f});
    const int shaker = song.AddDrum(MakeHat(rate, 0.07f, 6000.0f, 0.0f, 3), {.gain = 0.3f, .reverb = 0.2f});

    static constexpr Chord dm9{38, {53, 57, 60, 64}}, bbMaj7{34, {53, 57, 58, 62}},
        fMaj9{41, {55, 57, 60, 64}}, cAdd9{36, {55, 60, 62, 64}}, gm9{43, {57, 58, 62, 65}},
        ebMaj7{39, {55, 58, 62, 67}}, bbAdd9{34, {53, 58, 60, 62}}, a7sus4{33, {55, 57, 62, 64}},
        a7{33, {55, 57, 61, 64}};
    const std::array<Bar, kBars> bars = {{
        {&dm9}, {&bbMaj7}, {&fMaj9},  {&cAdd9},  {&dm9}, {&bbMaj7}, {&fMaj9},  {&cAdd9},
        {&gm9}, {&ebMaj7}, {&bbAdd9}, {&a7sus4}, {&gm9}, {&ebMaj7}, {&bbAdd9}, {&a7sus4, &a7},
        {&dm9}, {&bbMaj7}, {&fMaj9},  {&cAdd9},  {&dm9}, {&bbMaj7}, {&fMaj9},  {&cAdd9},
    }};
    // Arpeggio orders for A, B and A': up and down, then tumbling, then climbing.
    constexpr std::array<std::array<int, 8>, 3> kArp = {{
        {0, 1, 2, 3, 4, 3, 2, 1},
        {4, 2, 3, 1, 2, 0, 1, 3},
        {0, 2, 1, 3, 2, 4, 3, 5},
    }};
    static constexpr PhraseNote melodyB1[] = {{0, 4, 70},  {4, 4, 74},  {8, 8, 77},  {16, 6, 79},
                                              {22, 2, 77}, {24, 8, 74}, {32, 4, 77}, {36, 4, 74},
                                              {40, 8, 72}, {48, 8, 74}, {56, 8, 76}};
    static constexpr PhraseNote melodyB2[] = {{0, 4, 70},  {4, 4, 74},  {8, 8, 81},  {16, 4, 79}, {20, 4, 82},
                                              {24, 4, 79}, {28, 4, 77}, {32, 6, 77}, {38, 2, 74}, {40, 4, 72},
                                              {44, 4, 74}, {48, 8, 76}, {56, 4, 73}, {60, 4, 76}};
    static constexpr PhraseNote melodyA1[] = {{0, 8, 81},   {8, 4, 77},  {12, 4, 76}, {16, 8, 74},
                                              {24, 8, 77},  {32, 4, 76}, {36, 4, 72}, {40, 8, 79},
                                              {48, 12, 76}, {60, 4, 74}};
    static constexpr PhraseNote melodyA2[] = {{0, 8, 81},  {8, 4, 84},  {12, 4, 81}, {16, 8, 82},
                                              {24, 4, 81}, {28, 4, 77}, {32, 8, 79}, {40, 4, 81},
                                              {44, 4, 76}, {48, 16, 74}};
    song.Phrase(bellPart, 8 * 16, melodyB1);
    song.Phrase(bellPart, 12 * 16, melodyB2);
    song.Phrase(bellPart, 16 * 16, melodyA1);
    song.Phrase(bellPart, 20 * 16, melodyA2);

    // A slow band of wind under each section, one long swell per eight bars.
    for (int section = 0; section < 3; ++section) song.Note(windPart, section * 128, 120, 60);

    for (int b = 0; b < kBars; ++b) {
        const int step = b * 16;
        const int section = b / 8;
        const Chord& chord = *bars[size_t(b)].chord;
        if (const Chord* turn = bars[size_t(b)].turn) {
            song.Chord(padPart, step, 8, chord.pad);
            song.Chord(padPart, step + 8, 8, turn->pad);
        } else {
            song.Chord(padPart, step, 16, chord.pad);
        }

        const int root = chord.bass;
        if (section == 0) {
            song.Note(bassPart, step, 12, root);
            song.Note(bassPart, step + 12, 4, root + 7, 0.8f);
        } else if (section == 1) {
            song.Note(bassPart, step, 6, root);
            song.Note(bassPart, step + 6, 6, root, 0.8f);
            song.Note(bassPart, step + 12, 4, root + 12, 0.7f);
        } else {
            song.Note(bassPart, step, 10, root);
            song.Note(bassPart, step + 10, 2, root + 12, 0.7f);
            song.Note(bassPart, step + 12, 4, root + 7, 0.8f);
        }

        for (int k = 0; k < 8; ++k) {
            const Chord& now = (k >= 4 && bars[size_t(b)].turn) ? *bars[size_t(b)].turn : chord;
            float velocity = k % 4 == 0 ? 1.0f : 0.75f;
            song.Note(pluckPart, step + 2 * k, 2, ArpNote(now, kArp[size_t(section)][size_t(k)]), velocity,
                      k % 2 == 0 ? -0.35f : 0.35f);
        }

        if (b >= 12) {
            for (int s = 0; s < 16; s += 2) {
                bool offbeat = s % 4 == 2;
                if (b < 16 && !offbeat) continue;
                song.Hit(shaker, step + s, offbeat ? 0.7f : 0.4f, s % 8 < 4 ? -0.3f : 0.3f);
            }
            song.Hit(shaker, step + 15, 0.3f, 0.3f);
        }
        if (section == 2) {
            song.Hit(kick, step, 0.8f);
            song.Hit(kick, step + 10, 0.5f);
            song.Hit(snare, step + 8, 0.9f);
        }
    }
    return song;
}

// The battle music, "GameTheme": 132 bpm in E minor, 32 bars. An intro (bars 1-4) of dark bass, hats
// and pads, the kick joining; A (5-12) with the full kit, a galloping bass and the lead over
// Em - C - D - B; B (13-20) moves to Am - C - G - D with a syncopated bass and a higher line over a soft
// arpeggio; a breakdown (21-24) drops the kick and bass for pads and arpeggio, builds with a snare roll
// and a riser; A' (25-32) returns with open hats and the lead doubled an octave down, and its B major
// turns back to the intro's E minor.
Sequencer GameTheme(int sampleRate) {
    constexpr float kBpm = 132.0f;
    constexpr int kBars = 32;
    Sequencer song(sampleRate, kBpm, kBars);
    song.SetReverb(2.0f, 1.0f, 6000.0f);
    song.SetDelay(0.75f, 0.35f, 4500.0f);
    const float rate = float(sampleRate);

    const Patch bass{
        .wave = Wave::Saw,
        .wave2 = Wave::Square,
        .level2 = 0.5f,
        .detune = -12.0f,
        .cutoff = 350.0f,
        .resonance = 1.6f,
        .filterEnv = 2.2f,
        .filterDecay = 0.14f,
        .drive = 1.2f,
        .amp = {0.002f, 0.25f, 0.6f, 0.05f},
    };
    // The intro's bass: the same instrument with its filter closed further.
    Patch darkBass = bass;
    darkBass.cutoff = 200.0f;
    darkBass.filterEnv = 1.2f;
    const Patch pad{
        .wave = Wave::Saw,
        .wave2 = Wave::Saw,
        .level2 = 1.0f,
        .detune = 0.15f,
        .width = 0.9f,
        .cutoff = 1800.0f,
        .amp = {0.25f, 1.0f, 0.7f, 0.6f},
    };
    const Patch lead{
        .wave = Wave::Saw,
        .wave2 = Wave::Square,
        .level2 = 0.6f,
        .detune = 0.1f,
        .width = 0.3f,
        .vibratoRate = 5.5f,
        .vibratoDepth = 0.18f,
        .vibratoDelay = 0.18f,
        .cutoff = 2600.0f,
        .resonance = 1.2f,
        .filterEnv = 1.3f,
        .filterDecay = 0.25f,
        .amp = {0.005f, 0.4f, 0.65f, 0.12f},
    };
    const Patch leadLow{
        .wave = Wave::Square,
        .pulseWidth = 0.35f,
        .cutoff = 1800.0f,
        .amp = {0.005f, 0.4f, 0.6f, 0.12f},
    };
    const Patch arp{
        .wave = Wave::Square,
        .pulseWidth = 0.25f,
        .cutoff = 3000.0f,
        .filterEnv = 1.5f,
        .filterDecay = 0.08f,
        .amp = {0.002f, 0.18f, 0.0f, 0.05f},
    };
    const Patch riser{
        .level = 0.0f,
        .noise = 1.0f,
        .width = 1.0f,
        .filter = FilterType::BandPass,
        .cutoff = 6000.0f,
        .resonance = 3.0f,
        .filterEnv = -3.5f,
        .filterDecay = 1.8f,
        .amp = {1.7f, 0.2f, 1.0f, 0.05f},
    };

    const int kick = song.AddDrum(MakeKick(rate, 160.0f, 50.0f, 0.3f, 0.35f), {.gain = 0.6f});
    const int snare = song.AddDrum(MakeSnare(rate, 185.0f, 0.2f), {.gain = 0.7f, .reverb = 0.18f});
    const int hat = song.AddDrum(MakeHat(rate, 0.045f, 7000.0f, 0.5f, 1), {.gain = 0.45f, .pan = 0.2f});
    const int openHat =
        song.AddDrum(MakeHat(rate, 0.28f, 6500.0f, 0.5f, 2), {.gain = 0.35f, .pan = -0.15f, .reverb = 0.05f});
    const int crash = song.AddDrum(MakeHat(rate, 1.8f, 4000.0f, 0.6f, 4), {.gain = 0.4f, .reverb = 0.25f});
    song.SetDucking(kick, 0.22f);
    const int bassPart = song.AddInstrument(bass, {.gain = 0.22f, .duck = 0.4f});
    const int darkBassPart = song.AddInstrument(darkBass, {.gain = 0.3f});
    const int padPart = song.AddInstrument(pad, {.gain = 0.07f, .reverb = 0.4f, .duck = 0.6f});
    const int leadPart = song.AddInstrument(lead, {.gain = 0.2f, .reverb = 0.2f, .delay = 0.25f});
    const int leadLowPart = song.AddInstrument(leadLow, {.gain = 0.1f, .reverb = 0.2f, .delay = 0.15f});
    const int arpPart =
        song.AddInstrument(arp, {.gain = 0.25f, .reverb = 0.25f, .delay = 0.35f, .duck = 0.3f});
    const int riserPart = song.AddInstrument(riser, {.gain = 0.5f, .reverb = 0.4f});

    static constexpr Chord em{40, {55, 59, 64, 67}}, c{36, {55, 60, 64, 67}}, d{38, {57, 62, 66, 69}},
        bMaj{35, {54, 59, 63, 66}}, am{45, {57, 60, 64, 69}}, g{43, {55, 59, 62, 67}};
    enum Section { Intro, A, B, Breakdown, Finale };
    struct SongBar {
        const Chord* chord;
        Section section;
    };
    std::array<SongBar, kBars> bars{};
    const std::array<const Chord*, 4> progressionA = {&em, &c, &d, &bMaj};
    const std::array<const Chord*, 4> progressionB = {&am, &c, &g, &d};
    for (int b = 0; b < kBars; ++b) {
        Section section = b < 4 ? Intro : b < 12 ? A : b < 20 ? B : b < 24 ? Breakdown : Finale;
        const auto& progression = section == B ? progressionB : progressionA;
        bars[size_t(b)] = {progression[size_t(b % 4)], section};
    }

    static constexpr PhraseNote leadA1[] = {{0, 3, 71},  {3, 3, 76},  {6, 2, 79},  {8, 2, 78},  {10, 2, 76},
                                            {12, 2, 74}, {14, 2, 76}, {16, 3, 72}, {19, 3, 76}, {22, 4, 79},
                                            {26, 2, 76}, {28, 2, 74}, {30, 2, 72}, {32, 3, 74}, {35, 3, 78},
                                            {38, 4, 81}, {42, 2, 79}, {44, 2, 78}, {46, 2, 74}, {48, 6, 75},
                                            {54, 2, 78}, {56, 6, 83}, {62, 2, 81}};
    static constexpr PhraseNote leadA2[] = {{0, 3, 71},  {3, 3, 76},  {6, 2, 79},  {8, 2, 78},  {10, 2, 79},
                                            {12, 4, 83}, {16, 4, 84}, {20, 2, 83}, {22, 2, 79}, {24, 4, 76},
                                            {28, 4, 79}, {32, 4, 81}, {36, 2, 79}, {38, 2, 78}, {40, 4, 74},
                                            {44, 4, 78}, {48, 4, 75}, {52, 4, 78}, {56, 8, 71}};
    static constexpr PhraseNote leadB1[] = {{0, 8, 81},  {8, 4, 79},  {12, 4, 76}, {16, 6, 79},
                                            {22, 2, 76}, {24, 8, 72}, {32, 4, 74}, {36, 4, 79},
                                            {40, 8, 83}, {48, 6, 81}, {54, 2, 78}, {56, 8, 74}};
    static constexpr PhraseNote leadB2[] = {{0, 8, 81},  {8, 4, 84},  {12, 4, 81}, {16, 6, 83}, {22, 2, 79},
                                            {24, 8, 76}, {32, 4, 74}, {36, 4, 79}, {40, 4, 83}, {44, 4, 86},
                                            {48, 4, 81}, {52, 4, 83}, {56, 4, 84}, {60, 4, 86}};
    song.Phrase(leadPart, 4 * 16, leadA1);
    song.Phrase(leadPart, 8 * 16, leadA2);
    song.Phrase(leadPart, 12 * 16, leadB1);
    song.Phrase(leadPart, 16 * 16, leadB2);
    song.Phrase(leadPart, 24 * 16, leadA1);
    song.Phrase(leadPart, 28 * 16, leadA2);
    song.Phrase(leadLowPart, 24 * 16, leadA1, -12);
    song.Phrase(leadLowPart, 28 * 16, leadA2, -12);
    song.Note(riserPart, 23 * 16, 16, 60);

    // The gallop: an eighth and two sixteenths on every beat, the octave on beats two and four.
    static constexpr PhraseNote gallop[] = {{0, 2, 0},  {2, 1, 0},   {3, 1, 0},  {4, 2, 12},
                                            {6, 1, 0},  {7, 1, 0},   {8, 2, 0},  {10, 1, 0},
                                            {11, 1, 0}, {12, 2, 12}, {14, 1, 0}, {15, 1, 0}};
    static constexpr PhraseNote syncopated[] = {{0, 3, 0}, {3, 3, 0},  {6, 2, 12},
                                                {8, 3, 0}, {11, 3, 0}, {14, 2, 12}};
    constexpr std::array<int, 16> kArpOrder = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3};
    NoiseSource feel(0x6a7eu);

    for (int b = 0; b < kBars; ++b) {
        const int step = b * 16;
        const Chord& chord = *bars[size_t(b)].chord;
        const Section section = bars[size_t(b)].section;
        const bool fullKit = section == A || section == B || section == Finale;
        const bool lastOfPhrase = b % 8 == 7;

        constexpr float kPadVelocity[] = {0.8f, 0.7f, 0.8f, 1.0f, 0.8f};
        song.Chord(padPart, step, 16, chord.pad, kPadVelocity[section]);

        if (section == Intro) {
            for (int s = 0; s < 16; s += 2) {
                song.Note(darkBassPart, step + s, 1, chord.bass, s % 4 == 0 ? 1.0f : 0.8f);
            }
        } else if (section == A || section == Finale) {
            song.Phrase(bassPart, step, gallop, chord.bass);
        } else if (section == B) {
            song.Phrase(bassPart, step, syncopated, chord.bass);
        }

        if (section == B || section == Breakdown) {
            float velocity = section == B ? 0.5f : 1.0f;
            for (int s = 0; s < 16; ++s) {
                song.Note(arpPart, step + s, 1, ArpNote(chord, kArpOrder[size_t(s)]),
                          velocity * (s % 4 == 0 ? 1.0f : 0.7f), s % 2 == 0 ? -0.3f : 0.3f);
            }
        }

        // Drums.
        if (fullKit || (section == Intro && b >= 2)) {
            for (int s = 0; s < 16; s += 4) song.Hit(kick, step + s);
        }
        if (fullKit) {
            song.Hit(snare, step + 4);
            song.Hit(snare, step + 12);
            for (int s = 0; s < 16; ++s) {
                bool open = s % 4 == 2 && (section == Finale || (section == B && s == 14));
                if (open) {
                    song.Hit(openHat, step + s, 0.9f);
                    continue;
                }
                float accent = s % 4 == 2 ? 0.9f : s % 2 == 0 ? 0.6f : 0.35f;
                song.Hit(hat, step + s, accent * (0.9f + 0.2f * feel.Uniform()));
            }
        } else if (section == Intro || b == 22) {
            for (int s = 0; s < 16; s += 2) song.Hit(hat, step + s, s % 4 == 2 ? 0.8f : 0.5f);
        }
        if (section == Intro && b == 3) {
            for (int s = 12; s < 16; ++s) song.Hit(snare, step + s, 0.4f + 0.15f * float(s - 12));
        }
        if (fullKit && lastOfPhrase) {
            for (int s = 13; s < 16; ++s) song.Hit(snare, step + s, 0.5f + 0.15f * float(s - 13));
        }
        if (b == kBars - 1) {
            for (int s : {8, 10, 13, 14, 15}) song.Hit(snare, step + s, 0.6f + 0.02f * float(s));
        }
        if (b == 23) {
            for (int s = 0; s < 16; ++s) song.Hit(snare, step + s, 0.15f + 0.85f * float(s) / 15.0f);
        }
        if (b == 4 || b == 12 || b == 20 || b == 24) song.Hit(crash, step);
    }
    return song;
}

// A tile picked: a short, high sine tick with a glint of FM, quieter and quicker than a button.
StereoBuffer Select(float rate) {
    const Patch p{
        .wave = Wave::Sine,
        .wave2 = Wave::Sine,
        .level2 = 0.2f,
        .detune = 19.0f,
        .fmRatio = 3.0f,
        .fmIndex = 1.2f,
        .fmDecay = 0.02f,
        .pitchFrom = 0.9f,
        .pitchTime = 0.01f,
        .amp = {0.001f, 0.05f, 0.0f, 0.01f},
    };
    StereoBuffer out = Silence(0.07f, rate);
    out.Layer(RenderVoice(p, MidiToHz(88.0f), FramesOf(0.05f, rate), rate), 0.0f, rate, 1.0f);
    return out;
}

// Two tiles trading places: a soft triangle sliding up a fifth over a swish of band-passed noise.
StereoBuffer Swap(float rate) {
    const Patch slide{
        .wave = Wave::Triangle,
        .wave2 = Wave::Sine,
        .level2 = 0.4f,
        .detune = 12.0f,
        .width = 0.3f,
        .pitchFrom = 0.67f,
        .pitchTime = 0.09f,
        .amp = {0.004f, 0.1f, 0.0f, 0.02f},
    };
    const Patch swish{
        .level = 0.0f,
        .noise = 1.0f,
        .width = 0.6f,
        .filter = FilterType::BandPass,
        .cutoff = 2500.0f,
        .resonance = 1.5f,
        .filterEnv = -1.0f,
        .filterDecay = 0.1f,
        .amp = {0.02f, 0.08f, 0.0f, 0.02f},
    };
    StereoBuffer out = Silence(0.14f, rate);
    out.Layer(RenderVoice(slide, MidiToHz(69.0f), FramesOf(0.1f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(swish, 1.0f, FramesOf(0.08f, rate), rate, 13), 0.0f, rate, 0.3f);
    return out;
}

// A swap that makes no line and slides back: a muffled triangle bending down a fourth, then a low bump.
StereoBuffer NoMatch(float rate) {
    const Patch bend{
        .wave = Wave::Triangle,
        .wave2 = Wave::Square,
        .level2 = 0.25f,
        .pitchFrom = 1.33f,
        .pitchTime = 0.1f,
        .cutoff = 1200.0f,
        .amp = {0.004f, 0.12f, 0.0f, 0.03f},
    };
    StereoBuffer out = Silence(0.2f, rate);
    out.Layer(RenderVoice(bend, MidiToHz(62.0f), FramesOf(0.11f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(bend, MidiToHz(55.0f), FramesOf(0.05f, rate), rate), 0.12f, rate, 0.6f);
    return out;
}

// A line cleared, step `step` (0 the first) of a cascade: an FM chime with a fifth above, a semitone
// higher for each step, so a long chain climbs.
StereoBuffer Cascade(float rate, int step) {
    const Patch bell{
        .wave = Wave::Sine,
        .wave2 = Wave::Sine,
        .level2 = 0.3f,
        .detune = 7.0f,
        .fmRatio = 2.0f,
        .fmIndex = 2.0f,
        .fmDecay = 0.08f,
        .amp = {0.002f, 0.2f, 0.0f, 0.04f},
    };
    StereoBuffer out = Silence(0.26f, rate);
    const float note = 76.0f + float(step);  // E5 and up
    out.Layer(RenderVoice(bell, MidiToHz(note), FramesOf(0.2f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(bell, MidiToHz(note + 12.0f), FramesOf(0.12f, rate), rate), 0.03f, rate, 0.3f,
              0.3f);
    return out;
}

// A coin: two quick bright pulses, the second a fourth up.
StereoBuffer Coin(float rate) {
    const Patch p{
        .wave = Wave::Square,
        .pulseWidth = 0.25f,
        .level = 0.6f,
        .wave2 = Wave::Sine,
        .level2 = 0.5f,
        .cutoff = 5000.0f,
        .amp = {0.001f, 0.1f, 0.3f, 0.04f},
    };
    StereoBuffer out = Silence(0.2f, rate);
    out.Layer(RenderVoice(p, MidiToHz(83.0f), FramesOf(0.045f, rate), rate), 0.0f, rate, 0.8f);
    out.Layer(RenderVoice(p, MidiToHz(88.0f), FramesOf(0.1f, rate), rate), 0.05f, rate, 1.0f);
    return out;
}

// A repair: a warm rising sweep with a gentle vibrato, an octave of sine under a triangle.
StereoBuffer Repair(float rate) {
    const Patch p{
        .wave = Wave::Triangle,
        .wave2 = Wave::Sine,
        .level2 = 0.6f,
        .detune = -12.0f,
        .width = 0.4f,
        .pitchFrom = 0.5f,
        .pitchTime = 0.18f,
        .vibratoRate = 9.0f,
        .vibratoDepth = 0.3f,
        .cutoff = 3000.0f,
        .amp = {0.02f, 0.25f, 0.5f, 0.06f},
    };
    StereoBuffer out = Silence(0.32f, rate);
    out.Layer(RenderVoice(p, MidiToHz(79.0f), FramesOf(0.24f, rate), rate), 0.0f, rate, 1.0f);
    return out;
}

// A weapon slot taking a charge: a short saw whose resonant filter opens upward, an electric "zip".
StereoBuffer SlotCharge(float rate) {
    const Patch p{
        .wave = Wave::Saw,
        .level = 0.7f,
        .wave2 = Wave::Saw,
        .level2 = 0.5f,
        .detune = 0.15f,
        .width = 0.3f,
        .pitchFrom = 0.8f,
        .pitchTime = 0.06f,
        .cutoff = 3500.0f,
        .resonance = 3.0f,
        .filterEnv = -2.0f,
        .filterDecay = 0.08f,
        .amp = {0.002f, 0.07f, 0.0f, 0.02f},
    };
    StereoBuffer out = Silence(0.1f, rate);
    out.Layer(RenderVoice(p, MidiToHz(64.0f), FramesOf(0.07f, rate), rate), 0.0f, rate, 1.0f);
    return out;
}

// A slot's weapon fully charged: a fast rising power chord of chimes, G major up to the octave.
StereoBuffer SlotReady(float rate) {
    const Patch bell{
        .wave = Wave::Sine,
        .wave2 = Wave::Saw,
        .level2 = 0.15f,
        .detune = 12.0f,
        .fmRatio = 2.0f,
        .fmIndex = 2.5f,
        .fmDecay = 0.1f,
        .cutoff = 6000.0f,
        .amp = {0.002f, 0.22f, 0.0f, 0.05f},
    };
    constexpr std::array<float, 3> kNotes = {67.0f, 74.0f, 79.0f};  // G4 D5 G5
    constexpr std::array<float, 3> kPans = {-0.3f, 0.0f, 0.3f};
    StereoBuffer out = Silence(0.36f, rate);
    for (size_t i = 0; i < kNotes.size(); ++i) {
        out.Layer(RenderVoice(bell, MidiToHz(kNotes[i]), FramesOf(0.22f, rate), rate), 0.04f * float(i), rate,
                  1.0f, kPans[i]);
    }
    return out;
}

// A purchase: a bright, short chime, a major sixth leaping up over a ring of the octave.
StereoBuffer Purchase(float rate) {
    const Patch bell{
        .wave = Wave::Sine,
        .wave2 = Wave::Sine,
        .level2 = 0.3f,
        .detune = 24.2f,
        .fmRatio = 3.0f,
        .fmIndex = 2.5f,
        .fmDecay = 0.12f,
        .amp = {0.002f, 0.25f, 0.0f, 0.05f},
    };
    StereoBuffer out = Silence(0.34f, rate);
    out.Layer(RenderVoice(bell, MidiToHz(84.0f), FramesOf(0.2f, rate), rate), 0.0f, rate, 0.8f, -0.2f);
    out.Layer(RenderVoice(bell, MidiToHz(93.0f), FramesOf(0.26f, rate), rate), 0.06f, rate, 1.0f, 0.2f);
    return out;
}

// BUY without the money: a short low "no", two dull square tones falling a fourth.
StereoBuffer NoMoney(float rate) {
    const Patch p{
        .wave = Wave::Square,
        .level = 0.6f,
        .wave2 = Wave::Saw,
        .level2 = 0.4f,
        .detune = -0.15f,
        .cutoff = 700.0f,
        .resonance = 0.9f,
        .drive = 0.6f,
        .amp = {0.004f, 0.09f, 0.6f, 0.03f},
    };
    StereoBuffer out = Silence(0.24f, rate);
    out.Layer(RenderVoice(p, MidiToHz(45.0f), FramesOf(0.07f, rate), rate), 0.0f, rate, 1.0f);
    out.Layer(RenderVoice(p, MidiToHz(40.0f), FramesOf(0.1f, rate), rate), 0.09f, rate, 1.0f);
    return out;
}

// Every one-shot effect: where it goes, its clip's name, what makes it and the peak it is brought to. The
// sounds of buttons, texts and rewards sit below the battle's.
struct Effect {
    std::shared_ptr<engine::AudioClip> GameSounds::*clip;
    const char* name;
    StereoBuffer (*make)(float rate);
    float peak;
};

constexpr Effect kEffects[] = {
    {&GameSounds::laser, "LASER", Laser, kEffectPeak},
    {&GameSounds::enemyLaser, "ENEMY_LASER", EnemyLaser, kEffectPeak},
    {&GameSounds::button, "BUTTON", Button, 0.6f},
    {&GameSounds::lockedButton, "LOCKED_BUTTON", LockedButton, 0.42f},
    {&GameSounds::writer, "WRITER", Writer, 0.5f},
    {&GameSounds::sfx, "SFX", Sfx, 0.7f},
    {&GameSounds::explosion, "EXPLOSION", Explosion, kEffectPeak},
    {&GameSounds::thump, "THUMP", Thump, kEffectPeak},
    {&GameSounds::missile, "MISSILE", Missile, kEffectPeak},
    {&GameSounds::turret, "TURRET", Turret, kEffectPeak},
    {&GameSounds::select, "SELECT", Select, 0.4f},
    {&GameSounds::swap, "SWAP", Swap, 0.45f},
    {&GameSounds::noMatch, "NO_MATCH", NoMatch, 0.45f},
    {&GameSounds::coin, "COIN", Coin, 0.4f},
    {&GameSounds::repair, "REPAIR", Repair, 0.5f},
    {&GameSounds::slotCharge, "SLOT_CHARGE", SlotCharge, 0.4f},
    {&GameSounds::slotReady, "SLOT_READY", SlotReady, 0.6f},
    {&GameSounds::purchase, "PURCHASE", Purchase, 0.6f},
    {&GameSounds::noMoney, "NO_MONEY", NoMoney, 0.42f},
};

// The cascade's chimes sit just under the special tile's sparkle.
constexpr float kCascadePeak = 0.55f;

}  // namespace

GameSounds MakeSoundEffects(int sampleRate) {
    const float rate = float(sampleRate);
    GameSounds sounds;
    for (const Effect& effect : kEffects) {
        sounds.*effect.clip = FinishEffect(effect.name, effect.make(rate), sampleRate, effect.peak);
    }
    for (int step = 0; step < kCascadeSteps; ++step) {
        sounds.cascade.push_back(FinishEffect("CASCADE_" + std::to_string(step + 1), Cascade(rate, step),
                                              sampleRate, kCascadePeak));
    }

    StereoBuffer beam = Beam(rate);
    RemoveDc(beam, rate, true);
    Normalize(beam, 0.7f);
    SettleLoopPoint(beam, beam.Frames(), kLoopFadeFrames);
    sounds.beam = ToClip("BEAM", beam, sampleRate);
    return sounds;
}

std::shared_ptr<engine::AudioClip> MakeSpaceTheme(int sampleRate) {
    return FinishMusic("SpaceTheme", SpaceTheme(sampleRate), sampleRate, kMenuMusicPeak);
}

std::shared_ptr<engine::AudioClip> MakeGameTheme(int sampleRate) {
    return FinishMusic("GameTheme", GameTheme(sampleRate), sampleRate, kBattleMusicPeak);
}

GameSounds MakeGameSounds(int sampleRate) {
    GameSounds sounds;
    if constexpr (engine::kHasThreads) {
        // The two songs take most of the time: each renders on its own worker while the effects are made
        // here.
        auto space = std::async(std::launch::async, [sampleRate] { return MakeSpaceTheme(sampleRate); });
        auto battle = std::async(std::launch::async, [sampleRate] { return MakeGameTheme(sampleRate); });
        sounds = MakeSoundEffects(sampleRate);
        sounds.spaceTheme = space.get();
        sounds.gameTheme = battle.get();
    } else {
        sounds = MakeSoundEffects(sampleRate);
        sounds.spaceTheme = MakeSpaceTheme(sampleRate);
        sounds.gameTheme = MakeGameTheme(sampleRate);
    }
    return sounds;
}

}  // namespace content
