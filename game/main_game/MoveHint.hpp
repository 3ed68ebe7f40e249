#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/grid/MoveFinder.hpp"

namespace game {

class GridItemScript;
class TheGame;

// The idle hint of the battle: after IDLE_SECONDS of game time in which the board stood open and the
// player made no move (a swap or a special tap), the two tiles of a swap that makes a run rock towards
// each other, glowing as a selected tile does, until the player moves. The clock runs only while the battle's
// input is open, so a swap, a cascade and a pause (which stops game time and with it this component) all hold
// or reset it. It shows only while the profile's "SettingHints" preference is on (absent counts as on). It
// sits on its own object in the battle scene and reads the battle controller and its board; the scene leaves
// it out of autoplay runs.
class MoveHint : public engine::Component {
public:
    // Idle time before the hint shows, in seconds of game time.
    float IDLE_SECONDS = 8.0f;
    // How far each tile rocks towards the other, in cells (a quarter of a tile's width and more), and the
    // rocking's phase step per frame at 60 Hz (in radians: about one rock a second).
    float ROCK_DISTANCE = 0.24f;
    float ROCK_PHASE_PER_FRAME = 0.11f;

    void Start() override;
    // Runs the idle clock and rocks the hinted tiles.
    void Update() override;
    // Puts the hinted tiles back where they rest.
    void OnDestroy() override;

    // Whether the profile wants hints.
    static bool HintsOn();
    // The swap being shown, while the hint shows.
    const std::optional<BoardMove>& shownMove() const { return move_; }
    // Seconds of open board without a move so far.
    float idleSeconds() const { return idle_; }

private:
    // Whether the board is open for the player's next move.
    bool boardOpen() const;
    void startHint();
    void stopHint();

    engine::Ref<TheGame> game_;
    float idle_ = 0.0f;
    float phase_ = 0.0f;
    std::optional<BoardMove> move_;
    // The hinted tiles and where each rests, so that stopping puts them back exactly.
    std::array<engine::Ref<GridItemScript>, 2> tiles_;
    std::array<glm::vec3, 2> rest_{};
};

}  // namespace game
