#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class EnemiesScript;
class FloatingText;
class HealthBarScript;
class PDOScript;

// The battle's numbers and flashes, on a screen-space canvas of their own over the HUD. Once a frame it
// looks at what the fight has changed and answers on screen: money collected pops "+N" in amber beside
// the HUD's money counter, a repair pops "+N" in the hull bar's green over that bar (each where the
// player's eye goes to read the total), every enemy that lost health shows the damage in white rising off
// its hull, and a hit on the ship flashes the screen's edges red. It only watches: the profile, the hull
// bar and the fleet never know it is there.
class BattleFeedback : public engine::Component {
public:
    // Where the pops rise from, as an anchor in the canvas and an offset in canvas pixels from it.
    glm::vec2 moneyAnchor{0.0f, 1.0f};
    glm::vec2 moneyOffset{0.0f};
    glm::vec2 repairAnchor{0.5f, 0.5f};
    glm::vec2 repairOffset{0.0f};
    // Canvas pixels; at the smallest window (540 x 960) the canvas is drawn at half size.
    static constexpr int kPopFontSize = 52;
    static constexpr int kDamageFontSize = 46;
    // Damage numbers start this far above the enemy's centre, so its bar stays readable under them.
    static constexpr float kDamageLift = 120.0f;
    // Hits on one enemy this soon after its last number add up in that number instead of stacking new
    // ones over its hull.
    static constexpr float kDamageMergeSeconds = 0.3f;
    static constexpr float kDamageSeconds = 0.7f;
    static constexpr glm::vec4 kMoneyColor{1.0f, 0.74f, 0.28f, 1.0f};
    static constexpr glm::vec4 kRepairColor{0.45f, 1.0f, 0.6f, 1.0f};
    static constexpr glm::vec4 kDamageColor{1.0f, 0.97f, 0.9f, 1.0f};
    // The edge flash: strips kEdgeWidth canvas pixels wide at kEdgeAlpha, faded out over kEdgeSeconds.
    static constexpr glm::vec4 kEdgeColor{1.0f, 0.16f, 0.08f, 1.0f};
    static constexpr float kEdgeWidth = 34.0f;
    static constexpr float kEdgeAlpha = 0.6f;
    static constexpr float kEdgeSeconds = 0.45f;
    static constexpr const char* kEdgeName = "EdgeFlash";

    // An amount as the pops show it: whole, or with one decimal below 10 when it is not whole.
    static std::string Amount(float amount);

    // Builds the edge strips (hidden).
    void Awake() override;
    void Update() override;

    // How strong the edge flash is now, 0 to 1.
    float edgeFlash() const { return edgeLeft_ / kEdgeSeconds; }

private:
    void findTheFight();
    void watchEnemies();
    void showEdge();

    engine::Ref<PDOScript> profile_;
    engine::Ref<HealthBarScript> hull_;
    engine::Ref<EnemiesScript> fleet_;
    int money_ = 0;
    float health_ = 0.0f;
    float maxHealth_ = 0.0f;
    bool seen_ = false;
    // Each enemy as last looked at, by its object: its health, and its newest number with what it shows.
    struct Watched {
        float health = 0.0f;
        engine::Ref<FloatingText> number;
        float shown = 0.0f;
    };
    std::unordered_map<const engine::GameObject*, Watched> enemies_;
    std::array<engine::Ref<engine::Image>, 4> edges_;
    float edgeLeft_ = 0.0f;
};

}  // namespace game
