/*
 * Runs two independent lessons over the battle board: a hand that acts out a valid swap, and a
 * label over a special tile. Start decides from the stored flag and the profile whether the hand
 * lesson applies. Update then watches the board go from open to locked to detect the first move,
 * stores the flag and drives the hand while the board is open. The label keeps its own stored flag
 * and runs whether or not the hand lesson does. Both are placed by projecting a tile's world
 * position through the battle camera into canvas units.
 */
#include "game/main_game/FirstBattleGuide.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/FrameScale.hpp"
#include "game/Names.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/GridItemScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

constexpr int kSpecialA = 6;
constexpr int kSpecialB = 7;

// The hand's loop, in fractions of one loop: it presses the first tile, drags onto the second, holds
// there and is gone for a moment before it starts again.
constexpr float kPressEnd = 0.2f;
constexpr float kDragEnd = 0.65f;
constexpr float kHoldEnd = 0.85f;
// How much smaller the pressing hand draws.
constexpr float kPressedScale = 0.85f;
// The label floats this far above the special tile, in canvas pixels, and swells by this fraction.
constexpr float kTapLift = 90.0f;
constexpr float kTapSwell = 0.15f;

// Calls SetActive only on a change, so the per-frame callers don't toggle the object again and
// again; an empty reference is ignored.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// The profile may be null; then the stored flag alone decides.
bool FirstBattleGuide::Taught(const PDOScript* profile) {
    if (engine::PlayerPrefs::GetInt(kTaughtKey, 0) != 0) return true;
    // Winning a level opens the next one.
    return profile && profile->UNLOCKED_LEVELS > 1;
}

void FirstBattleGuide::Start() {
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera))
        game_ = camera->GetComponent<TheGame>();
    const PDOScript* profile = nullptr;
    if (engine::GameObject* pdo = engine::GameObject::Find(names::kPDO))
        profile = pdo->GetComponent<PDOScript>();
    teaching_ = !Taught(profile);
    // Update never touches the legend, so it stays up after the first move has ended the hand's
    // lesson.
    Show(Legend, teaching_);
    Show(Hand, false);
    Show(TapLabel, false);
}

bool FirstBattleGuide::boardOpen() const {
    const TheGame* game = game_.get();
    const GameGrid* grid = game ? game->gameGrid.get() : nullptr;
    return grid && !game->startingUp && !game->dontReact && !game->roundWon() && !game->roundLost() &&
           !grid->StillMoving() && !grid->ItemsMatrix.empty();
}

// Checks nothing itself: it needs a controller, a grid and a cell inside the matrix. updateHand,
// its caller, runs only while boardOpen() holds. An empty cell gives null.
GridItemScript* FirstBattleGuide::tileAt(const std::array<int, 2>& cell) const {
    const GameGrid& grid = *game_->gameGrid;
    return grid.ItemsMatrix[size_t(cell[0])][size_t(cell[1])].get();
}

void FirstBattleGuide::Update() {
    const bool open = boardOpen();
    // The input locks the moment a swap or a special tap starts: that was the player's first move.
    if (teaching_ && wasOpen_ && !open && game_ && game_->dontReact && !game_->roundWon() &&
        !game_->roundLost()) {
        teaching_ = false;
        engine::PlayerPrefs::SetInt(kTaughtKey, 1);
        engine::PlayerPrefs::Save();
    }
    // Stored after the test above, which needs the previous frame's value to see the board go from
    // open to locked.
    wasOpen_ = open;
    if (teaching_ && open) {
        updateHand();
    } else {
        // Forgetting the swap makes the next open board search afresh and start the loop from the
        // press.
        move_.reset();
        Show(Hand, false);
    }
    updateTapLabel();
}

void FirstBattleGuide::updateHand() {
    // A tile gone under the shown swap (a new board, a cascade) reads empty and asks for a new swap.
    const bool same = move_ && moveTiles_[0] && moveTiles_[1] && moveTiles_[0].get() == tileAt(move_->a) &&
                      moveTiles_[1].get() == tileAt(move_->b);
    // The search runs only when the shown swap is no longer valid, which spares a board scan per
    // frame and keeps the hand on one swap.
    if (!same) {
        const std::vector<BoardMove> moves = FindMoves(KindsOf(*game_->gameGrid));
        if (moves.empty()) {
            move_.reset();
            Show(Hand, false);
            return;
        }
        move_ = moves.front();
        // The tiles are kept along with the cells because the cells alone would not reveal that
        // other tiles have moved into them.
        moveTiles_ = {tileAt(move_->a), tileAt(move_->b)};
        loop_ = 0.0f;
    }
    if (!moveTiles_[0] || !moveTiles_[1]) return;
    // At a frame scale of 1 a loop takes 120 frames; fmod carries the remainder over into the next
    // loop.
    loop_ = std::fmod(loop_ + HAND_LOOP_PER_FRAME * FrameScale(), 1.0f);
    const glm::vec3 from = moveTiles_[0]->transform()->position();
    const glm::vec3 to = moveTiles_[1]->transform()->position();
    if (loop_ < kPressEnd) {
        // Shrinks from full size to kPressedScale as the press goes on: at loop_ 0.1, halfway, the
        // scale is 0.85 + 0.15 * 0.5 = 0.925.
        placeHand(from, kPressedScale + (1.0f - kPressedScale) * (1.0f - loop_ / kPressEnd));
    } else if (loop_ < kDragEnd) {
        const float t = (loop_ - kPressEnd) / (kDragEnd - kPressEnd);
        // Smoothstep easing, slow at both tiles and quickest between them: at loop_ 0.3125, t is
        // 0.25 and the hand has covered about 0.16 of the way.
        placeHand(glm::mix(from, to, t * t * (3.0f - 2.0f * t)), kPressedScale);
    } else if (loop_ < kHoldEnd) {
        placeHand(to, kPressedScale);
    } else {
        Show(Hand, false);
        return;
    }
    Show(Hand, true);
}

void FirstBattleGuide::placeHand(const glm::vec3& world, float press) {
    auto* camera = game_->GetComponent<engine::Camera>();
    if (!camera || !Hand) return;
    auto* rect = engine::RectTransform::Of(Hand.get());
    const engine::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    // With both anchors at zero the position counts from the canvas corner. Screen pixels are
    // divided by the canvas scale to get canvas units: pixel 600 at scale 2 becomes 300.
    rect->anchoredPosition = glm::vec2(camera->WorldToScreenPoint(world)) / scale;
    Hand->transform()->localScale = glm::vec3(press, press, 1.0f);
}

void FirstBattleGuide::updateTapLabel() {
    if (!TapLabel) return;
    if (special_ && special_->ToBeRemoved) {
        // Touched: the profile knows special tiles now.
        engine::PlayerPrefs::SetInt(kSpecialTaughtKey, 1);
        engine::PlayerPrefs::Save();
        special_ = {};
    }
    // Once a tile is held it is not searched for again, so the label stays on it while other
    // special tiles appear.
    if (!special_ && game_ && game_->gameGrid && engine::PlayerPrefs::GetInt(kSpecialTaughtKey, 0) == 0) {
        for (const auto& row : game_->gameGrid->ItemsMatrix) {
            for (const auto& cell : row) {
                // The loops don't stop at a match, so with several special tiles the last one in
                // matrix order gets the label.
                if (cell && (cell->ITEM_TYPE == kSpecialA || cell->ITEM_TYPE == kSpecialB)) special_ = cell;
            }
        }
    }
    auto* camera = game_ ? game_->GetComponent<engine::Camera>() : nullptr;
    // A closed board only hides the label; special_ is kept, so the label returns to the same tile
    // if it is still there.
    if (!special_ || !camera || !boardOpen()) {
        Show(TapLabel, false);
        return;
    }
    pulse_ += TAP_PULSE_PER_FRAME * FrameScale();
    auto* rect = engine::RectTransform::Of(TapLabel.get());
    const engine::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition =
        glm::vec2(camera->WorldToScreenPoint(special_->transform()->position())) / scale +
        glm::vec2(0, kTapLift);
    // The sine is mapped to 0..1, so the label swells between 1 and 1.15 times its size.
    const float swell = 1.0f + kTapSwell * (0.5f + 0.5f * std::sin(pulse_));
    TapLabel->transform()->localScale = glm::vec3(swell, swell, 1.0f);
    Show(TapLabel, true);
}

}  // namespace game
