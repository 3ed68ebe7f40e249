#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class Canvas;
class Collider;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AudioHandlerScript;
class EnemiesScript;
class GameGrid;
class GridItemScript;
class LevelsDOScript;
class MeshSplitScript;
class PDOScript;
class PlayerScript;
class ShakeScript;

// The battle controller, on the battle scene's "Main Camera" beside the board (GameGrid), the camera and
// the shake effect. It sets the battle up, waits for the fleet to fly in, has the board built, then every
// frame reads the mouse or the touch screen, keeps two selected tiles and asks the board to swap them.
// The board calls its hit handlers once per removed tile; enemy fire reaches the ship through
// PlayerGotHit. It also owns the end of the round: victory, defeat, the rebirth after a rewarded ad and
// the win popup's buttons. The calls other components make are virtual, so a test can stand in for the
// controller with a recorder.
class TheGame : public engine::Component {
public:
    engine::Ref<engine::GameObject> ResetGridButton;
    engine::Ref<engine::GameObject> GameOverCanvas;
    engine::Ref<engine::GameObject> WinCanvas;
    // The HUD's canvases (money, XP, the buttons, the bars): hidden while a panel covers the battle.
    std::vector<engine::Ref<engine::Canvas>> HudCanvases;
    engine::Ref<engine::GameObject> World1Decorations;
    engine::Ref<engine::GameObject> World2Decorations;
    engine::Ref<engine::GameObject> World3Decorations;
    bool startingUp = true;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerData;
    engine::Ref<LevelsDOScript> levelsData;
    // Input lock: no mouse or touch input and no swap while set.
    bool dontReact = false;
    bool cameraToLosePosition = false;
    bool cameraToWinPosition = false;
    // [0] the first selected tile, [1] the second.
    std::array<engine::Ref<engine::GameObject>, 2> selectedGridItems;
    engine::Ref<GameGrid> gameGrid;
    // Follows every camera move of the controller's own object.
    engine::Ref<engine::GameObject> GameCamera;
    engine::Ref<ShakeScript> shakeScript;
    engine::Ref<EnemiesScript> enemiesScript;
    engine::Ref<PlayerScript> playerScript;
    engine::Ref<MeshSplitScript> gridSplitScript;
    // The last ray cast's hit; its collider is held through _hitCollider, which reads empty once gone.
    engine::RaycastHit _hit;
    engine::Ref<engine::Collider> _hitCollider;
    int _layerMask = 256;
    engine::TouchPhase _phase = engine::TouchPhase::Stationary;
    bool _didHit = false;
    engine::Ref<AudioHandlerScript> ah;
    glm::vec3 cameraEndPosition{0.0f, 40.0f, 20.0f};
    glm::vec3 cameraEndLookAtPosition{0.0f};
    glm::quat rotationBeforeDeath{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 positionBeforeDeath{0.0f};
    bool doRebirth = false;

    // Prepares the battle and asks the fleet for the level's enemies.
    void Start() override;
    // XP label, development keys (when the run has them), camera moves, input and the swap.
    void Update() override;
    // Lets the screen dim again as the battle is left.
    void OnDestroy() override;

    // The fleet has flown in: the weapon slots are filled and the ship says it is ready.
    virtual void EnemiesCreated();
    // Builds the board and opens play.
    virtual void ReadyToStart();

    // Hit handlers, one call per removed tile of that kind.
    virtual void ShootLaser();
    virtual void LoadGunSlot1();
    virtual void LoadGunSlot2();
    virtual void CollectMoney();
    virtual void HealthIncrement();

    // The enemy a slot's weapon aims at by the slot's target choice, or a random one; nullptr when none is
    // left.
    virtual engine::GameObject* GetTargetEnemy(int useSlot);
    // Enemy fire: bolts pass noShake false, the enemy plasma true.
    virtual void PlayerGotHit(float power, bool noShake);

    // The hull broke.
    virtual void Died();
    // No enemy is left.
    virtual void WonRound();
    // A rewarded ad was watched: the battle goes on, unless the round has been won meanwhile.
    virtual void Rebirth();
    // The win popup's buttons.
    void ContinueToNextRound();
    void OpenMainMenu();
    // Hides the HUD while a panel (pause, win, game over) covers the battle, and shows it again after.
    void ShowHud(bool visible);
    // The board has settled: selection emptied, input open.
    void everythingOnPlace();

    void checkMouseInput();
    void checkTouchInput();
    void handleSelection(engine::GameObject* go);
    bool isNextToEachOther(GridItemScript* gridItemA, GridItemScript* gridItemB) const;

    engine::Routine ShowWinPopup(int reward, int incomeBonus);
    engine::Routine shakeAWhile();
    engine::Routine waitBeforeEndScreen();

    // Whether the round has been won; a win stands, whatever lands after it.
    bool roundWon() const { return won_; }
    // Whether the hull broke and no rebirth has come (yet): the defeat runs or the game-over screen shows.
    bool roundLost() const { return dying_; }

private:
    // Puts a tile into a selection slot (or empties it), keeping the tiles' selected look in step.
    void selectSlot(int slot, engine::GameObject* go);
    void setLabel(engine::Ref<engine::Text>& label, const char* name, const std::string& text);
    // One frame of a camera move towards a point at a rate, turned towards a rotation (when there is one).
    float moveCamera(const glm::vec3& target, float rate, const glm::quat* rotation);

    bool won_ = false;
    // From Died until the game-over screen shows (or a rebirth).
    bool dying_ = false;
    engine::Ref<engine::Text> moneyText_;
    engine::Ref<engine::Text> xpText_;
    // For the win popup's summary: coins collected in this battle and when the board first opened.
    int moneyCollected_ = 0;
    float fightStartedAt_ = -1.0f;
};

}  // namespace game
