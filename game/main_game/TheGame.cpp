/*
 * Conducts a battle from the first board to the win popup or the game-over screen. Start gathers
 * the profile, board, fleet and ship and asks for the enemies; ReadyToStart builds the board and
 * opens play. From then on Update turns clicks and touches into two selected neighbours, hands
 * them to the grid and locks input through dontReact until the grid reports that everything is in
 * place. WonRound and Died set won_ and dying_, which the delayed routines and late callbacks test
 * before acting, and a win overrides a defeat. The camera flags they raise are worked off in
 * Update, one step a frame.
 */
#include "game/main_game/TheGame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/visual_effects/MeshSplitScript.hpp"
#include "game/visual_effects/ShakeScript.hpp"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kBattleMusicFade = -0.008f;
constexpr float kRayLength = 350.0f;
constexpr int kSpecialTileA = 6;
constexpr int kSpecialTileB = 7;
// Camera moves: rates per second and the distances at which they count as arrived.
constexpr float kLoseRate = 3.0f;
constexpr float kWinRate = 1.5f;
constexpr float kRebirthRate = 3.0f;
constexpr float kTurnRate = 3.0f;
// A step normally covers only a share of the distance left, so the camera closes in without
// landing exactly on its target; within these distances the move counts as finished.
constexpr float kEndArrival = 0.1f;
constexpr float kRebirthArrival = 0.01f;
// Defeat: the shake, the wait before the game-over screen and its repeat while the board still moves.
constexpr float kDefeatShake = 30.0f;
constexpr float kDefeatShakeSeconds = 2.0f;
constexpr float kEndScreenWait = 0.6f;
// The two waits run one after the other: the popup opens 2 s after the win and its text is set 1 s
// later, 3 s after the win.
constexpr float kPopupDelay = 2.0f;
constexpr float kPopupTextDelay = 1.0f;

void Show(const Ref<GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// The line under the win message: what the battle brought in, how many ships it cost them, how long.
std::string WinSummary(int money, size_t enemies, float seconds) {
    // The fraction is cut off, not rounded: 125.9 s becomes 125 and reads 2:05, the seconds padded
    // to two digits.
    const int whole = std::max(0, int(seconds));
    return fmt::format("${} collected  \u00b7  {} {} destroyed  \u00b7  {}:{:02}", money, enemies,
                       enemies == 1 ? "ship" : "ships", whole / 60, whole % 60);
}

// Gives null both when no object has that name and when the object lacks the component, so callers
// need a single check.
template <typename T>
T* ComponentOf(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

namespace {
// The screen stays on while the player fights (a phone would dim between moves) and may dim once the
// battle is won, lost, paused or left.
void KeepScreenOn(bool on) { engine::Engine::Current().device().KeepScreenOn(on); }
}  // namespace

void TheGame::Start() {
    engine::Log("starting TheGame");
    KeepScreenOn(true);
    Show(GameOverCanvas, false);
    Show(WinCanvas, false);
    // Taken before any end-of-round move, as this is the pose a rebirth brings the camera back to.
    rotationBeforeDeath = transform()->rotation();
    positionBeforeDeath = transform()->position();

    if (auto* handler = ComponentOf<AudioHandlerScript>(names::kAudioHandler)) {
        ah = handler;
        ah->fadeSpeed = kBattleMusicFade;
        ah->playGameTheme();
    }

    // Opened without the menus (a test, --scene), the battle still plays the stored profile, never a
    // default one that its first save would write over the player's progress.
    PDO = PDOScript::FindOrCreatePDO("TheGame");
    playerData = PDO->GetComponent<PDOScript>();
    levelsData = PDO->GetComponent<LevelsDOScript>();
    gameGrid = GetComponent<GameGrid>();
    enemiesScript = ComponentOf<EnemiesScript>(names::kEnemies);
    playerScript = ComponentOf<PlayerScript>(names::kPlayerShip);
    gridSplitScript = ComponentOf<MeshSplitScript>(names::kGridQuad);
    shakeScript = GetComponent<ShakeScript>();

    // The fleet is asked for only after the lookups above, because EnemiesCreated does nothing
    // while playerData or playerScript is empty.
    if (enemiesScript && playerData) enemiesScript->CreateEnemies(playerData->CURRENT_LEVEL);

    // Worlds 1 to 3 each show their own set of decorations; any other number, and the 0 that
    // stands for no profile, shows none.
    const int world = playerData ? playerData->CURRENT_WORLD : 0;
    if (world == 3) {
        Show(World3Decorations, true);
    } else if (world == 2) {
        Show(World2Decorations, true);
    } else if (world == 1) {
        Show(World1Decorations, true);
    }

    if (playerData) setLabel(moneyText_, names::kMoneyText, "$ " + std::to_string(playerData->MONEY));
    // This event is what ends the input lock after a swap or a special tile; without it the board
    // would accept one move and then stay shut.
    if (gameGrid) gameGrid->AllItemsOnPlace.Add(this, &TheGame::everythingOnPlace);
}

void TheGame::Update() {
    if (playerData) setLabel(xpText_, names::kXpText, "XP " + std::to_string(playerData->experience));

    // Development keys, for a developer's run only (--dev): a player's stray "q" must never end a battle.
    // The back key belongs to the panels: the pause, the win popup and the game-over screen each read it.
    if (engine::Engine::Current().options().developerKeys) {
        if (engine::Input::GetKeyUp("q")) {
            if (auto* bar = ComponentOf<HealthBarScript>(names::kPlayerHealthBar))
                bar->DecreaseHealth(bar->currentHealth);
        }
        if (engine::Input::GetKeyUp("1")) LoadGunSlot1();
        if (engine::Input::GetKeyUp("2")) LoadGunSlot2();
    }

    // Until ReadyToStart clears this flag, only the XP label and the development keys above are
    // served.
    if (startingUp) return;

    if (cameraToLosePosition) {
        // With no enemy left to face (a defeat after the last one went) the camera keeps its turn.
        engine::Transform* enemy = enemiesScript ? enemiesScript->GetEnemyTransform() : nullptr;
        // The same step moveCamera is about to take, worked out beforehand so that the camera
        // faces the enemy from where it will stand after this frame rather than from where it
        // stood before.
        glm::vec3 next =
            transform()->position() + (cameraEndPosition - transform()->position()) *
                                          std::clamp(engine::Time::deltaTime() * kLoseRate, 0.0f, 1.0f);
        glm::quat facing;
        // A direction of almost no length has no orientation to derive, so in that case a null
        // rotation is passed and the camera only moves.
        bool turn = enemy && glm::length(enemy->position() - next) > 1e-6f;
        if (turn) facing = engine::LookRotation(enemy->position() - next);
        if (moveCamera(cameraEndPosition, kLoseRate, turn ? &facing : nullptr) < kEndArrival) {
            cameraToLosePosition = false;
        }
    }
    if (cameraToWinPosition) {
        // As in the defeat move, the facing is taken from the position after this step, but
        // towards the fixed point WonRound stored, so it does not depend on an enemy that is
        // already gone.
        glm::vec3 next =
            transform()->position() + (cameraEndPosition - transform()->position()) *
                                          std::clamp(engine::Time::deltaTime() * kWinRate, 0.0f, 1.0f);
        glm::quat facing;
        bool turn = glm::length(cameraEndLookAtPosition - next) > 1e-6f;
        if (turn) facing = engine::LookRotation(cameraEndLookAtPosition - next);
        if (moveCamera(cameraEndPosition, kWinRate, turn ? &facing : nullptr) < kEndArrival) {
            cameraToWinPosition = false;
        }
    }
    // The camera moves only while doRebirth is set, since the second operand is not evaluated
    // otherwise. On arrival the block reverses what Died did: input opens, the fleet fights on,
    // the reset button returns, the ship is restored and ReadyToStart lays a new board.
    if (doRebirth && moveCamera(positionBeforeDeath, kRebirthRate, &rotationBeforeDeath) < kRebirthArrival) {
        doRebirth = false;
        dontReact = false;
        if (enemiesScript) enemiesScript->ResumeFighting();
        Show(ResetGridButton, true);
        if (playerScript) playerScript->Rebirth();
        ReadyToStart();
    }

    // Every way to lock the board meets here: a swap, a special tile, a defeat and a win all set
    // the flag. The camera moves stand above this line because they have to run while input is
    // locked.
    if (dontReact) return;
    checkMouseInput();
    checkTouchInput();
    // Both slots stay filled until everythingOnPlace empties them. Setting dontReact at the end is
    // therefore what keeps the same swap from being started again on the next frame.
    if (selectedGridItems[0] && selectedGridItems[1] && gameGrid) {
        GameObject* first = selectedGridItems[0].get();
        GameObject* second = selectedGridItems[1].get();
        // The swap starts: the tiles stop looking selected.
        for (int slot = 0; slot < 2; ++slot) {
            if (auto* tile = selectedGridItems[size_t(slot)]->GetComponent<GridItemScript>())
                tile->SetSelected(false);
        }
        gameGrid->MoveItems(first, second);
        if (ah) ah->playSwap();
        dontReact = true;
    }
}

// Moves this object and GameCamera together by a share of the remaining distance and returns what
// is left. From 10 units away at rate 3, a frame of 0.1 s covers 30 per cent, so the camera moves
// 3 units and 7 is returned. The clamp stops a long frame from overshooting the target. Turning
// has its own rate, kTurnRate, whatever rate the caller passes; a null rotation keeps the current
// one.
float TheGame::moveCamera(const glm::vec3& target, float rate, const glm::quat* rotation) {
    const float dt = engine::Time::deltaTime();
    engine::Transform* own = transform();
    glm::vec3 position = own->position() + (target - own->position()) * std::clamp(dt * rate, 0.0f, 1.0f);
    glm::quat turned = own->rotation();
    if (rotation) turned = glm::slerp(turned, *rotation, std::min(dt * kTurnRate, 1.0f));
    if (GameCamera) {
        GameCamera->transform()->SetPosition(position);
        GameCamera->transform()->SetRotation(turned);
    }
    own->SetPosition(position);
    own->SetRotation(turned);
    return glm::length(target - position);
}

// Looks the label up by name on first use and keeps it in the caller's reference; while none is
// found, each call searches again. The text is assigned only when it differs, which matters for
// the XP label that is refreshed every frame.
void TheGame::setLabel(Ref<engine::Text>& label, const char* name, const std::string& text) {
    if (!label) label = ComponentOf<engine::Text>(name);
    if (label && label->text != text) label->text = text;
}

// ---------------------------------------------------------------------------------------------------------
// Start of play

void TheGame::EnemiesCreated() {
    if (!playerData || !playerScript) return;
    playerScript->PrepareWeaponSlots(PDOScript::GetWeaponTypeByID(playerData->SLOT_1),
                                     PDOScript::GetWeaponTypeByID(playerData->SLOT_2));
    playerScript->SetWeaponTargets(playerData->SLOT_1_TARGET, playerData->SLOT_2_TARGET);
    playerScript->EnemiesReady();
}

void TheGame::ReadyToStart() {
    // A negative value means that the fight has not begun. A rebirth comes through here again and
    // keeps the first start, so the time in the win summary covers the whole battle.
    if (fightStartedAt_ < 0.0f) fightStartedAt_ = engine::Time::time();
    if (gameGrid) gameGrid->CreateGrid();
    // A selection made on the previous board must not carry over to the new one, where it could
    // pair with a fresh tile.
    selectSlot(0, nullptr);
    selectSlot(1, nullptr);
    startingUp = false;
}

void TheGame::everythingOnPlace() {
    if (ah) ah->endCascade();
    selectSlot(0, nullptr);
    selectSlot(1, nullptr);
    // A cascade still under way when the round ended settles later; the input stays locked for good then.
    if (won_ || dying_) return;
    dontReact = false;
}

// ---------------------------------------------------------------------------------------------------------
// Input and selection

void TheGame::checkMouseInput() {
    // Tests whether the button is held, not whether it was just pressed, so this runs on every
    // frame of a drag. Sliding from a tile onto its neighbour thus selects both and starts a swap,
    // just as two separate clicks do.
    if (!gameGrid || gameGrid->StillMoving() || !engine::Input::GetMouseButton(0)) return;
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(glm::vec2(engine::Input::mousePosition()));
    if (!engine::Physics::Raycast(ray, _hit, kRayLength, _layerMask)) return;
    _hitCollider = _hit.collider;
    GameObject* go = _hit.collider->gameObject();
    if (go->GetComponent<GridItemScript>()) handleSelection(go);
}

// While a single finger is down, the tile under it is selected and its collider remembered;
// lifting the finger selects the remembered tile once more. The second pass usually changes
// nothing, because handleSelection ignores a tile that is already first.
void TheGame::checkTouchInput() {
    if (!gameGrid || gameGrid->StillMoving()) return;
    if (engine::Input::touchCount() == 1) {
        engine::Touch touch = engine::Input::GetTouch(0);
        _phase = touch.phase;
        if (_phase == engine::TouchPhase::Began || _phase == engine::TouchPhase::Moved) {
            auto* camera = GetComponent<engine::Camera>();
            if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(touch.position), _hit, kRayLength,
                                                   _layerMask)) {
                _hitCollider = _hit.collider;
                _didHit = true;
                GameObject* go = _hit.collider->gameObject();
                if (go->GetComponent<GridItemScript>()) handleSelection(go);
            }
        }
    }
    if (_phase == engine::TouchPhase::Ended) {
        // _phase outlives the frame and is not refreshed when no finger is down, so it is moved
        // off Ended here; otherwise the same lift would be handled again on later frames.
        _phase = engine::TouchPhase::Stationary;
        if (_didHit && _hitCollider) {
            GameObject* go = _hitCollider->gameObject();
            if (go->GetComponent<GridItemScript>()) handleSelection(go);
        }
        // Cleared so that a later touch which hits nothing does not select the tile of this one.
        _didHit = false;
    }
}

void TheGame::handleSelection(GameObject* go) {
    if (!go || !gameGrid || gameGrid->StillMoving()) return;
    auto* tile = go->GetComponent<GridItemScript>();
    if (!tile) return;
    // A special tile needs no partner: one touch sets it off and locks the board. A tile selected
    // earlier stays in its slot until everythingOnPlace clears it.
    if (tile->ITEM_TYPE == kSpecialTileA || tile->ITEM_TYPE == kSpecialTileB) {
        dontReact = true;
        if (ah) ah->playSfx();
        gameGrid->RemoveSpecialItem(go);
        return;
    }
    if (selectedGridItems[0] && selectedGridItems[1]) return;
    if (!selectedGridItems[0]) {
        selectSlot(0, go);
        return;
    }
    // A held button reports the same tile frame after frame, so a repeat is ignored rather than
    // treated as a request to deselect.
    if (selectedGridItems[0].get() == go) return;
    auto* first = selectedGridItems[0]->GetComponent<GridItemScript>();
    // A neighbour completes the pair, and Update starts the swap in the same frame. Any other tile
    // becomes the new first choice, so the player never has to cancel a selection.
    if (first && isNextToEachOther(first, tile)) {
        selectSlot(1, go);
    } else {
        selectSlot(0, go);
    }
}

// Puts a tile in a slot, or empties it when go is null, and keeps the selected look in step: a
// different previous tile loses it before the new one gains it. Only slot 0 plays the select
// sound, since filling slot 1 leads straight to the swap and its own sound.
void TheGame::selectSlot(int slot, GameObject* go) {
    Ref<GameObject>& entry = selectedGridItems[size_t(slot)];
    if (entry && entry.get() != go) {
        if (auto* tile = entry->GetComponent<GridItemScript>()) tile->SetSelected(false);
    }
    entry = go;
    if (go && slot == 0 && ah) ah->playSelect();
    if (go) {
        if (auto* tile = go->GetComponent<GridItemScript>()) tile->SetSelected(true);
    }
}

bool TheGame::isNextToEachOther(GridItemScript* gridItemA, GridItemScript* gridItemB) const {
    if (!gridItemA || !gridItemB) return false;
    auto a = gridItemA->GetPosition();
    auto b = gridItemB->GetPosition();
    // Cells (2,3) and (2,4) differ by 0 and 1 and count as neighbours; (2,3) and (3,4) differ by 1
    // and 1 and do not, and a cell compared with itself gives 0 and 0, which fails too.
    int rows = std::abs(a[0] - b[0]);
    int cols = std::abs(a[1] - b[1]);
    return (rows == 1 && cols == 0) || (rows == 0 && cols == 1);
}

// ---------------------------------------------------------------------------------------------------------
// Hit handlers

void TheGame::ShootLaser() {
    if (!enemiesScript || !playerScript) return;
    if (GameObject* target = enemiesScript->getRandomFighterGO()) playerScript->ShootLaser(target);
}

void TheGame::LoadGunSlot1() {
    if (playerScript) playerScript->ShootWeaponInSlot(1);
}

void TheGame::LoadGunSlot2() {
    if (playerScript) playerScript->ShootWeaponInSlot(2);
}

void TheGame::CollectMoney() {
    if (!playerData) return;
    if (ah) ah->playCoin();
    playerData->EarnMoney(1);
    // Counted apart from the profile's money, which also holds earlier savings and the level
    // reward, so that the win summary can name what this battle's tiles brought in.
    ++moneyCollected_;
    playerData->UpdateExperience();
    setLabel(moneyText_, names::kMoneyText, "$ " + std::to_string(playerData->MONEY));
}

void TheGame::HealthIncrement() {
    if (ah) ah->playRepair();
    if (playerScript) playerScript->AddHealth();
}

// Follows the target choice stored for the slot: 2 takes the weakest enemy, 1 the most powerful,
// anything else a random one. Any useSlot other than 1 reads the second slot's choice. A random
// enemy also stands in when the preferred search finds none, and the result can still be null.
GameObject* TheGame::GetTargetEnemy(int useSlot) {
    if (!enemiesScript) return nullptr;
    int choice = 0;
    if (playerData) choice = useSlot == 1 ? playerData->SLOT_1_TARGET : playerData->SLOT_2_TARGET;
    GameObject* target = nullptr;
    if (choice == 2) {
        target = enemiesScript->getWeakestFighterGO();
    } else if (choice == 1) {
        target = enemiesScript->getMostPowerfulFighterGO();
    }
    return target ? target : enemiesScript->getRandomFighterGO();
}

void TheGame::PlayerGotHit(float power, bool noShake) {
    // A win stands: fire still under way when the last enemy went lands harmlessly.
    if (won_ || !playerScript) return;
    playerScript->GotHit(power);
    const float h = playerScript->GetHealth();
    const float maxHealth = playerData ? playerData->MAX_HEALTH : 0.0f;
    // The effects below belong to a hull under a third of MAX_HEALTH: with 100, a hit that leaves
    // 40 ends here and one that leaves 30 goes on.
    if (h >= maxHealth / 3.0f) return;
    if (ah) ah->playThump();
    // A hit flagged noShake still makes its sound but leaves the camera and the grid's mesh alone.
    if (noShake) return;
    // The closer the hull is to breaking, the harder the shake: 30 left gives 10 - 6 = 4, and 5
    // left gives 10 - 1 = 9.
    if (shakeScript) shakeScript->Shake(std::abs(10.0f - h / 5.0f));
    if (gridSplitScript) gridSplitScript->SplitMesh();
}

// ---------------------------------------------------------------------------------------------------------
// The end of the round

void TheGame::WonRound() {
    // Guards the payout: a second report of the same win would pay the reward and raise the level
    // again.
    if (won_) return;
    won_ = true;
    KeepScreenOn(false);
    if (dying_) {
        // The boss blew up after the hull broke: the victory replaces the game-over screen.
        dying_ = false;
        cameraToLosePosition = false;
        Show(GameOverCanvas, false);
        ShowHud(true);
    }
    dontReact = true;
    // A rebirth still on its way back (the reward came just before the boss's last explosion) is dropped:
    // it would build a new board under the win popup.
    doRebirth = false;
    cameraToWinPosition = true;
    if (enemiesScript) {
        // Without such a transform the camera keeps the look-at point it already had.
        if (engine::Transform* last = enemiesScript->GetLastBlownEnemyTransform()) {
            cameraEndLookAtPosition = last->position();
        }
    }
    Show(ResetGridButton, false);
    if (!playerData) return;
    // Read before CURRENT_LEVEL goes up below, so the reward is that of the level just beaten.
    const int reward = playerData->CalculateRewarForLevel(playerData->CURRENT_LEVEL);
    // Worked out wide: a stored level or income line may hold anything.
    const int64_t L = playerData->INCOME_UPGRADE_LEVEL;
    // Level 0 earns nothing and level 5 earns 5 * 15 = 75. The product is formed in 64 bits and
    // then brought back into the range of an int.
    const int incomeBonus = PDOScript::Saturate(L * (L + 10));
    playerData->CURRENT_LEVEL = PDOScript::SaturatingAdd(playerData->CURRENT_LEVEL, 1);
    playerData->EarnMoney(int64_t(reward) + incomeBonus);
    setLabel(moneyText_, names::kMoneyText, "$ " + std::to_string(playerData->MONEY));
    playerData->CheckAndUnlock();
    // Saved once level, money and unlocks are all updated and before the popup's delay, so leaving
    // the battle during the wait does not lose the win.
    playerData->SaveData();
    StartRoutine(ShowWinPopup(reward, incomeBonus));
}

engine::Routine TheGame::ShowWinPopup(int reward, int incomeBonus) {
    // Timed at the win, before the wait for the popup.
    const float fightSeconds = fightStartedAt_ < 0.0f ? 0.0f : engine::Time::time() - fightStartedAt_;
    co_await engine::WaitSeconds{kPopupDelay};
    Show(WinCanvas, true);
    ShowHud(false);
    co_await engine::WaitSeconds{kPopupTextDelay};
    if (!playerData || !levelsData) co_return;
    engine::Log("CURRENT WORLD is {}", playerData->CURRENT_WORLD);
    const EnemyClan& clan = levelsData->GetEnemyClan(playerData->CURRENT_WORLD);
    // WonRound has already raised the level, so the beaten fleet is one below: after winning level
    // 7 the profile says 8 and the ships of 7 are counted.
    const size_t fleet = levelsData->GetEnemies(playerData->CURRENT_LEVEL - 1).size();
    const bool single = fleet == 1;
    const std::string noun = single ? clan.Singular : clan.Plural;
    std::string message = "You successfully defeated the " + noun + "!\n\n$" + std::to_string(reward) +
                          " reward has been added to your account!";
    if (enemiesScript && enemiesScript->BossLevel()) {
        message = "You successfully defeated the Boss of " + clan.Name +
                  " and the next Target is now unlocked!\n\n$" + std::to_string(reward) +
                  " reward has been added to your account!";
    }
    if (incomeBonus > 0)
        message += "\n\n$" + std::to_string(incomeBonus) + " income bonus has also been added.";
    if (WinCanvas) {
        if (auto* win = WinCanvas->GetComponent<WinScript>()) {
            win->UpdateWinText(message);
            win->SetSummary(WinSummary(moneyCollected_, fleet, fightSeconds));
        }
    }
}

// Starts the defeat: input is locked, the fleet stops, the profile is saved and the board is
// cleared, while the routine started here leads to the game-over screen. dying_ stays set until a
// rebirth or a win clears it, and the later steps rely on it.
void TheGame::Died() {
    // A win stands, whichever comes first.
    if (won_ || dying_) return;
    dying_ = true;
    KeepScreenOn(false);
    dontReact = true;
    StartRoutine(shakeAWhile());
    if (gridSplitScript) gridSplitScript->BlowMesh();
    if (enemiesScript) enemiesScript->StopFighting();
    if (playerData) playerData->SaveData();
    if (gameGrid) gameGrid->RemoveAllItems();
    Show(ResetGridButton, false);
}

engine::Routine TheGame::shakeAWhile() {
    if (shakeScript) shakeScript->Shake(kDefeatShake);
    co_await engine::WaitSeconds{kDefeatShakeSeconds};
    // The first look at whether the screen can open comes 2.0 + 0.6 = 2.6 s after the defeat.
    StartRoutine(waitBeforeEndScreen());
}

engine::Routine TheGame::waitBeforeEndScreen() {
    co_await engine::WaitSeconds{kEndScreenWait};
    // A victory in the meantime (a boss's last explosion) or a rebirth ends the defeat sequence.
    if (!dying_) co_return;
    // The wait repeats in steps of 0.6 s until the board is still: tiles that settle at 2.8 s let
    // the screen open at 3.2 s. Each round tests dying_ anew, as the outcome can change while
    // waiting.
    if (gameGrid && gameGrid->StillMoving()) {
        StartRoutine(waitBeforeEndScreen());
        co_return;
    }
    Show(GameOverCanvas, true);
    ShowHud(false);
    cameraToLosePosition = true;
}

// Only begins the return: the old board and the defeat's screen go at once, but dontReact stays
// set until Update has brought the camera home and finished the rebirth. Clearing dying_ also ends
// a game-over wait that is still pending.
void TheGame::Rebirth() {
    // A reward can arrive after the round was won (the boss's last explosion ended during the
    // advertisement): the player keeps the win, and the win camera and popup are left alone.
    if (won_) {
        engine::Log("The round is already won; the reward brings no rebirth");
        return;
    }
    engine::Log("REBIRTH");
    dying_ = false;
    KeepScreenOn(true);
    Show(GameOverCanvas, false);
    ShowHud(true);
    if (gameGrid) gameGrid->InstantDestroyAll();
    // The torn plate's fragments would still be flying over the new board.
    if (gridSplitScript) gridSplitScript->ClearFragments();
    // Left set, either flag would pull the camera towards the end position in the same frames in
    // which the rebirth pulls it back.
    cameraToLosePosition = false;
    cameraToWinPosition = false;
    doRebirth = true;
}

void TheGame::ContinueToNextRound() {
    const int world = playerData ? playerData->CURRENT_WORLD : 1;
    engine::SceneManager::LoadScene(LevelsDOScript::LevelSelectionScene(world));
}

void TheGame::ShowHud(bool visible) {
    for (const Ref<engine::Canvas>& canvas : HudCanvases) {
        if (canvas) canvas->SetEnabled(visible);
    }
}

void TheGame::OnDestroy() {
    // At shutdown the engine may be gone before this component, and KeepScreenOn reaches the
    // device through the current engine.
    if (engine::Engine::HasCurrent()) KeepScreenOn(false);
}

void TheGame::OpenMainMenu() { engine::SceneManager::LoadScene("mainmenu"); }

}  // namespace game
