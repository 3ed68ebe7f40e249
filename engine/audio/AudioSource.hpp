#pragma once

#include <memory>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Engine;

// Something that plays clips: its own `clip` with Play and Stop, and any number of overlapping one-shots
// with PlayOneShot. Everything it plays follows its `volume` while it sounds, one-shots included, and
// Stop cuts them all. Disabling or destroying it (or its object) stops its sounds; becoming enabled again
// plays its clip again when playOnAwake is set. It plays through the engine's audio backend; when none is
// installed it installs the null one, so headless runs and tests need nothing.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // 0..1; read by the backend at the end of every frame and whenever a sound starts.
    float volume = 1.0f;
    // Whether Play repeats `clip` until stopped (one-shots never repeat).
    bool loop = false;
    // Plays `clip` whenever the source becomes enabled on an active object.
    bool playOnAwake = false;

    AudioSource();
    AudioSource(const AudioSource& other);

    // Starts `clip` from the beginning, replacing it if it was playing, and resumes a paused source.
    // Refused (with a warning) on a disabled source; nothing without a clip.
    void Play();
    // Cuts `clip` and every one-shot of this source.
    void Stop();
    // Holds everything this source plays where it stands; UnPause resumes it.
    void Pause();
    void UnPause();
    // Plays `oneShot` once at volume × volumeScale, overlapping whatever else this source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Whether `clip` or a one-shot of this source is sounding (not while paused).
    bool isPlaying() const;

    // Which voices the backend counts as this source's.
    AudioSourceId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    // Music and the pause screen's clicks go on while the game is paused.
    bool RunsWhilePaused() const override { return true; }

private:
    // Hands the current volume to the backend when it changed since it last heard it.
    void SyncVolume(AudioBackend& backend);
    void StartSound(AudioBackend& backend, std::shared_ptr<AudioClip> sound, float scale, bool oneShot);

    AudioSourceId id_;
    float heardVolume_ = -1.0f;  // the volume the backend last heard; -1 before the first sound
    bool paused_ = false;
};

// The engine's audio backend, installing the null one first when there is none.
AudioBackend& EnsureAudio(Engine& engine);

}  // namespace engine
