#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"
#include "game/level_selection/Enemy.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The enemy fleet of the battle, on the scene object "Enemies". Spawns the current level's ships on
// their formation points, reports to the battle controller 1.5 s later that the fleet is up, picks
// targets for the player's weapons, stops and resumes the fleet's fire around a defeat and a rebirth,
// stages every enemy's destruction with explosions and tells the battle controller when none is left.
class EnemiesScript : public engine::Component {
public:
    // The living ships in creation order.
    std::vector<engine::Ref<engine::GameObject>> enemyFighters;
    std::vector<Enemy> currentEnemies;
    // The eight formation points.
    std::vector<glm::vec3> approxPositions;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<engine::GameObject> enemiesParent;
    const engine::Template* explosion = nullptr;
    // The ship whose destruction was staged last.
    engine::Ref<engine::Transform> lastBlownTransform;
    bool bossLevel = false;
    // Step counter of the boss explosion sequence.
    int explosions = 0;

    // Builds the fleet of the level with that index and starts bringing it up.
    void CreateEnemies(int currentLevel);
    // The player's ship is destroyed: every ship stops firing.
    void StopFighting();
    // After a rebirth: every ship fires again.
    void ResumeFighting();
    // A fighter noticed its death: explosion, and the round is won when it was the last.
    void RemoveFighter(engine::GameObject* GO);
    // A boss noticed its death: the six-step explosion sequence.
    void RemoveBoss(engine::GameObject* GO);
    // The first living ship's transform (nullptr when none is left).
    engine::Transform* GetEnemyTransform() const;
    engine::Transform* GetLastBlownEnemyTransform() const;
    bool BossLevel() const { return bossLevel; }

    engine::GameObject* getRandomFighterGO() const;
    engine::GameObject* getMostPowerfulFighterGO() const;
    engine::GameObject* getWeakestFighterGO() const;

    engine::Routine BringUpEnemies();
    engine::Routine instantiateMultipleExplosions(engine::Ref<engine::GameObject> go);
    engine::Routine Blink(engine::Ref<engine::GameObject> GO);
    engine::Routine StopEmitter(engine::Ref<engine::GameObject> GO);
    engine::Routine DestroyEmitter(engine::Ref<engine::GameObject> GO);
};

}  // namespace game
