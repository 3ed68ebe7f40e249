#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameGrid;

// One tile of the board, on an object spawned from a tile template. It knows its kind and its cell,
// wobbles its visible part, grows in, glides to a target cell and shrinks away, and tells the board through
// OnMovementDone and OnRemoved. The board (GameGrid) decides everything else and owns the matrices; the
// battle controller ray-casts against the tile's collider on layer 8.
class GridItemScript : public engine::Component {
public:
    // Raised once, when the shrink has finished, just before the tile's object is destroyed.
    engine::Event<GridItemScript*> OnRemoved;
    // Raised each time a glide reaches its target.
    engine::Event<> OnMovementDone;
    // 1 repair, 2 laser, 3 slot 1, 4 slot 2, 5 money, 6 special A, 7 special B.
    int ITEM_TYPE = 0;
    // The visible part rocks about this axis of the tile's own space, WOBBLE_DEGREES either way and back
    // once every WOBBLE_SECONDS: enough to keep the board alive, never so far that a tile turns edge-on.
    glm::vec3 WOBBLE_AXIS{0.0f, 0.0f, 1.0f};
    float WOBBLE_DEGREES = 0.0f;
    float WOBBLE_SECONDS = 1.8f;
    int col = 0;
    int row = 0;
    bool ToBeRemoved = false;
    engine::Ref<engine::Collider> colliderRef;
    std::string gemName;
    bool ongoingMovement = false;
    bool MovingAndDestroying = false;
    bool scaleAndEnable = true;
    engine::Ref<GameGrid> parent;
    // Target of the glide, in the grid parent's local space.
    glm::vec3 targetPosition{0.0f};
    // The visible part: the last active descendant whose name contains "Item".
    engine::Ref<engine::GameObject> theItem;
    // The trail effects shown when a special tile takes this tile.
    engine::Ref<engine::GameObject> trailRenderers;

    // Finds the visible part and the trails, moves onto layer 8, takes the collider, starts small.
    void Start() override;
    // Wobbles the visible part and plays its shake.
    void Update() override;
    // One step of the glide, else of the grow-in, else of the shrink.
    void FixedUpdate() override;

    // {row, col}.
    std::array<int, 2> GetPosition() const;
    // Glides onto the local position of another tile (the swap).
    void MoveTo(engine::Transform* t);
    void MoveToPosition(const glm::vec3& target);
    // A short, fading shake of the visible part back and forth along `direction` (the tile's own space):
    // the board plays it on both tiles of a swap that made no run, once they are back in their cells.
    // Looks only: the tile counts as settled while it shakes.
    void Shake(const glm::vec3& direction);
    bool isShaking() const { return shakeLeft_ > 0.0f; }
    // Grows in from a small size where it stands; called by the board right after placing the tile.
    void ScaleUp();
    // Starts the shrink (once) and takes the collider away.
    void AnimateDestroy();
    // Shrinks away without any effect on the battle (reset, defeat).
    void StartDestroying();
    // Gone at once: no animation, no OnRemoved.
    void DestroyInstant();
    // Taken by a special tile: trails shown, collider off.
    void MarkForspecialRemove();
    void DisableCollider();
    void EnableCollider();
    // Gliding, growing, shrinking or marked.
    bool isMoving() const;
    void MarkForRemoval();
    void SetRowcol(int r, int c);
    void SetParent(GameGrid* gg);
    void SetName(const std::string& name);
    std::string GetName() const;

    // Shows that the battle controller has selected the tile: the visible part lifts off the plate
    // towards the viewer and grows by a tenth, and a child named "SelectionGlow" is shown if the template
    // has one. Looks only; a glide or the shrink ends it too.
    void SetSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Shows that the idle hint points at the tile: the selection's glow shows while `hinted`, its size
    // pulsing with `pulse` (0 to 1) from kHintGlowLow to kHintGlowHigh of its size. A selection shows it
    // at its own size.
    void SetHinted(bool hinted, float pulse = 1.0f);
    bool isHinted() const { return hinted_; }
    // How big the hint's glow is at the low and the high of its pulse, as a share of its size.
    static constexpr float kHintGlowLow = 0.9f;
    static constexpr float kHintGlowHigh = 1.25f;

    // How far the selected visible part lifts, in the tile's own units (one cell is one unit), along the
    // tile's local -z: the grid parent is turned (90, 0, 0), which takes local -z to the world's up, off
    // the plate and towards the camera above the board.
    static constexpr float kSelectedLift = 0.3f;
    static constexpr float kSelectedScale = 1.1f;
    // The refused swap's shake: how far the visible part swings at first, in cells, and for how long.
    static constexpr float kShakeReach = 0.14f;
    static constexpr float kShakeSeconds = 0.32f;

private:
    bool selected_ = false;
    bool hinted_ = false;
    void showGlow(float size);
    glm::vec3 glowRestScale_{1.0f};
    // Where the visible part rests, so that deselecting puts it back exactly.
    glm::vec3 itemRestPosition_{0.0f};
    glm::vec3 itemRestScale_{1.0f};
    engine::Ref<engine::GameObject> selectionGlow_;
    // The wobble's phase in turns; each tile starts at its own so the board never rocks in step.
    float wobblePhase_ = 0.0f;
    glm::quat itemRestRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 shakeDirection_{0.0f};
    glm::vec3 shakeRest_{0.0f};
    float shakeLeft_ = 0.0f;
    void endShake();
    // Set by DestroyInstant: the tile does nothing more in the frame it still lives.
    bool destroyed_ = false;
};

}  // namespace game
