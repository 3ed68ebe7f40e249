#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"

#include "game/Typewriter.hpp"
#include "game/level_selection/Enemy.hpp"
#include "game/level_selection/LevelsDOScript.hpp"

namespace engine {
class Image;
}

namespace game {

class AudioHandlerScript;
class PDOScript;

// What the typewriter of the level selection writes: the header, the enemy list, and how many characters
// of the two together it has revealed so far.
struct CurrentLevelInfo {
    std::string levelText;
    std::string enemiesText;
    int charIndex = 0;
};

// The level selection of one world ("levelselectionworld1" to 3 and "levelselection" carry it): the ten
// levels of the profile's CURRENT_WORLD float along a path in space as small groups of enemy ships, and
// the camera flies from group to group as the player steps through them. A flickering typewriter text
// names the selected level, its enemy count, its reward and, for an open level, each enemy. The scene
// sets the start and locked buttons and binds its buttons to the operations below; the screen reads the
// profile and the catalogue on "PDO" and hands over to the upgrade screen or back to the main menu.
class LevelSelectionScript : public engine::Component {
public:
    // The level index shown and selected; inside the current world once set-up is done.
    int SELECTED_LEVEL = 1;
    // The world number, copied from the profile.
    int WORLD = 1;
    // Set in the scene: exactly one of them shows, for an open or a locked level.
    engine::Ref<engine::GameObject> StartButton;
    engine::Ref<engine::GameObject> LockedButton;

    // Where a level of the world stands for the profile: won, open to play (the newest open level, not won
    // yet) or locked.
    enum class LevelState { Won, Open, Locked };
    // The strip of the world's ten levels, one round mark each in level order, set in the scene. A mark
    // is an image (its rim) with a child image named kMarkCore; the rim and the core take the colours of
    // the level's state, and the kMarkSelected child shows on the selected level's mark only.
    std::vector<engine::Ref<engine::Image>> LevelMarks;
    struct MarkLook {
        glm::vec4 rim{1.0f};
        glm::vec4 core{1.0f};
    };
    // One look per LevelState, in its order. Set by the scene.
    std::array<MarkLook, 3> markLooks{};
    static constexpr const char* kMarkCore = "Core";
    static constexpr const char* kMarkSelected = "Selected";

    CurrentLevelInfo currentLevelInfo;
    // Hidden copies of the boss preview templates, copied for the boss levels.
    engine::Ref<engine::GameObject> boss1;
    engine::Ref<engine::GameObject> boss2;

    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerDataScript;
    engine::Ref<LevelsDOScript> levelsData;
    // The labels of "LevelInfoHeaderText" and "LevelInfoText".
    engine::Ref<engine::Text> levelInfoHeaderText;
    engine::Ref<engine::Text> levelInfoText;
    // The point the camera turns to and the local position it flies to.
    glm::vec3 cameraLookAtPosition{0.0f};
    glm::vec3 cameraTargetPosition{0.0f};
    engine::Ref<AudioHandlerScript> ah;
    engine::Ref<engine::Camera> mainCam;
    // One path point per possible level index; only the current world's ten are meaningful.
    std::vector<glm::vec3> enemyGroupPositions;

    static constexpr int kLevelsPerWorld = LevelsDOScript::kLevelsPerWorld;
    static constexpr int kPathEntries = 100;

    // Sets the screen up: partners, profile, the path with its previews, the texts and the camera.
    void Start() override;
    // Flies and turns the camera towards its targets; the back key returns to the main menu; a press on
    // the level's texts while they type shows them whole.
    void Update() override;

    // Button handlers: the next and the previous level of the world (both wrap around), start the
    // selected level, open the upgrade screen with it preselected, and back to the main menu.
    void NextLevel();
    void LastLevel();
    void StartGame();
    void LoadUpgradeScreen();
    void BackToMenu();
    // Rebuilds the texts, the button states and the strip of marks for SELECTED_LEVEL; the typewriter
    // starts over, its first wait counted from now.
    void UpdateLevelInfo();
    // The state of a level index for the profile's open levels (UNLOCKED_LEVELS levels are open, the last
    // of them not won yet).
    LevelState StateOf(int level) const;

private:
    void generateEnemies(const std::vector<Enemy>& enemies, const glm::vec3& aroundPosition, int level);
    void layOutPath();
    void setCameraTargets(bool jump);
    void selectLevel(int level);
    engine::Routine typewriter();
    void startTypewriter();
    void showTyped();
    int textLength() const {
        return int(currentLevelInfo.levelText.size() + currentLevelInfo.enemiesText.size());
    }
    void playClick();
    void showMarks();
    int firstLevel() const { return kLevelsPerWorld * WORLD - kLevelsPerWorld; }
    int lastLevel() const { return kLevelsPerWorld * WORLD - 1; }

    Typewriter typewriter_;
    // The step of the typewriter waiting now, once set-up has started it.
    std::optional<engine::RoutineId> typing_;
};

}  // namespace game
