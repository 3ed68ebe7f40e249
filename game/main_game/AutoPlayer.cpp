/*
 * Plays a battle unattended by sending clicks to the input system, as a player's pointer would.
 * One chain of routines drives it: each step waits, looks at what is on screen, acts on that alone
 * and starts the next step. A win popup is handled before a game over screen, and the board only
 * when neither shows. On the board a special tile goes before a swap, and the reset button is
 * tried only when no swap makes a run.
 */
#include "game/main_game/AutoPlayer.hpp"

#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

namespace game {

namespace {

// These values index BoardMove::clearedByKind and are compared with ITEM_TYPE, so they have to
// follow the board's tile numbering.
enum Kind { kRepair = 1, kLaser = 2, kSlot1 = 3, kSlot2 = 4, kSpecialA = 6, kSpecialB = 7 };

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

// Searches the whole tree depth first, root included, with a stack in place of recursion. The last
// child pushed is visited first, which decides between objects of the same name.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& root, const char* name) {
    if (!root) return nullptr;
    std::vector<engine::Transform*> open{root->transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (t->gameObject()->name == name) return t->gameObject();
        for (engine::Transform* child : t->children()) open.push_back(child);
    }
    return nullptr;
}

}  // namespace

void AutoPlayer::Start() {
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera))
        game_ = camera->GetComponent<TheGame>();
    StartRoutine(play());
}

// Tuples compare from left to right, so the number of tiles cleared outweighs their kinds: 5 tiles
// of any kind beat 4 with repairs among them. On a full tie the strict comparison keeps the
// earlier move of FindMoves; without moves the result is empty.
std::optional<BoardMove> AutoPlayer::ChooseMove(const BoardKinds& kinds, bool enemiesLeft, bool hullLow) {
    std::optional<BoardMove> best;
    auto key = [&](const BoardMove& m) {
        // A zero here makes all moves tie on repairs, leaving the choice to weapons. With a low
        // hull, three repairs (3, 3, 0) beat three lasers (3, 0, 3); otherwise the repairs score
        // (3, 0, 0) and lose.
        const int repairs = hullLow ? m.clearedByKind[kRepair] : 0;
        const int weapons =
            enemiesLeft ? m.clearedByKind[kLaser] + m.clearedByKind[kSlot1] + m.clearedByKind[kSlot2] : 0;
        return std::tuple{m.cleared, repairs, weapons};
    };
    for (const BoardMove& move : FindMoves(kinds)) {
        if (!best || key(move) > key(*best)) best = move;
    }
    return best;
}

engine::GameObject* AutoPlayer::waitingSpecialTile() const {
    GameGrid* grid = game_ ? game_->gameGrid.get() : nullptr;
    if (!grid) return nullptr;
    for (const auto& row : grid->ItemsMatrix) {
        for (const auto& cell : row) {
            if (cell && (cell->ITEM_TYPE == kSpecialA || cell->ITEM_TYPE == kSpecialB))
                return cell->gameObject();
        }
    }
    return nullptr;
}

void AutoPlayer::clickWorld(const engine::GameObject* object) {
    auto* camera = game_ ? game_->GetComponent<engine::Camera>() : nullptr;
    if (!camera || !object) return;
    // The camera sits on the same object as TheGame, so it turns the tile's world position into
    // the screen point to click.
    glm::vec3 screen = camera->WorldToScreenPoint(object->transform()->position());
    engine::Engine::Current().input().Click(glm::vec2(screen));
}

void AutoPlayer::clickUi(const engine::GameObject* object) {
    if (!object) return;
    auto corners = engine::RectTransform::Of(const_cast<engine::GameObject*>(object))->worldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    engine::Engine::Current().input().Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
}

engine::Routine AutoPlayer::play() {
    co_await engine::WaitSeconds{THINK_SECONDS};
    TheGame* game = game_.get();
    if (!game) co_return;

    if (Shown(game->WinCanvas)) {
        // The popup types its message a letter at a time: continue only once it is all there and has
        // had a moment to be read.
        auto* win = game->WinCanvas->GetComponent<WinScript>();
        if (!pressedContinue_ && win && win->MessageTyped()) {
            pressedContinue_ = true;
            co_await engine::WaitSeconds{READ_SECONDS};
            // Fetched again because the game or its popup may have gone during the wait.
            game = game_.get();
            if (game && Shown(game->WinCanvas)) clickUi(Child(game->WinCanvas, kContinueButton));
        }
    } else if (Shown(game->GameOverCanvas)) {
        auto* screen = game->GameOverCanvas->GetComponent<GameOverScript>();
        // The screen's buttons take no press in its first moments: the player waits them out.
        if (!screen || screen->ButtonsAnswer()) {
            if (screen && Shown(screen->RewardButton)) {
                // The reward is clicked once; the flag then also holds back the retry press until
                // a step finds the board in play again.
                if (!waitingForReward_) clickUi(screen->RewardButton.get());
                waitingForReward_ = true;
            } else if (!pressedRetry_ && !waitingForReward_) {
                clickUi(Child(game->GameOverCanvas, kRetryButton));
                pressedRetry_ = true;
            }
        }
    } else {
        waitingForReward_ = false;
        GameGrid* grid = game->gameGrid.get();
        const bool open = grid && !game->startingUp && !game->dontReact && !grid->StillMoving();
        if (open) {
            if (engine::GameObject* special = waitingSpecialTile()) {
                clickWorld(special);
            } else {
                const bool enemiesLeft = game->enemiesScript && game->enemiesScript->getRandomFighterGO();
                bool hullLow = false;
                if (game->playerScript && game->playerData) {
                    // Strictly below a third: with a maximum of 90, a health of 29 is low and 30
                    // is not.
                    hullLow = game->playerScript->GetHealth() < game->playerData->MAX_HEALTH / 3.0f;
                }
                if (auto move = ChooseMove(KindsOf(*grid), enemiesLeft, hullLow)) {
                    // No wait lies between reading the kinds and this click, so the chosen cell
                    // still holds its tile.
                    clickWorld(grid->ItemsMatrix[size_t(move->a[0])][size_t(move->a[1])]->gameObject());
                    co_await engine::WaitSeconds{CLICK_SECONDS};
                    // The board may have been thrown away meanwhile (a defeat empties it).
                    grid = game_ ? game_->gameGrid.get() : nullptr;
                    if (grid && !grid->ItemsMatrix.empty()) {
                        if (GridItemScript* second =
                                grid->ItemsMatrix[size_t(move->b[0])][size_t(move->b[1])].get()) {
                            clickWorld(second->gameObject());
                        }
                    }
                } else if (Shown(game->ResetGridButton)) {
                    clickUi(game->ResetGridButton.get());
                }
            }
        }
    }
    // Started only after this step's waits are over, so two steps never overlap.
    StartRoutine(play());
}

}  // namespace game
