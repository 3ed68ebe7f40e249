/*
 * Runs the screen that follows a defeat: each time it is enabled it settles the rewarded offer and
 * shuts its buttons through guard_, Update opens them again, and the ways out load another scene.
 */
#include "game/main_game/GameOverScript.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"

#include "game/ads/RewardedAdScript.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

void GameOverScript::Start() {
    PDO = PDOScript::FindOrCreatePDO("GameOverScript");
    playerData = PDO->GetComponent<PDOScript>();
}

void GameOverScript::OnEnable() {
    // Asked once, as the screen appears; an advertisement that becomes ready later is not offered.
    bool available = RewardedAdScript && RewardedAdScript->IsRewardedAdAvailable();
    if (RewardButton) RewardButton->SetActive(available);
    // Collected at the first showing and kept for later ones; inactive buttons are included, so a
    // reward button hidden just above is guarded too.
    if (buttons_.empty()) {
        for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true))
            buttons_.emplace_back(button);
    }
    guard_.Arm(buttons_);
}

void GameOverScript::Update() {
    guard_.Update(buttons_);
    // Escape does not go through a click, so interactable is tested here to hold the key back as
    // well.
    if (BackButton && BackButton->interactable && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        BackButton->Invoke();
}

void GameOverScript::LoadLevelSelection() {
    if (!playerData) return;
    engine::SceneManager::LoadScene(LevelsDOScript::LevelSelectionScene(playerData->CURRENT_WORLD));
}

void GameOverScript::Retry() { engine::SceneManager::LoadScene("upgradescreen"); }

void GameOverScript::LoadMainMenu() { engine::SceneManager::LoadScene("mainmenu"); }

}  // namespace game
