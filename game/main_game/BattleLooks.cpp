/*
 * Drives two visual cues from the state of the battle: the scale of the reset button, and the
 * colours of the cockpit light and hull bar. The button searches the board only at intervals and
 * animates each frame from the stored answer. The hull cue compares health with the profile each
 * frame and falls back to the colours captured in Start.
 */
#include "game/main_game/BattleLooks.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Graphic.hpp"

#include "game/Names.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/grid/MoveFinder.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

namespace game {

namespace {

constexpr glm::vec4 kWarningLight{1.0f, 0.18f, 0.12f, 1.0f};
constexpr glm::vec4 kWarningFill{1.0f, 0.42f, 0.2f, 1.0f};
constexpr float kWarningBlinkSpeed = 6.0f;

}  // namespace

void ResetButtonPulse::Update() {
    const float now = engine::Time::time();
    if (now >= nextCheck_) {
        nextCheck_ = now + CHECK_SECONDS;
        TheGame* game = theGame.get();
        GameGrid* grid = game ? game->gameGrid.get() : nullptr;
        // A board that is empty, locked or still moving counts as not stuck, so tiles in mid-fall
        // never start the pulse.
        const bool settled = grid && !grid->ItemsMatrix.empty() && !game->startingUp && !game->dontReact &&
                             !grid->StillMoving();
        stuck_ = settled && FindMoves(KindsOf(*grid)).empty();
    }
    // The sine is shifted to 0..2 and halved, so the scale swings between 1 and 1 + PULSE_AMOUNT,
    // 1.12 by default, and never drops below the resting size.
    const float scale = stuck_ ? 1.0f + PULSE_AMOUNT * 0.5f * (1.0f + std::sin(now * PULSE_SPEED)) : 1.0f;
    transform()->localScale = glm::vec3(scale, scale, 1.0f);
}

void HullWarning::Start() {
    // Captured before Update first tints them, as these are the colours it puts back.
    if (CockpitLight) lightColor_ = CockpitLight->color;
    if (HullFill) fillColor_ = HullFill->color;
}

void HullWarning::Update() {
    auto* ship = GetComponent<PlayerScript>();
    // Looked for until found: a battle opened on its own makes the profile when the controller first runs.
    if (!profile_) {
        if (engine::GameObject* pdo = engine::GameObject::Find(names::kPDO))
            profile_ = pdo->GetComponent<PDOScript>();
    }
    PDOScript* profile = profile_.get();
    if (!ship || !profile) return;
    // The same threshold at which enemy fire starts to shake the ship and tear the plate.
    const bool low = ship->GetHealth() < profile->MAX_HEALTH / 3.0f;
    const float blink = 0.5f * (1.0f + std::sin(engine::Time::time() * kWarningBlinkSpeed));
    if (CockpitLight) CockpitLight->color = low ? kWarningLight : lightColor_;
    // The factor scales all four components, so at blink 0 the alpha falls to 0.55 as well.
    if (HullFill) HullFill->color = low ? glm::mix(kWarningFill * 0.55f, kWarningFill, blink) : fillColor_;
}

}  // namespace game
