#include "game/main_game/WinScript.hpp"

namespace game {

void WinScript::Start() {}
void WinScript::UpdateWinText(const std::string& text) {}
engine::Routine WinScript::winTextUpdate() { return {}; }

}  // namespace game
