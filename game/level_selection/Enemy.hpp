#pragma once

namespace game {

// One enemy of a level in the catalogue (LevelsDOScript): which ship it flies and how hard it fights. The
// enemy fleet copies these values into the ship it spawns; the level selection lists them.
struct Enemy {
    // Ship type: 1 to 10 are fighters, 101 and 102 the bosses of worlds 1 and 2.
    int Type = 0;
    // Health the ship starts with, shown as its shield.
    float MaxHealth = 0.0f;
    // Bounds, in seconds, of the random wait between two shots.
    float ShootingFrequencyMin = 0.0f;
    float ShootingFrequencyMax = 0.0f;
    // Seconds before the first shot.
    float ShootStartDelay = 0.0f;
    // Damage of one bullet.
    float Power = 0.0f;

    Enemy() = default;
    Enemy(int enemyType, float health, float shootFreqMin, float shootFreqMax, float delayBeforeFirstAttack,
          float shootPower)
        : Type(enemyType),
          MaxHealth(health),
          ShootingFrequencyMin(shootFreqMin),
          ShootingFrequencyMax(shootFreqMax),
          ShootStartDelay(delayBeforeFirstAttack),
          Power(shootPower) {}
};

}  // namespace game
