#include "game/main_game/MoveHint.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include "game/FrameScale.hpp"
#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/TheGame.hpp"

namespace game {

void MoveHint::Start() {
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera))
        game_ = camera->GetComponent<TheGame>();
}

bool MoveHint::HintsOn() { return AudioHandlerScript::StoredSetting(AudioHandlerScript::kHintsSetting); }

bool MoveHint::boardOpen() const {
    const TheGame* game = game_.get();
    const GameGrid* grid = game ? game->gameGrid.get() : nullptr;
    return grid && !game->startingUp && !game->dontReact && !game->roundWon() && !game->roundLost() &&
           !grid->StillMoving() && !grid->ItemsMatrix.empty();
}

void MoveHint::Update() {
    // A swap or a special tap locks the input until the board settles: the clock starts again from there.
    if (!boardOpen()) {
        idle_ = 0.0f;
        stopHint();
        return;
    }
    idle_ += engine::Time::deltaTime();
    // A selected tile lifts off the plate: the hint keeps still meanwhile rather than pull it about.
    const bool selecting = game_->selectedGridItems[0] || game_->selectedGridItems[1];
    if (idle_ < IDLE_SECONDS || selecting || !HintsOn()) {
        stopHint();
        return;
    }
    if (!move_) startHint();
    if (!move_) return;
    if (!tiles_[0] || !tiles_[1]) {
        stopHint();
        return;
    }
    phase_ += ROCK_PHASE_PER_FRAME * FrameScale();
    // Both tiles lean in together and come back to rest: half a sine, then a pause as long.
    const float lean = ROCK_DISTANCE * std::max(0.0f, std::sin(phase_));
    const glm::vec3 towards = rest_[1] - rest_[0];
    tiles_[0]->transform()->localPosition = rest_[0] + towards * lean;
    tiles_[1]->transform()->localPosition = rest_[1] - towards * lean;
    // The glow swells as the tiles lean in.
    const float pulse = ROCK_DISTANCE > 0.0f ? lean / ROCK_DISTANCE : 1.0f;
    for (const auto& tile : tiles_) tile->SetHinted(true, pulse);
}

void MoveHint::OnDestroy() { stopHint(); }

void MoveHint::startHint() {
    GameGrid* grid = game_->gameGrid.get();
    const std::vector<BoardMove> moves = FindMoves(KindsOf(*grid));
    if (moves.empty()) return;
    const BoardMove& move = moves.front();
    for (size_t i = 0; i < 2; ++i) {
        const std::array<int, 2> cell = i == 0 ? move.a : move.b;
        tiles_[i] = grid->ItemsMatrix[size_t(cell[0])][size_t(cell[1])];
        if (!tiles_[i]) return;
        rest_[i] = tiles_[i]->transform()->localPosition;
    }
    move_ = move;
    phase_ = 0.0f;
}

void MoveHint::stopHint() {
    for (size_t i = 0; i < 2; ++i) {
        if (move_ && tiles_[i]) {
            tiles_[i]->transform()->localPosition = rest_[i];
            tiles_[i]->SetHinted(false);
        }
        tiles_[i] = {};
    }
    move_.reset();
}

}  // namespace game
