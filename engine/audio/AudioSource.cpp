/*
 * Turns a component's play, stop, pause and volume requests into calls on the engine's audio
 * backend, keyed by the source's id. Play and PlayOneShot install the null backend if needed and
 * meet in StartSound, which sends the volume before the voice. Stopping, pausing and asking use
 * only a backend that already exists. LateUpdate passes on volume changes made during the frame,
 * then triggers the backend's per-frame upkeep.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <atomic>

#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

AudioSourceId NextSourceId() {
    // Ids start at 1, so 0 can mean "no source" in a backend's own tables.
    static std::atomic<AudioSourceId> next{1};
    return next++;
}

// The backend already holding this engine's voices; never installs one (stopping or asking needs none).
AudioBackend* InstalledAudio() { return Engine::HasCurrent() ? Engine::Current().audio() : nullptr; }

}  // namespace

AudioBackend& EnsureAudio(Engine& engine) {
    if (!engine.audio()) {
        // The clock keeps a plain pointer, so the engine must outlive the backend installed here.
        Engine* clock = &engine;
        engine.SetAudio(std::make_unique<NullAudio>([clock] { return clock->time(); }));
    }
    return *engine.audio();
}

AudioSource::AudioSource() : id_(NextSourceId()) {}

// The heard volume and the pause flag are not copied: a clone starts unpaused, with no volume sent
// yet.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      id_(NextSourceId()) {}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarning("Cannot play a disabled audio source on \"{}\"", name());
        return;
    }
    if (!clip) return;
    AudioBackend& backend = EnsureAudio(Engine::Current());
    // Lifting the pause also resumes held one-shots; left set, the flag would keep isPlaying
    // false.
    if (paused_) {
        paused_ = false;
        backend.SetPaused(id_, false);
    }
    StartSound(backend, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning("PlayOneShot on \"{}\" was given no clip", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        LogWarning("Cannot play a disabled audio source on \"{}\"", name());
        return;
    }
    StartSound(EnsureAudio(Engine::Current()), std::move(oneShot), volumeScale, true);
}

void AudioSource::StartSound(AudioBackend& backend, std::shared_ptr<AudioClip> sound, float scale,
                             bool oneShot) {
    // Voices already sounding take the new volume together with the new one.
    SyncVolume(backend);
    VoiceStart voice;
    voice.source = id_;
    voice.sourceName = name();
    voice.clip = std::move(sound);
    voice.sourceVolume = heardVolume_;
    // Negative scales become 0, while scales above 1 pass through.
    voice.scale = std::max(scale, 0.0f);
    voice.loop = loop && !oneShot;
    voice.oneShot = oneShot;
    backend.StartVoice(voice);
}

void AudioSource::Stop() {
    // Cleared even without a backend, since PlayOneShot does not lift a pause and isPlaying would
    // stay false.
    paused_ = false;
    if (AudioBackend* backend = InstalledAudio()) backend->StopVoices(id_);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (AudioBackend* backend = InstalledAudio()) backend->SetPaused(id_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioBackend* backend = InstalledAudio()) backend->SetPaused(id_, false);
}

bool AudioSource::isPlaying() const {
    AudioBackend* backend = InstalledAudio();
    return backend && !paused_ && backend->IsPlaying(id_);
}

void AudioSource::SyncVolume(AudioBackend& backend) {
    // A volume of 1.5 is heard as 1. The initial -1 lies outside the clamped range, so the first
    // sync gets through.
    float heard = std::clamp(volume, 0.0f, 1.0f);
    if (heard == heardVolume_) return;
    heardVolume_ = heard;
    backend.SetSourceVolume(id_, heard);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    AudioBackend* backend = InstalledAudio();
    if (!backend) return;
    // Volume changes made during the frame reach every voice before the mixer plays the next one.
    if (heardVolume_ >= 0.0f) SyncVolume(*backend);
    const Engine& engine = Engine::Current();
    backend->UpdateOnce(engine.frameCount(), engine.time());
}

}  // namespace engine
