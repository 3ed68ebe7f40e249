#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/grid/MoveFinder.hpp"

namespace engine {
class GameObject;
}

namespace game {

class GridItemScript;
class PDOScript;
class TheGame;

// The lesson of a profile's first battle. Until the player's first swap a hand (a UI element the scene
// builds, its pivot at the fingertip) presses the first tile of a swap that makes a run and drags it onto
// the second, over and over; the legend under the board that names what each tile does stays for the
// whole of that battle. Once the player has moved, "FirstBattleTaught" is stored and neither shows again;
// a profile that has won a level counts as taught. Separately, the first special tile the profile meets
// pulses a "TAP" label over it until it is touched ("SpecialTileTaught"). It sits on its own object in the
// battle scene and reads the battle controller, its board and the profile; the scene leaves it out of
// autoplay runs.
class FirstBattleGuide : public engine::Component {
public:
    static constexpr const char* kTaughtKey = "FirstBattleTaught";
    static constexpr const char* kSpecialTaughtKey = "SpecialTileTaught";
    // Set by the scene: the hand, the legend and the label over a special tile, all in a screen-space
    // canvas.
    engine::Ref<engine::GameObject> Hand;
    engine::Ref<engine::GameObject> Legend;
    engine::Ref<engine::GameObject> TapLabel;
    // The hand's loop per frame at 60 Hz, as a fraction of one loop (about 2 s), and the label's pulse
    // phase step per frame in radians.
    float HAND_LOOP_PER_FRAME = 1.0f / 120.0f;
    float TAP_PULSE_PER_FRAME = 0.15f;

    // Decides whether this battle teaches; hides what it does not show.
    void Start() override;
    // Moves the hand, pulses the label, and ends the lesson at the player's first move.
    void Update() override;

    // Whether a profile has had its lesson.
    static bool Taught(const PDOScript* profile);
    // Whether this battle teaches (until the player's first move).
    bool teaching() const { return teaching_; }
    // The swap the hand shows, while it shows.
    const std::optional<BoardMove>& shownMove() const { return move_; }

private:
    bool boardOpen() const;
    // The hand's fingertip at a point of the world (canvas pixels of the hand's canvas).
    void placeHand(const glm::vec3& world, float press);
    void updateHand();
    void updateTapLabel();
    GridItemScript* tileAt(const std::array<int, 2>& cell) const;

    engine::Ref<TheGame> game_;
    bool teaching_ = false;
    bool wasOpen_ = false;
    float loop_ = 0.0f;
    float pulse_ = 0.0f;
    std::optional<BoardMove> move_;
    // The tiles of the shown swap: a new board or a cascade under them means a new swap to show.
    std::array<engine::Ref<GridItemScript>, 2> moveTiles_;
    engine::Ref<GridItemScript> special_;
};

}  // namespace game
