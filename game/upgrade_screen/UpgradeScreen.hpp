#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include "game/player/UpgradeType.hpp"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace game {

class AudioHandlerScript;
class PDOScript;
class TargetController;
class UpgradeController;
class UpgradeWeaponsSlot;
class WeaponInfoPopup;
class WeaponSlotSelectButtons;

// The upgrade screen ("upgradescreen"), on the scene's "UpgradeScreen" object. It flies the player's ship
// ("Ship1") in and shows it from four camera views, each with its own panel and tab bar: the ship
// upgrades, the board-tile upgrades and the two weapon slots. It sells upgrade levels (through the
// UpgradeController rows) and weapons, puts weapons and target choices into the slots, saves the profile
// after every change, and leaves either back to the level selection or, with the thruster lit, into the
// battle. The scene's buttons call its operations; the rows, weapon buttons and target LEDs call back.
class UpgradeScreen : public engine::Component {
public:
    // Weapon IDs the battle knows: 0 missile, 1 plasma beam, 2 orange beam, 3 turret.
    static constexpr int kWeaponCount = 4;

    // Set by the scene.
    engine::Ref<UpgradeController> laserUpgradeController;
    engine::Ref<UpgradeController> shieldUpgradeController;
    engine::Ref<UpgradeController> incomeUpgradeController;
    engine::Ref<UpgradeController> repairTileUpgradeController;
    engine::Ref<UpgradeController> specialTileUpgradeController;
    engine::Ref<engine::GameObject> upgradesView;
    engine::Ref<engine::GameObject> gridUpgradesView;
    engine::Ref<engine::GameObject> slot1View;
    engine::Ref<engine::GameObject> slot2View;
    engine::Ref<engine::GameObject> upgradesButtons;
    engine::Ref<engine::GameObject> gridUpgradesButtons;
    engine::Ref<engine::GameObject> slot1Buttons;
    engine::Ref<engine::GameObject> slot2Buttons;
    engine::Ref<engine::GameObject> playButton;
    // Stands where the play button would while the preselected level is locked, saying so.
    engine::Ref<engine::GameObject> lockedPlayButton;
    // A light on the ship that flares up at departure.
    engine::Ref<engine::GameObject> ThrusterGlow;
    engine::Ref<UpgradeWeaponsSlot> weaponSlot1;
    engine::Ref<UpgradeWeaponsSlot> weaponSlot2;
    engine::Ref<WeaponSlotSelectButtons> weaponSlotButtons1;
    engine::Ref<WeaponSlotSelectButtons> weaponSlotButtons2;
    engine::Ref<TargetController> weaponSlotTarget1;
    engine::Ref<TargetController> weaponSlotTarget2;
    // The weapon price block: an object holding the price label, and the two buttons beside it.
    engine::Ref<engine::GameObject> unlockWeaponText;
    engine::Ref<engine::GameObject> unlockButton;
    engine::Ref<engine::GameObject> notEnoughMoneyButton;

    // Found or made when the screen first runs.
    engine::Ref<AudioHandlerScript> ah;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<WeaponInfoPopup> weaponInfoPopup;
    engine::Ref<engine::GameObject> Ship;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerDataScript;

    // Where the camera goes and what it turns to face.
    glm::vec3 camTargetPosition{-10.0f, 10.0f, -13.0f};
    glm::vec3 camLookAtPosition{-1.8f, -7.0f, 18.0f};
    glm::vec3 camCurrentLookAtPosition{-1.8f, -7.0f, 18.0f};
    // True while the ship flies in.
    bool arriving = true;
    // 0 until the player starts the battle; then the ship's speed away, growing every frame.
    float shipSpeed = 0.0f;
    // True while a slot view shows the weapon price block.
    bool showWeaponCost = false;

    // Sets the screen up: sounds, camera, popup, ship, profile, play button, slots, texts, first view.
    void Start() override;
    // Moves and turns the camera, flies the ship in or away, and answers the back key.
    void Update() override;

    // The four views.
    void ShowUpgrades();
    void ShowGridUpgrades();
    void ShowSlot1();
    void ShowSlot2();

    // Buys one level of a line: true when the money was enough and the line is below its top level (the
    // click plays either way).
    bool IncreaseLaser();
    bool IncreaseShield();
    bool IncreaseIncome();
    bool IncreaseRepairTile();
    bool IncreaseSpecialTile();

    // The price of the next level of each line at the profile's current level.
    int getWeaponUpgradePrice() const;
    int getShieldUpgradePrice() const;
    int getIncomeUpgradePrice() const;
    int getRepairTileUpgradePrice() const;
    int getSpecialTileUpgradePrice() const;
    // The price of the level after `level` of a line; HEALTH, which the shop does not sell, has none (0).
    static int UpgradePrice(UpgradeType line, int level);

    // Shows the profile's upgrade levels on the five rows.
    void setInitialUpgrades();
    // Refreshes the weapon price block, the money and the row prices, then saves the profile.
    void UpdateTexts();

    // The back button and the back key: the level selection of the current world.
    void LoadLevelSelection();
    // The play button: the ship lights its thruster and flies off into the battle.
    void LoadGameScene();

    // Shows the profile's weapons and target choices on both slots.
    void setInitialWeapons();
    void setInitialTargets();
    // Puts a weapon ID into slot 1 or 2, shows it and saves the profile.
    void SetWeaponInSlot(int slotID, int weaponID);
    // Stores a slot's target choice and saves the profile; always true.
    bool SetWeaponTarget(int slotId, int targetID);
    // The price of the next weapon.
    int GetWeaponCost() const;
    // The unlock button: buys the next weapon when the money is enough.
    void UnlockNextWeapon();
    // Shows or hides the weapon price block and the button that fits the money.
    void updateWeaponCostContent();

private:
    void playClick();
    void hidePopup();
    // Points the camera at a view and shows that view's panel and tab bar only.
    void showView(const glm::vec3& camTarget, const glm::vec3& lookAt,
                  const engine::Ref<engine::GameObject>& view,
                  const engine::Ref<engine::GameObject>& buttons);
    void showSlot(int slotId);
    // Buys one level of a line whose level field is `level` and whose row is `row`.
    bool increase(UpgradeType line, int& level, const engine::Ref<UpgradeController>& row);
    bool allWeaponsUnlocked() const;
    void enableWeaponButtons();
    void updateCamera();
    void updateShip();
};

}  // namespace game
