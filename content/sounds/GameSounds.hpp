#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace content {

// Every sound of the game: the effects the ship, the enemies and the menus play, and the two music loops.
// All of them are synthesised at start-up (no sample files); the loader hands them to the AudioSources
// that play them. BEAM and both music tracks are seamless loops that start and end in silence. The board
// and the shop answer every action too: a tile picked, a swap, a swap that makes no line, each step of a
// cascade (cascade[0] the first line, each next clip a semitone higher), a coin, a repair, a slot's
// charge and its weapon ready, a purchase and a refused one.
struct GameSounds {
    std::shared_ptr<engine::AudioClip> laser, enemyLaser, button, lockedButton, writer, sfx, explosion, thump,
        beam, missile, turret;
    std::shared_ptr<engine::AudioClip> select, swap, noMatch, coin, repair, slotCharge, slotReady, purchase,
        noMoney;
    std::vector<std::shared_ptr<engine::AudioClip>> cascade;
    std::shared_ptr<engine::AudioClip> spaceTheme, gameTheme;
};

// Cascade steps with a pitch of their own; later steps repeat the highest.
constexpr int kCascadeSteps = 8;

// Synthesises every clip; deterministic (same samples every call).
GameSounds MakeGameSounds(int sampleRate = 44100);

// The same clips in parts, for a loader that hands each over as it is done: the effects (the music left
// empty), which are short and quick, and each of the two music loops.
GameSounds MakeSoundEffects(int sampleRate = 44100);
std::shared_ptr<engine::AudioClip> MakeSpaceTheme(int sampleRate = 44100);
std::shared_ptr<engine::AudioClip> MakeGameTheme(int sampleRate = 44100);

}  // namespace content
