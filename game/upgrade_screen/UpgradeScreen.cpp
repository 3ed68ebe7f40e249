/*
 * Runs the ship's upgrade shop: a camera gliding among four views, five upgrade lines, two weapon
 * slots and the weapon unlocks, all working on one player profile. Start finds the scene objects
 * and the profile and fills the controls from it. Purchases change the profile and then go through
 * UpdateTexts, which redraws the prices and saves. Buttons only set goals for movement, and Update
 * carries them out frame by frame. A positive shipSpeed marks the departure: it blocks leaving for
 * the level selection, and the battle scene loads from the ship's flight rather than from the
 * button.
 */
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/TargetController.hpp"
#include "game/upgrade_screen/UpgradeController.hpp"
#include "game/upgrade_screen/UpgradeWeaponsSlot.hpp"
#include "game/upgrade_screen/WeaponInfoPopup.hpp"
#include "game/upgrade_screen/WeaponSlotSelectButtons.hpp"
#include "game/visual_effects/SinusoidalMovement.hpp"

namespace game {

namespace {

constexpr const char* kPopupTemplate = "UpgradeScreen/WeaponInfoPopup";

// The four views: where the camera goes and what it faces.
struct View {
    glm::vec3 camTarget;
    glm::vec3 lookAt;
};
constexpr View kUpgradesView{{-10.0f, 10.0f, -13.0f}, {-1.8f, -7.0f, 18.0f}};
constexpr View kGridUpgradesView{{9.0f, 13.0f, -13.0f}, {1.8f, -5.0f, 14.0f}};
constexpr View kSlot1View{{-9.0f, 10.0f, 16.0f}, {-8.0f, 3.0f, 20.0f}};
constexpr View kSlot2View{{8.0f, 10.0f, 16.0f}, {7.0f, 3.0f, 20.0f}};

// The menu music fades in on this screen and out as the ship leaves.
constexpr float kMusicFadeIn = 0.004f;
constexpr float kMusicFadeOut = -0.004f;

// Camera and arrival: a share of the remaining way per second, snapping when this close.
constexpr float kFollowPerSecond = 4.0f;
constexpr float kSnapDistance = 0.005f;
// The camera turns at most this far per frame (a step per frame, not per second).
constexpr float kCameraTurnDegreesPerFrame = 10.0f;

// The ship flies in to its place and, at departure, away along -z; per-frame steps, not per second.
constexpr glm::vec3 kShipPlace{0.0f, 0.0f, 20.0f};
constexpr float kArrivedBelowZ = 21.0f;
// Must stay above zero, because a positive shipSpeed is the only sign that the departure has
// begun.
constexpr float kDepartureStartSpeed = 0.0001f;
// Added to the speed before each move, so the first step is about 0.15 and the second about 0.30.
// From z between 20 and 21, the steps add up to about 123 after 40 frames, which takes the ship
// past -100.
constexpr float kDepartureAcceleration = 0.15f;
constexpr float kDepartureEndZ = -100.0f;
constexpr float kThrusterStep = 3000.0f;
constexpr float kThrusterMax = 50000.0f;

// Weapon prices grow with the square of the weapons already open.
constexpr int64_t kWeaponPriceFactor = 75;

// Accepts an empty reference, so a view may lack a panel or a button group.
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// Callers compare this with squared limits: 1e-10 here means a distance of 1e-5.
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// One step of a glide towards a goal: the share of the way this frame, landing on the goal when close.
glm::vec3 Glide(const glm::vec3& from, const glm::vec3& to) {
    // At 0.05 s per frame the factor is 0.2, a fifth of the remaining way. The clamp matters for
    // frames longer than 0.25 s, which would otherwise carry the point beyond its goal.
    const float factor = std::clamp(engine::Time::deltaTime() * kFollowPerSecond, 0.0f, 1.0f);
    const glm::vec3 next = glm::mix(from, to, factor);
    // Blending alone only gets nearer and nearer; landing exactly on the goal lets updateCamera
    // stop gliding.
    return glm::distance(next, to) < kSnapDistance ? to : next;
}

int Saturate(int64_t value) {
    // Clamped while still 64 bits wide, so a value too large for int becomes the largest int
    // instead of wrapping.
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A target choice the battle does not know aims at a random enemy there, so it shows as one here.
int ShownTarget(int choice) {
    // The range test relies on the choices being consecutive, with kRandom the lowest and kWeakest
    // the highest.
    return choice >= TargetController::kRandom && choice <= TargetController::kWeakest
               ? choice
               : TargetController::kRandom;
}

// A weapon ID the battle does not know flies the missile there, so it shows as the missile here.
int ShownWeapon(int weaponId) {
    return weaponId >= 0 && weaponId < UpgradeScreen::kWeaponCount ? weaponId : 0;
}

void SetLabel(const engine::Ref<engine::GameObject>& holder, const std::string& text) {
    // Holders may be hidden at this point: Start labels both play buttons after hiding one of
    // them.
    if (!holder) return;
    if (auto* label = holder->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Set-up and frames

void UpgradeScreen::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
        if (ah) {
            ah->fadeSpeed = kMusicFadeIn;
            ah->stopGameTheme();
        }
    }

    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera)) {
        mainCam = camera->GetComponent<engine::Camera>();
    }
    // Zero means the ship is not departing, so Escape and both ways out of the screen are open.
    shipSpeed = 0.0f;
    if (engine::GameObject* money = engine::GameObject::Find(names::kMoneyText)) {
        moneyText = money->GetComponent<engine::Text>();
    }

    // Created before the first view is shown, because ShowUpgrades hides the popup.
    if (const engine::Template* popup = engine::Resources::Load(kPopupTemplate)) {
        weaponInfoPopup = engine::Instantiate(*popup)->GetComponent<WeaponInfoPopup>();
    }

    Ship = engine::GameObject::Find(names::kShip1);

    PDO = PDOScript::FindOrCreatePDO("upgradescript");
    playerDataScript = PDO->GetComponent<PDOScript>();
    // Without a profile the set-up ends here, before any view, label or weapon is chosen.
    if (!playerDataScript) return;

    // CURRENT_LEVEL counts from 0 and UNLOCKED_LEVELS is a count: with 3 unlocked, levels 0 to 2
    // can be played and 3 is locked.
    const bool levelOpen = playerDataScript->CURRENT_LEVEL < playerDataScript->UNLOCKED_LEVELS;
    Show(playButton, levelOpen);
    Show(lockedPlayButton, !levelOpen);
    // Shown counting from 1, so level 0 reads "LEVEL 1". Widening before the addition keeps the
    // largest int from overflowing.
    const std::string level = "LEVEL " + std::to_string(int64_t(playerDataScript->CURRENT_LEVEL) + 1);
    SetLabel(playButton, "PLAY " + level);
    SetLabel(lockedPlayButton, level + " LOCKED");

    setInitialWeapons();
    setInitialTargets();
    enableWeaponButtons();

    UpdateTexts();
    // Comes last because it uses the sound handler, the popup and the profile found above. It also
    // gives the camera its first goals.
    ShowUpgrades();
}

void UpgradeScreen::Update() {
    updateCamera();
    updateShip();
    // Back goes one screen back, but not once the ship is on its way into the battle.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && shipSpeed <= 0.0f) LoadLevelSelection();
}

void UpgradeScreen::updateCamera() {
    if (!mainCam) return;
    engine::Transform* cam = mainCam->transform();
    // The camera's position and the point it looks at glide separately, so each can rest while the
    // other still moves.
    if (SquaredDistance(cam->position(), camTargetPosition) >= 1e-10f) {
        cam->SetPosition(Glide(cam->position(), camTargetPosition));
    }
    if (SquaredDistance(camCurrentLookAtPosition, camLookAtPosition) >= 1e-10f) {
        camCurrentLookAtPosition = Glide(camCurrentLookAtPosition, camLookAtPosition);
    }
    // Taken after both glides, so the turn uses this frame's positions.
    const glm::vec3 towards = camCurrentLookAtPosition - cam->position();
    // With the camera on its look-at point there is no direction to face, so the rotation stays as
    // it was.
    if (glm::dot(towards, towards) < 1e-12f) return;
    cam->SetRotation(
        engine::RotateTowards(cam->rotation(), engine::LookRotation(towards), kCameraTurnDegreesPerFrame));
}

void UpgradeScreen::updateShip() {
    if (!Ship) return;
    engine::Transform* ship = Ship->transform();
    // Arrival takes precedence: a departure requested meanwhile keeps its starting speed and
    // begins moving the ship only after this phase has ended.
    if (arriving) {
        const float factor = std::clamp(engine::Time::deltaTime() * kFollowPerSecond, 0.0f, 1.0f);
        ship->localPosition = glm::mix(ship->localPosition, kShipPlace, factor);
        // The glide ends on crossing z = 21, not on reaching kShipPlace, so the ship can come to
        // rest up to one unit short of z = 20. The test expects an approach from higher z.
        if (ship->localPosition.z < kArrivedBelowZ) {
            arriving = false;
            if (auto* sway = Ship->GetComponent<SinusoidalMovement>()) sway->SetEnabled(true);
        }
        return;
    }
    if (shipSpeed <= 0.0f) return;
    if (ThrusterGlow) {
        if (auto* light = ThrusterGlow->GetComponent<engine::Light>()) {
            // The limit is tested before the step, so the last step may pass it: from 0, seventeen
            // steps end at 51000.
            if (light->intensity < kThrusterMax) light->intensity += kThrusterStep;
        }
    }
    shipSpeed += kDepartureAcceleration;
    ship->localPosition.z -= shipSpeed;
    // The battle loads only here, once the ship has flown out beyond the end mark.
    if (ship->localPosition.z < kDepartureEndZ) engine::SceneManager::LoadScene("gamescene");
}

// ---------------------------------------------------------------------------------------------------------
// Views

void UpgradeScreen::showView(const glm::vec3& camTarget, const glm::vec3& lookAt,
                             const engine::Ref<engine::GameObject>& view,
                             const engine::Ref<engine::GameObject>& buttons) {
    // Only the goals change here; updateCamera moves the camera over the following frames.
    camTargetPosition = camTarget;
    camLookAtPosition = lookAt;
    // Hide the others first, so one object serving two views would still end up shown.
    for (const auto* panel : {&upgradesView, &gridUpgradesView, &slot1View, &slot2View}) {
        // Compared by object, so the chosen panel is not switched off and on again when its view
        // is selected twice.
        if (panel->get() != view.get()) Show(*panel, false);
    }
    for (const auto* group : {&upgradesButtons, &gridUpgradesButtons, &slot1Buttons, &slot2Buttons}) {
        if (group->get() != buttons.get()) Show(*group, false);
    }
    Show(view, true);
    Show(buttons, true);
}

void UpgradeScreen::ShowUpgrades() {
    playClick();
    // Set before UpdateTexts, which reads it to hide the unlock controls outside the slot views.
    showWeaponCost = false;
    hidePopup();
    showView(kUpgradesView.camTarget, kUpgradesView.lookAt, upgradesView, upgradesButtons);
    // Has to follow showView: enabling a row resets its lights to level 0 through OnEnable, and
    // this puts the stored levels back.
    setInitialUpgrades();
    UpdateTexts();
}

void UpgradeScreen::ShowGridUpgrades() {
    playClick();
    showWeaponCost = false;
    hidePopup();
    showView(kGridUpgradesView.camTarget, kGridUpgradesView.lookAt, gridUpgradesView, gridUpgradesButtons);
    setInitialUpgrades();
    UpdateTexts();
}

void UpgradeScreen::ShowSlot1() { showSlot(1); }

void UpgradeScreen::ShowSlot2() { showSlot(2); }

void UpgradeScreen::showSlot(int slotId) {
    playClick();
    // Lets the UpdateTexts call below show the unlock price, which belongs to the slot views
    // alone.
    showWeaponCost = true;
    if (weaponInfoPopup && playerDataScript) {
        const int weaponId = slotId == 1 ? playerDataScript->SLOT_1 : playerDataScript->SLOT_2;
        weaponInfoPopup->ShowPopup(slotId, PDOScript::GetWeaponTypeByID(weaponId));
    }
    // Slot 1 is tested for and anything else is treated as slot 2; the two callers pass only 1 and
    // 2.
    if (slotId == 1) {
        showView(kSlot1View.camTarget, kSlot1View.lookAt, slot1View, slot1Buttons);
    } else {
        showView(kSlot2View.camTarget, kSlot2View.lookAt, slot2View, slot2Buttons);
    }
    setInitialTargets();
    UpdateTexts();
}

// ---------------------------------------------------------------------------------------------------------
// The upgrade lines

int UpgradeScreen::UpgradePrice(UpgradeType line, int level) {
    // A level below 0 comes only from a damaged store; it is priced as level 0, never as free.
    const float a = float(std::max(level, 0)) + 1.0f;
    // The value a is the level being bought, one above the current level, so the first purchase at
    // level 0 is priced with a = 1.
    float price = 0.0f;
    switch (line) {
        case UpgradeType::LASER:
            // Equals 25a(2a + 1): 75 for the first level, 250 for the second and 525 for the
            // third.
            price = (4.0f * a + a) * ((2.0f * a + 1.0f) * 5.0f);
            break;
        case UpgradeType::SHIELD:
        case UpgradeType::SPECIAL_TILE:
            // Equals 50 times a squared: 50, 200, 450 and so on, the same for both lines.
            price = 10.0f * a * (4.0f * a + a);
            break;
        case UpgradeType::INCOME:
            // Equals 5a(a + 10), which climbs more gently: 55, 120, 195.
            price = 5.0f * a * (a + 10.0f);
            break;
        case UpgradeType::REPAIR_TILE:
            // Equals 60 times a squared: 60, 240, 540.
            price = 10.0f * a * (5.0f * a + a);
            break;
        case UpgradeType::HEALTH:
            // No line of this screen sells HEALTH, so it gets the highest price an int can hold.
            return std::numeric_limits<int>::max();
    }
    // Rounded to the nearest, halves to even; prices past the int range cannot be paid.
    const float rounded = std::nearbyint(price);
    // The limit is 2 to the power 31, the first float beyond the int range; the largest int itself
    // has no exact float. Converting such a value to int would be undefined, so it is caught
    // first.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    return int(rounded);
}

int UpgradeScreen::getWeaponUpgradePrice() const {
    // The five price getters answer 0 without a profile. UpdateTexts returns before calling them
    // in that case, so no row is shown as free.
    return playerDataScript ? UpgradePrice(UpgradeType::LASER, playerDataScript->WEAPON_UPGRADE_LEVEL) : 0;
}

int UpgradeScreen::getShieldUpgradePrice() const {
    return playerDataScript ? UpgradePrice(UpgradeType::SHIELD, playerDataScript->SHIELD_UPGRADE_LEVEL) : 0;
}

int UpgradeScreen::getIncomeUpgradePrice() const {
    return playerDataScript ? UpgradePrice(UpgradeType::INCOME, playerDataScript->INCOME_UPGRADE_LEVEL) : 0;
}

int UpgradeScreen::getRepairTileUpgradePrice() const {
    return playerDataScript
               ? UpgradePrice(UpgradeType::REPAIR_TILE, playerDataScript->REPAIR_TILE_UPGRADE_LEVEL)
               : 0;
}

int UpgradeScreen::getSpecialTileUpgradePrice() const {
    return playerDataScript
               ? UpgradePrice(UpgradeType::SPECIAL_TILE, playerDataScript->SPECIAL_TILE_UPGRADE_LEVEL)
               : 0;
}

// The level is a reference into the profile, so raising it here is the purchase itself. Callers
// must have checked playerDataScript, which is used without a test.
bool UpgradeScreen::increase(UpgradeType line, int& level, const engine::Ref<UpgradeController>& row) {
    playClick();
    // Read before the level rises, since the same formula then gives the price of the following
    // level.
    const int price = UpgradePrice(line, level);
    // A line stops at the level a stored profile is held to, so nothing bought is lost on the next load.
    if (playerDataScript->MONEY < price || level >= PDOScript::kMaxUpgradeLevel) return false;
    // With 300 in MONEY and the laser at level 1, the price is 250: 50 remains, the level becomes
    // 2 and the next price is 525.
    playerDataScript->MONEY -= price;
    level += 1;
    // Follows both changes, so the saved profile has the payment and the level together.
    UpdateTexts();
    // The row is only a display; without one the purchase still counts.
    if (row) row->SetUpgradeLevel(level);
    return true;
}

bool UpgradeScreen::IncreaseLaser() {
    // The comma expression plays the click and then yields false, so a press without a profile
    // still sounds but buys nothing.
    if (!playerDataScript) return playClick(), false;
    // The laser line is kept in WEAPON_UPGRADE_LEVEL, which the railgun also reads: each five
    // levels add 0.5 to its power.
    return increase(UpgradeType::LASER, playerDataScript->WEAPON_UPGRADE_LEVEL, laserUpgradeController);
}

bool UpgradeScreen::IncreaseShield() {
    if (!playerDataScript) return playClick(), false;
    return increase(UpgradeType::SHIELD, playerDataScript->SHIELD_UPGRADE_LEVEL, shieldUpgradeController);
}

bool UpgradeScreen::IncreaseIncome() {
    if (!playerDataScript) return playClick(), false;
    return increase(UpgradeType::INCOME, playerDataScript->INCOME_UPGRADE_LEVEL, incomeUpgradeController);
}

bool UpgradeScreen::IncreaseRepairTile() {
    if (!playerDataScript) return playClick(), false;
    return increase(UpgradeType::REPAIR_TILE, playerDataScript->REPAIR_TILE_UPGRADE_LEVEL,
                    repairTileUpgradeController);
}

bool UpgradeScreen::IncreaseSpecialTile() {
    if (!playerDataScript) return playClick(), false;
    return increase(UpgradeType::SPECIAL_TILE, playerDataScript->SPECIAL_TILE_UPGRADE_LEVEL,
                    specialTileUpgradeController);
}

// Copies the stored levels to the rows without buying or saving anything.
void UpgradeScreen::setInitialUpgrades() {
    if (!playerDataScript) return;
    const PDOScript& p = *playerDataScript;
    if (laserUpgradeController) laserUpgradeController->SetUpgradeLevel(p.WEAPON_UPGRADE_LEVEL);
    if (shieldUpgradeController) shieldUpgradeController->SetUpgradeLevel(p.SHIELD_UPGRADE_LEVEL);
    if (incomeUpgradeController) incomeUpgradeController->SetUpgradeLevel(p.INCOME_UPGRADE_LEVEL);
    if (repairTileUpgradeController)
        repairTileUpgradeController->SetUpgradeLevel(p.REPAIR_TILE_UPGRADE_LEVEL);
    if (specialTileUpgradeController) {
        specialTileUpgradeController->SetUpgradeLevel(p.SPECIAL_TILE_UPGRADE_LEVEL);
    }
}

// Does more than its name says: after redrawing the money, prices and unlock controls it saves the
// profile. Purchases rely on that save, so changes must be made before the call.
void UpgradeScreen::UpdateTexts() {
    updateWeaponCostContent();
    if (!playerDataScript) return;
    const int money = playerDataScript->MONEY;
    if (moneyText) moneyText->text = "$ " + std::to_string(money);
    // Holds pointers to the row references beside freshly computed prices, so one loop treats the
    // five lines alike.
    const std::pair<const engine::Ref<UpgradeController>*, int> rows[] = {
        {&laserUpgradeController, getWeaponUpgradePrice()},
        {&shieldUpgradeController, getShieldUpgradePrice()},
        {&incomeUpgradeController, getIncomeUpgradePrice()},
        {&repairTileUpgradeController, getRepairTileUpgradePrice()},
        {&specialTileUpgradeController, getSpecialTileUpgradePrice()},
    };
    for (const auto& [row, price] : rows) {
        if (!*row) continue;
        (*row)->SetNextUpgradeCost(price);
        (*row)->SetAffordable(money >= price);
    }
    // Runs on view changes too, since each of them ends in UpdateTexts.
    playerDataScript->SaveData();
}

// ---------------------------------------------------------------------------------------------------------
// Leaving

void UpgradeScreen::LoadLevelSelection() {
    // The departure cannot be called back: the battle is on its way.
    if (shipSpeed > 0.0f) return;
    playClick();
    hidePopup();
    // Without a profile the player is sent to the level selection of world 1.
    const int world = playerDataScript ? playerDataScript->CURRENT_WORLD : 1;
    engine::SceneManager::LoadScene(LevelsDOScript::LevelSelectionScene(world));
}

void UpgradeScreen::LoadGameScene() {
    // A second press would start the acceleration over.
    if (shipSpeed > 0.0f) return;
    playClick();
    if (ah) ah->fadeSpeed = kMusicFadeOut;
    hidePopup();
    // Hides the canvas for the flight, while updateShip goes on working from Update.
    if (engine::GameObject* canvas = engine::GameObject::Find(names::kCanvas)) canvas->SetActive(false);
    if (Ship) {
        if (auto* sway = Ship->GetComponent<SinusoidalMovement>()) sway->paused = true;
    }
    // This only starts the flight; updateShip accelerates the ship on later frames and loads the
    // battle at its end.
    shipSpeed = kDepartureStartSpeed;
}

// ---------------------------------------------------------------------------------------------------------
// The weapon slots

void UpgradeScreen::setInitialWeapons() {
    if (!playerDataScript) return;
    // The fallback is for display only: a stored ID of -1 shows weapon 0 while the profile keeps
    // -1.
    const int slot1 = ShownWeapon(playerDataScript->SLOT_1);
    const int slot2 = ShownWeapon(playerDataScript->SLOT_2);
    if (weaponSlot1) weaponSlot1->SetWeapon(slot1);
    if (weaponSlotButtons1) weaponSlotButtons1->SetSelected(slot1);
    if (weaponSlot2) weaponSlot2->SetWeapon(slot2);
    if (weaponSlotButtons2) weaponSlotButtons2->SetSelected(slot2);
}

void UpgradeScreen::setInitialTargets() {
    if (!playerDataScript) return;
    // An unknown choice such as 7 lights the random LED, and the stored value is left alone.
    if (weaponSlotTarget1) weaponSlotTarget1->SetSelectedTarget(ShownTarget(playerDataScript->SLOT_1_TARGET));
    if (weaponSlotTarget2) weaponSlotTarget2->SetSelectedTarget(ShownTarget(playerDataScript->SLOT_2_TARGET));
}

// Updates the slot's display and buttons along with the profile, then saves directly because
// UpdateTexts is not involved. A slotID other than 1 or 2 changes neither slot.
void UpgradeScreen::SetWeaponInSlot(int slotID, int weaponID) {
    if (!playerDataScript) return;
    if (slotID == 2) {
        if (weaponSlot2) weaponSlot2->SetWeapon(weaponID);
        if (weaponSlotButtons2) weaponSlotButtons2->SetSelected(weaponID);
        playerDataScript->SLOT_2 = weaponID;
    } else if (slotID == 1) {
        if (weaponSlot1) weaponSlot1->SetWeapon(weaponID);
        if (weaponSlotButtons1) weaponSlotButtons1->SetSelected(weaponID);
        playerDataScript->SLOT_1 = weaponID;
    }
    if (weaponInfoPopup) weaponInfoPopup->UpdateText(PDOScript::GetWeaponTypeByID(weaponID));
    playerDataScript->SaveData();
}

bool UpgradeScreen::SetWeaponTarget(int slotId, int targetID) {
    if (!playerDataScript) return true;
    // Only the profile is written here; TargetController lights the LED itself after this call.
    if (slotId == 1) {
        playerDataScript->SLOT_1_TARGET = targetID;
    } else {
        playerDataScript->SLOT_2_TARGET = targetID;
    }
    playerDataScript->SaveData();
    return true;
}

int UpgradeScreen::GetWeaponCost() const {
    if (!playerDataScript) return 0;
    const int64_t n = playerDataScript->UNLOCKED_WEAPONS;
    // Three open weapons make the next one cost 3 * 3 * 75 = 675. The product is 64 bits wide, so
    // a count of 6000 gives 2.7 billion, which is then held to the largest int.
    return Saturate(n * n * kWeaponPriceFactor);
}

bool UpgradeScreen::allWeaponsUnlocked() const {
    // A stored count above kWeaponCount also counts as everything unlocked.
    return playerDataScript && playerDataScript->UNLOCKED_WEAPONS >= kWeaponCount;
}

void UpgradeScreen::UnlockNextWeapon() {
    if (!playerDataScript) return;
    PDOScript& p = *playerDataScript;
    // With every weapon open there is nothing left to sell; the price would buy nothing.
    if (allWeaponsUnlocked()) {
        if (ah) ah->playLocked();
    } else if (p.MONEY < GetWeaponCost()) {
        if (ah) ah->playLocked();
    } else {
        playClick();
        // Has to come before the count rises: with two weapons open this takes 300, but after the
        // increase the same call would answer 675.
        p.MONEY -= GetWeaponCost();
        p.UNLOCKED_WEAPONS += 1;
        UpdateTexts();
    }
    p.SaveData();
    // Comes after the count has settled, so a newly bought weapon is offered in both slots at
    // once.
    enableWeaponButtons();
}

void UpgradeScreen::updateWeaponCostContent() {
    // Outside the slot views, or without a profile, all three unlock controls are hidden.
    if (!showWeaponCost || !playerDataScript) {
        Show(unlockWeaponText, false);
        Show(notEnoughMoneyButton, false);
        Show(unlockButton, false);
        return;
    }
    Show(unlockWeaponText, true);
    // Checked before the price, since a full set has no next weapon to quote.
    if (allWeaponsUnlocked()) {
        SetLabel(unlockWeaponText, "All weapons unlocked");
        Show(notEnoughMoneyButton, false);
        Show(unlockButton, false);
        return;
    }
    const int cost = GetWeaponCost();
    SetLabel(unlockWeaponText, "Next weapon $" + std::to_string(cost));
    // Matches the test in UnlockNextWeapon: money equal to the cost is enough. Exactly one of the
    // two buttons is chosen to be shown.
    const bool short_ = playerDataScript->MONEY < cost;
    Show(notEnoughMoneyButton, short_);
    Show(unlockButton, !short_);
}

void UpgradeScreen::enableWeaponButtons() {
    if (!playerDataScript) return;
    // Both slots are given the same count, so unlocking a weapon is paid once for the two of them.
    if (weaponSlotButtons1) weaponSlotButtons1->EnableButtons(playerDataScript->UNLOCKED_WEAPONS);
    if (weaponSlotButtons2) weaponSlotButtons2->EnableButtons(playerDataScript->UNLOCKED_WEAPONS);
}

// ---------------------------------------------------------------------------------------------------------

void UpgradeScreen::playClick() {
    if (ah) ah->playClick();
}

void UpgradeScreen::hidePopup() {
    // The popup exists only if its template loaded, so views must be able to change without it.
    if (weaponInfoPopup) weaponInfoPopup->Hide();
}

}  // namespace game
