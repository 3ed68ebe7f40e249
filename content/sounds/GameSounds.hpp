#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"

namespace content {

// Every sound of the game: the effects the ship, the enemies and the menus play, and the two music loops.
// All of them are synthesised at start-up (no sample files); the loader hands them to the AudioSources
// that play them. BEAM and both music tracks are seamless loops that start and end in silence.
struct GameSounds {
    std::shared_ptr<engine::AudioClip> laser, enemyLaser, button, lockedButton, writer, sfx, explosion, thump,
        beam, missile, turret;
    std::shared_ptr<engine::AudioClip> spaceTheme, gameTheme;
};

// Synthesises every clip; deterministic (same samples every call).
GameSounds MakeGameSounds(int sampleRate = 44100);

// The same clips in parts, for a loader that hands each over as it is done: the effects (the music left
// empty), which are short and quick, and each of the two music loops.
GameSounds MakeSoundEffects(int sampleRate = 44100);
std::shared_ptr<engine::AudioClip> MakeSpaceTheme(int sampleRate = 44100);
std::shared_ptr<engine::AudioClip> MakeGameTheme(int sampleRate = 44100);

}  // namespace content
