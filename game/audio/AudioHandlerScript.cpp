#include "game/audio/AudioHandlerScript.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

namespace {

// Volume scales of the one-shots.
constexpr float kButtonScale = 0.9f;
constexpr float kBeamScale = 0.4f;
constexpr float kMissileScale = 0.4f;
constexpr float kTurretScale = 0.4f;
constexpr float kThumpScale = 0.9f;
constexpr float kWriterScale = 0.09f;
constexpr float kSfxScale = 1.0f;
constexpr float kExplosionScale = 1.0f;
constexpr float kLaserScale = 0.3f;
constexpr float kEnemyLaserScale = 0.2f;

// A button channel outlives its press by this long.
constexpr float kButtonSourceSeconds = 1.0f;

// The beam channel moves by one step a frame, up to its firing volume, and is cut when nearly silent.
constexpr float kBeamFadeStep = 0.1f;
constexpr float kBeamFiringVolume = 0.9f;
constexpr float kBeamCutVolume = 0.05f;

// The battle music moves by one step a frame and lands on its target once this close.
constexpr float kGameThemeStep = 0.01f;
constexpr float kGameThemeSnap = 0.02f;

// The audio source of a named scene object. The handler cannot make up for a missing one, so it says so
// once and skips that channel's sounds from then on.
Ref<AudioSource> SceneSource(const char* objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
    if (!source)
        engine::LogError("AudioHandler found no \"{}\" with an audio source; its sounds are skipped",
                         objectName);
    return source;
}

// A clip may still be missing: it arrives once synthesised, and never in a run without sound.
void PlayOn(const Ref<AudioSource>& channel, const std::shared_ptr<AudioClip>& clip, float scale) {
    if (channel && clip) channel->PlayOneShot(clip, scale);
}

}  // namespace

void AudioHandlerScript::Start() {
    mainTheme = SceneSource("SpaceTheme");
    gameTheme = SceneSource("GameTheme");
    sfx = SceneSource("Sfx");
    beam = gameObject()->AddComponent<AudioSource>();
    thump = gameObject()->AddComponent<AudioSource>();
    missile = gameObject()->AddComponent<AudioSource>();
    turret = gameObject()->AddComponent<AudioSource>();
}

void AudioHandlerScript::Update() {
    fadeBeam();
    fadeGameTheme();
    fadeMainTheme();
}

void AudioHandlerScript::fadeBeam() {
    if (!beam) return;
    if (playingBeam) {
        if (beam->volume < kBeamFiringVolume) beam->volume += kBeamFadeStep;
    } else if (beam->volume > 0.0f) {
        beam->volume -= kBeamFadeStep;
        if (beam->volume < kBeamCutVolume) {
            beam->volume = 0.0f;
            beam->Stop();
        }
    }
}

void AudioHandlerScript::fadeGameTheme() {
    if (gameThemeVolume == gameThemeTargetVolume) return;
    float v = gameThemeVolume;
    const float t = gameThemeTargetVolume;
    if (t > v) {
        v += kGameThemeStep;
        if (t < v) v -= kGameThemeStep;  // the snap below lands it
    } else if (t < v) {
        v -= kGameThemeStep;
    }
    gameThemeVolume = v;
    if (std::abs(v - t) < kGameThemeSnap) {
        gameThemeVolume = t;
        if (t == 0.0f && gameTheme) gameTheme->Stop();
    }
    if (gameTheme) gameTheme->volume = gameThemeVolume;
}

void AudioHandlerScript::fadeMainTheme() {
    if (fadeSpeed == 0.0f || !mainTheme) return;
    float v = mainTheme->volume + fadeSpeed;
    if (v < 0.0f) {
        v = 0.0f;
        fadeSpeed = 0.0f;
    } else if (v > 1.0f) {
        v = 1.0f;
        fadeSpeed = 0.0f;
    }
    mainTheme->volume = v;
}

void AudioHandlerScript::playClick() { playButton(BUTTON); }

void AudioHandlerScript::playLocked() { playButton(LOCKED_BUTTON); }

void AudioHandlerScript::playButton(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    // A channel per press, so a quick second press neither cuts the first sound nor loses its channel.
    auto* channel = gameObject()->AddComponent<AudioSource>();
    button = channel;
    channel->PlayOneShot(clip, kButtonScale);
    StartRoutine(deleteButtonSource(channel));
}

engine::Routine AudioHandlerScript::deleteButtonSource(Ref<AudioSource> source) {
    co_await engine::WaitSeconds{kButtonSourceSeconds};
    engine::Object::Destroy(source.get());
}

void AudioHandlerScript::playBeam() {
    PlayOn(beam, BEAM, kBeamScale);
    playingBeam = true;
}

void AudioHandlerScript::stopBeam() { playingBeam = false; }

void AudioHandlerScript::playMissile() { PlayOn(missile, MISSILE, kMissileScale); }

void AudioHandlerScript::playTurret() { PlayOn(turret, TURRET, kTurretScale); }

void AudioHandlerScript::playThump() { PlayOn(thump, THUMP, kThumpScale); }

void AudioHandlerScript::playWriter() { PlayOn(sfx, WRITER, kWriterScale); }

void AudioHandlerScript::playSfx() { PlayOn(sfx, SFX, kSfxScale); }

void AudioHandlerScript::playExplosion() { PlayOn(sfx, EXPLOSION, kExplosionScale); }

void AudioHandlerScript::playLaser() { PlayOn(sfx, LASER, kLaserScale); }

void AudioHandlerScript::playEnemyLaser() { PlayOn(sfx, ENEMY_LASER, kEnemyLaserScale); }

void AudioHandlerScript::setFade(float speed) { fadeSpeed = speed; }

void AudioHandlerScript::playGameTheme() {
    gameThemeTargetVolume = 1.0f;
    if (!gameTheme) return;
    // Whatever volume the scene gave the source, the music restarts at the volume the fade stands at.
    gameTheme->volume = gameThemeVolume;
    gameTheme->Play();
}

void AudioHandlerScript::stopGameTheme() { gameThemeTargetVolume = 0.0f; }

}  // namespace game
