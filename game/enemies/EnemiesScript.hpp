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

    // A point a ship's centre can reach: a fighter in the formation, or the lone ship (a boss or a single
    // fighter).
    struct ReachPoint {
        glm::vec3 centre{0.0f};
        bool lone = false;
        bool onTheWayIn = false;
    };
    // Every ship's whole reach, whatever the level: the corners of the widest sway about each formation
    // point and about the lone ship's arrival, and the lone ship's way in. The battle frames its view by it.
    static std::vector<ReachPoint> Reach();

    // Builds the fleet of the level with that index and starts bringing it up. Records it cannot build are
    // left out, with one log line for the level.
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
    // The transform of the ship whose destruction was staged last.
    engine::Transform* GetLastBlownEnemyTransform() const;
    // Whether the level has a boss (the win text names it).
    bool BossLevel() const { return bossLevel; }

    // Target choices for the player's weapons, each nullptr when no ship is left: a random ship, the one
    // with the highest Power, the one with the lowest current Health (ties go to the earliest ship).
    engine::GameObject* getRandomFighterGO() const;
    engine::GameObject* getMostPowerfulFighterGO() const;
    engine::GameObject* getWeakestFighterGO() const;

    // 1.5 s after creation the battle controller hears that the fleet is up; a fleet that placed no ship
    // (every record of the level unknown) has the round won right after.
    engine::Routine BringUpEnemies();
    // One step of a boss's six-step explosion; each step starts the next.
    engine::Routine instantiateMultipleExplosions(engine::Ref<engine::GameObject> go);
    // Flickers and dims an explosion copy's light over one second.
    engine::Routine Blink(engine::Ref<engine::GameObject> GO);
    // Steady emission off 1 s later; the copy destroyed 4 s later.
    engine::Routine StopEmitter(engine::Ref<engine::GameObject> GO);
    engine::Routine DestroyEmitter(engine::Ref<engine::GameObject> GO);

private:
    // A copy of the explosion template at a world position; nullptr when the template is missing.
    engine::GameObject* spawnExplosion(const glm::vec3& position) const;
    // The round is reported won at most once, however the fleet got there.
    void reportWonRound();
    // Where the last staged destruction happened, kept for when its ship is already gone.
    glm::vec3 lastBlownPosition_{0.0f};
    bool roundWon_ = false;
};

}  // namespace game
