#include "game/audio/AudioHandlerScript.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include "game/FrameScale.hpp"
#include "game/Names.hpp"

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
// A line sets off several board sounds at once (its chime, a coin, a charge) over the battle music: at half
// scale they stack without pushing the mix into the limiter more often than the battle's own sounds do.
constexpr float kBoardScale = 0.5f;
constexpr float kShopScale = 0.9f;

// A button channel outlives its press by this long.
constexpr float kButtonSourceSeconds = 1.0f;

// The beam channel moves by one step a frame at 60 Hz (scaled to the frame's length), up to its firing
// volume, and is cut when nearly silent.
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
void PlayOn(bool soundOn, const Ref<AudioSource>& channel, const std::shared_ptr<AudioClip>& clip,
            float scale) {
    if (soundOn && channel && clip) channel->PlayOneShot(clip, scale);
}

}  // namespace

void AudioHandlerScript::Start() {
    mainTheme = SceneSource(names::kSpaceTheme);
    gameTheme = SceneSource(names::kGameTheme);
    sfx = SceneSource(names::kSfx);
    beam = gameObject()->AddComponent<AudioSource>();
    thump = gameObject()->AddComponent<AudioSource>();
    missile = gameObject()->AddComponent<AudioSource>();
    turret = gameObject()->AddComponent<AudioSource>();
    musicOn = StoredSetting(kMusicSetting);
    soundOn = StoredSetting(kSoundSetting);
    if (mainTheme) mainThemeVolume = mainTheme->volume;
    if (!musicOn) applyMusic();
}

bool AudioHandlerScript::StoredSetting(const char* key) { return engine::PlayerPrefs::GetInt(key, 1) != 0; }

void AudioHandlerScript::StoreSetting(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void AudioHandlerScript::SetMusicOn(bool on) {
    StoreSetting(kMusicSetting, on);
    if (on == musicOn) return;
    // The menu music's fade goes on in mainThemeVolume while its source is silent.
    if (!on && mainTheme) mainThemeVolume = mainTheme->volume;
    musicOn = on;
    applyMusic();
}

void AudioHandlerScript::SetSoundOn(bool on) {
    StoreSetting(kSoundSetting, on);
    soundOn = on;
    if (on) return;
    // What is sounding stops with the switch, not when it would have ended.
    for (const Ref<AudioSource>& channel : {sfx, beam, thump, missile, turret, button}) {
        if (channel) channel->Stop();
    }
}

void AudioHandlerScript::applyMusic() {
    if (mainTheme) mainTheme->volume = musicOn ? mainThemeVolume : 0.0f;
    if (gameTheme) gameTheme->volume = musicOn ? gameThemeVolume : 0.0f;
}

void AudioHandlerScript::Update() {
    fadeBeam();
    fadeGameTheme();
    fadeMainTheme();
}

void AudioHandlerScript::fadeBeam() {
    if (!beam) return;
    // A paused frame advances no game time, yet the handler runs on through a pause (the beam sound too):
    // there the fade keeps its step a frame, so a beam that ended just before the pause still dies away.
    const float step = kBeamFadeStep * (engine::Engine::Current().paused() ? 1.0f : FrameScale());
    if (playingBeam) {
        if (beam->volume < kBeamFiringVolume) beam->volume += step;
    } else if (beam->volume > 0.0f) {
        beam->volume -= step;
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
    if (gameTheme) gameTheme->volume = musicOn ? gameThemeVolume : 0.0f;
}

void AudioHandlerScript::fadeMainTheme() {
    if (fadeSpeed == 0.0f || !mainTheme) return;
    float& volume = musicOn ? mainTheme->volume : mainThemeVolume;
    float v = volume + fadeSpeed;
    if (v < 0.0f) {
        v = 0.0f;
        fadeSpeed = 0.0f;
    } else if (v > 1.0f) {
        v = 1.0f;
        fadeSpeed = 0.0f;
    }
    volume = v;
}

void AudioHandlerScript::playClick() { playButton(BUTTON); }

void AudioHandlerScript::playLocked() { playButton(LOCKED_BUTTON); }

void AudioHandlerScript::playButton(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !soundOn) return;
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
    PlayOn(soundOn, beam, BEAM, kBeamScale);
    ++beamHolders;
    playingBeam = true;
}

void AudioHandlerScript::stopBeam() {
    // A release without a hold (a stray call) must not eat another beam's hold.
    if (beamHolders > 0) --beamHolders;
    playingBeam = beamHolders > 0;
}

void AudioHandlerScript::playMissile() { PlayOn(soundOn, missile, MISSILE, kMissileScale); }

void AudioHandlerScript::playTurret() { PlayOn(soundOn, turret, TURRET, kTurretScale); }

void AudioHandlerScript::playThump() { PlayOn(soundOn, thump, THUMP, kThumpScale); }

void AudioHandlerScript::playWriter() { PlayOn(soundOn, sfx, WRITER, kWriterScale); }

void AudioHandlerScript::playSfx() { PlayOn(soundOn, sfx, SFX, kSfxScale); }

void AudioHandlerScript::playExplosion() { PlayOn(soundOn, sfx, EXPLOSION, kExplosionScale); }

void AudioHandlerScript::playLaser() { PlayOn(soundOn, sfx, LASER, kLaserScale); }

void AudioHandlerScript::playEnemyLaser() { PlayOn(soundOn, sfx, ENEMY_LASER, kEnemyLaserScale); }

void AudioHandlerScript::playOncePerFrame(const std::shared_ptr<AudioClip>& clip, float scale) {
    if (!soundOn || !sfx || !clip) return;
    const int64_t frame = engine::Engine::Current().frameCount();
    auto [entry, first] = startedOnFrame_.try_emplace(clip.get(), frame);
    if (!first && entry->second == frame) return;
    entry->second = frame;
    sfx->PlayOneShot(clip, scale);
}

void AudioHandlerScript::playSelect() { playOncePerFrame(SELECT, kBoardScale); }

void AudioHandlerScript::playSwap() { playOncePerFrame(SWAP, kBoardScale); }

void AudioHandlerScript::playNoMatch() { playOncePerFrame(NO_MATCH, kBoardScale); }

void AudioHandlerScript::playCascadeStep() {
    const int step = cascadeStep++;
    if (CASCADE.empty()) return;
    playOncePerFrame(CASCADE[size_t(std::min(step, int(CASCADE.size()) - 1))], kBoardScale);
}

void AudioHandlerScript::endCascade() { cascadeStep = 0; }

void AudioHandlerScript::playCoin() { playOncePerFrame(COIN, kBoardScale); }

void AudioHandlerScript::playRepair() { playOncePerFrame(REPAIR, kBoardScale); }

void AudioHandlerScript::playSlotCharge(bool ready) {
    playOncePerFrame(ready ? SLOT_READY : SLOT_CHARGE, kBoardScale);
}

void AudioHandlerScript::playPurchase() { playOncePerFrame(PURCHASE, kShopScale); }

void AudioHandlerScript::playNoMoney() { playOncePerFrame(NO_MONEY, kShopScale); }

void AudioHandlerScript::setFade(float speed) { fadeSpeed = speed; }

void AudioHandlerScript::playGameTheme() {
    gameThemeTargetVolume = 1.0f;
    if (!gameTheme) return;
    // Whatever volume the scene gave the source, the music restarts at the volume the fade stands at.
    gameTheme->volume = musicOn ? gameThemeVolume : 0.0f;
    gameTheme->Play();
}

void AudioHandlerScript::stopGameTheme() { gameThemeTargetVolume = 0.0f; }

}  // namespace game
