#include "game/main_game/GameOverScript.hpp"

namespace game {

void GameOverScript::Start() {}
void GameOverScript::OnEnable() {}
void GameOverScript::LoadLevelSelection() {}
void GameOverScript::Retry() {}
void GameOverScript::LoadMainMenu() {}

}  // namespace game
