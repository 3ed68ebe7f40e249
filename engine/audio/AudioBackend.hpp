#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// Names the AudioSource a voice belongs to. Every source draws its own id when it is made (a clone draws
// a new one), so a backend never mixes up the voices of two sources.
using AudioSourceId = uint64_t;

// One sound an AudioSource asks to start.
struct VoiceStart {
    AudioSourceId source = 0;
    // Name of the source's object, for log lines and the null backend's record.
    std::string sourceName;
    std::shared_ptr<AudioClip> clip;
    // The source's volume (0..1) at the moment of the call; every voice of the source follows it.
    float sourceVolume = 1.0f;
    // A one-shot's volume scale; 1 for the source's own clip.
    float scale = 1.0f;
    bool loop = false;
    // False for the source's own clip, which replaces the one it was playing; one-shots add voices.
    bool oneShot = false;
};

// Plays the engine's sound. A voice is one clip sounding on behalf of one AudioSource; its loudness is
// the source's volume times the voice's scale times the master volume, and changes whenever the source's
// volume does. The SDL2_mixer backend drives the speakers; the null backend records what would have
// played, for tests and headless runs. AudioSources are the only callers; they also drive Update, once
// per frame.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice (see VoiceStart).
    virtual void StartVoice(const VoiceStart& voice) = 0;
    // Cuts every voice of the source, its own clip and its one-shots.
    virtual void StopVoices(AudioSourceId source) = 0;
    // The source's volume changed: every voice of it, one-shots included, follows.
    virtual void SetSourceVolume(AudioSourceId source, float volume) = 0;
    // Holds or resumes every voice of the source where it stands.
    virtual void SetPaused(AudioSourceId source, bool paused) = 0;
    // Whether some voice of the source is sounding (a paused one is not).
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    // Per-frame bookkeeping: forgets voices that have ended. `time` is the game time.
    virtual void Update(double time) = 0;

    // The volume every voice is multiplied by, 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // Silences everything without forgetting the master volume.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // The master volume, or 0 when muted.
    float masterGain() const { return muted_ ? 0.0f : masterVolume_; }

    // Runs Update the first time it is called in a frame; every AudioSource calls it from LateUpdate.
    void UpdateOnce(int64_t frame, double time);

protected:
    // The master volume or the mute changed; apply masterGain() to every voice.
    virtual void MasterChanged() = 0;

private:
    float masterVolume_ = 1.0f;
    bool muted_ = false;
    int64_t updatedFrame_ = -1;
};

}  // namespace engine
