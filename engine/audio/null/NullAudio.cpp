/*
 * Simulates playback as a list of voices with timestamps instead of producing sound. Starting,
 * stopping and pausing only write times and volumes into the records. Whether a voice is live is
 * worked out from those times and the clock at each query, so nothing has to run when a clip ends.
 * Update merely trims the list.
 */
#include "engine/audio/null/NullAudio.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// Game time is a sum of frame times; a clip that ends "at" a frame's time has ended in that frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

NullAudio::NullAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

double NullAudio::now() const {
    if (clock_) return clock_();
    return Engine::HasCurrent() ? Engine::Current().time() : 0.0;
}

void NullAudio::StartVoice(const VoiceStart& start) {
    if (!start.clip) return;
    double t = now();
    if (!start.oneShot) {
        for (Voice& v : voices_) {
            if (v.sourceId == start.source && !v.oneShot && !v.stoppedAt) v.stoppedAt = t;
        }
    }
    // Runs after the replaced clip is marked stopped, so that voice keeps the volume it ended with
    // while the source's live voices take the new one.
    SetSourceVolume(start.source, start.sourceVolume);
    Voice v;
    v.sourceId = start.source;
    v.source = start.sourceName;
    v.clip = start.clip->name;
    v.clipLength = start.clip->length();
    v.scale = start.scale;
    v.sourceVolume = start.sourceVolume;
    v.startLoudness = start.sourceVolume * start.scale * masterGain();
    v.loop = start.loop;
    v.oneShot = start.oneShot;
    v.startedAt = t;
    voices_.push_back(std::move(v));
}

void NullAudio::StopVoices(AudioSourceId source) {
    double t = now();
    for (Voice& v : voices_) {
        if (v.sourceId == source && IsLive(v)) v.stoppedAt = t;
    }
}

void NullAudio::SetSourceVolume(AudioSourceId source, float volume) {
    for (Voice& v : voices_) {
        if (v.sourceId == source && IsLive(v)) v.sourceVolume = volume;
    }
}

void NullAudio::SetPaused(AudioSourceId source, bool paused) {
    double t = now();
    for (Voice& v : voices_) {
        if (v.sourceId != source || !IsLive(v)) continue;
        if (paused && !v.pausedAt) {
            v.pausedAt = t;
        } else if (!paused && v.pausedAt) {
            // Finished pauses add up here; one still running is handled in IsLive by freezing the
            // clock at pausedAt.
            v.pausedFor += t - *v.pausedAt;
            v.pausedAt.reset();
        }
    }
}

bool NullAudio::IsPlaying(AudioSourceId source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.sourceId == source && IsSounding(v); });
}

bool NullAudio::IsLive(const Voice& v) const {
    if (v.stoppedAt) return false;
    // Started at 10, paused at 12 and resumed at 15, a voice has played 16 - 10 - 3 = 3 seconds at
    // time 16.
    double played = (v.pausedAt ? *v.pausedAt : now()) - v.startedAt - v.pausedFor;
    return v.loop || played < v.clipLength - kTimeSlack;
}

bool NullAudio::IsSounding(const Voice& v) const { return !v.pausedAt && IsLive(v); }

float NullAudio::Loudness(const Voice& v) const {
    return IsSounding(v) ? v.sourceVolume * v.scale * masterGain() : 0.0f;
}

void NullAudio::Update(double) {
    if (voices_.size() <= kKeptVoices) return;
    // With 4100 voices the excess is 4, so the four oldest ended ones go. Live voices stay even if
    // that leaves the list above the limit. Pointers from Last, LastOn or Sounding do not survive
    // the trim.
    size_t excess = voices_.size() - kKeptVoices;
    std::deque<Voice> kept;
    for (Voice& v : voices_) {
        if (excess > 0 && !IsLive(v)) {
            --excess;
        } else {
            kept.push_back(std::move(v));
        }
    }
    voices_ = std::move(kept);
}

const NullAudio::Voice* NullAudio::Last() const { return voices_.empty() ? nullptr : &voices_.back(); }

const NullAudio::Voice* NullAudio::LastOn(AudioSourceId source) const {
    for (auto it = voices_.rbegin(); it != voices_.rend(); ++it) {
        if (it->sourceId == source) return &*it;
    }
    return nullptr;
}

std::vector<const NullAudio::Voice*> NullAudio::Sounding() const {
    std::vector<const Voice*> sounding;
    for (const Voice& v : voices_) {
        if (IsSounding(v)) sounding.push_back(&v);
    }
    return sounding;
}

int NullAudio::PlayCount(std::string_view clipName) const {
    // Counts the voices still on record, so trimmed ones no longer add to the total.
    return int(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clipName; }));
}

}  // namespace engine
