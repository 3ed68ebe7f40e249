/*
 * Turns changes in money, hull health and enemy health into floating numbers and a flash along the
 * screen's edges, by comparing each frame's readings with the stored ones. Update first runs
 * findTheFight, which clears seen_ when the old readings can't be compared, then shows the
 * differences and stores the new values. watchEnemies does the same per ship through enemies_. The
 * edge strips are built hidden in Awake, switched on by showEdge and faded at the end of Update.
 */
#include "game/visual_effects/BattleFeedback.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/Names.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/FloatingText.hpp"

namespace game {

namespace {

// A change smaller than this is rounding, not a hit or a repair.
constexpr float kNoticeable = 0.05f;

// Gives null both when no object has that name and when the object lacks the component.
template <typename T>
T* ComponentOn(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

std::string BattleFeedback::Amount(float amount) {
    char text[32];
    const float whole = std::round(amount);
    // Tenths appear only for small amounts that are not nearly whole: 3.46 gives "3.5", 3.04 gives
    // "3", 9.97 gives "10" and 12.6 gives "13".
    if (amount < 10.0f && std::abs(amount - whole) > 0.05f) {
        std::snprintf(text, sizeof text, "%.1f", double(amount));
    } else {
        std::snprintf(text, sizeof text, "%d", int(whole));
    }
    return text;
}

void BattleFeedback::Awake() {
    // Bottom, top, left, right: each strip hugs one edge of the canvas along its whole length.
    struct Strip {
        glm::vec2 anchorMin, anchorMax, pivot;
    };
    // Read with the index of edges_, so that array must not be longer than this table.
    constexpr Strip kStrips[] = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}},
                                 {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}},
                                 {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}},
                                 {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}}};
    for (size_t i = 0; i < edges_.size(); ++i) {
        engine::GameObject* go = engine::GameObject::Create(kEdgeName, transform());
        auto* rect = engine::RectTransform::Of(go);
        rect->anchorMin = kStrips[i].anchorMin;
        rect->anchorMax = kStrips[i].anchorMax;
        rect->pivot = kStrips[i].pivot;
        rect->anchoredPosition = glm::vec2(0.0f);
        // Equal y anchors mean the strip stretches sideways. sizeDelta adds to the anchored span,
        // so 0 keeps the full length and kEdgeWidth becomes the thickness.
        const bool across = kStrips[i].anchorMin.y == kStrips[i].anchorMax.y;
        rect->sizeDelta = across ? glm::vec2(0.0f, kEdgeWidth) : glm::vec2(kEdgeWidth, 0.0f);
        // The flash runs along the screen's very edges, past a notch or rounded corners.
        rect->ignoresSafeArea = true;
        auto* image = go->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->color = kEdgeColor;
        go->SetActive(false);
        edges_[i] = image;
    }
}

void BattleFeedback::findTheFight() {
    // Whatever is found anew (or a hull whose maximum has just been set) is learnt first, not shown.
    if (!profile_ && (profile_ = ComponentOn<PDOScript>(names::kPDO))) seen_ = false;
    if (!hull_ && (hull_ = ComponentOn<HealthBarScript>(names::kPlayerHealthBar))) seen_ = false;
    // Finding the fleet leaves seen_ alone, because watchEnemies learns each ship separately on
    // first sight.
    if (!fleet_) fleet_ = ComponentOn<EnemiesScript>(names::kEnemies);
    // If the maximum went from 100 to 150 and health rose with it, the next comparison would
    // otherwise pop a "+50" repair.
    if (hull_ && hull_->maxHealth != maxHealth_) {
        maxHealth_ = hull_->maxHealth;
        seen_ = false;
    }
}

void BattleFeedback::Update() {
    findTheFight();
    const int money = profile_ ? profile_->MONEY : 0;
    const float health = hull_ ? hull_->GetHealth() : 0.0f;
    // The first look only learns where things stand: a profile loaded with money pops nothing.
    if (seen_) {
        // Only gains pop a number; spending just updates the stored value.
        if (money > money_)
            FloatingText::Spawn(gameObject(), moneyAnchor, moneyOffset, "+" + Amount(float(money - money_)),
                                kPopFontSize, kMoneyColor);
        // health_ is replaced every frame, so changes below kNoticeable are not added up over
        // time.
        if (health > health_ + kNoticeable)
            FloatingText::Spawn(gameObject(), repairAnchor, repairOffset, "+" + Amount(health - health_),
                                kPopFontSize, kRepairColor);
        if (health < health_ - kNoticeable) showEdge();
    }
    money_ = money;
    health_ = health;
    seen_ = true;
    watchEnemies();

    if (edgeLeft_ > 0.0f) {
        // Stopping at exactly 0 lets this pass switch the strips off, after which the block is
        // skipped until the next hit.
        edgeLeft_ = std::max(0.0f, edgeLeft_ - engine::Time::deltaTime());
        for (const engine::Ref<engine::Image>& edge : edges_) {
            if (!edge) continue;
            edge->gameObject()->SetActive(edgeLeft_ > 0.0f);
            edge->color.a = kEdgeAlpha * edgeFlash();
        }
    }
}

void BattleFeedback::watchEnemies() {
    if (!fleet_) return;
    engine::Camera* camera = engine::Camera::main();
    auto* canvas = GetComponent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Built afresh from the ships present now, with the number and total of known ships copied
    // over from enemies_.
    std::unordered_map<const engine::GameObject*, Watched> now;
    for (const engine::Ref<engine::GameObject>& go : fleet_->enemyFighters) {
        auto* ship = go ? go->GetComponent<EnemyFighterShip>() : nullptr;
        if (!ship) continue;
        Watched& watched = now[go.get()];
        watched.health = ship->Health;
        const auto before = enemies_.find(go.get());
        // A ship seen for the first time has nothing to compare with; its health is stored for the
        // next frame.
        if (before == enemies_.end()) continue;
        watched.number = before->second.number;
        watched.shown = before->second.shown;
        const float damage = before->second.health - ship->Health;
        // Also catches a ship whose health rose, as damage is then negative. The new health is
        // already stored at this point.
        if (damage < kNoticeable / 10.0f) continue;
        // Hits in quick succession share one number: 4 followed by 3 turns the "4" into "7"
        // instead of spawning a second text.
        if (watched.number && watched.number->age() < kDamageMergeSeconds) {
            watched.shown += damage;
            watched.number->Bump(Amount(watched.shown));
            continue;
        }
        if (!camera || scale <= 0.0f) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(go->transform()->position());
        if (screen.z <= 0.0f) continue;  // behind the camera
        watched.shown = damage;
        // Screen pixels are divided by the canvas scale to get canvas units: pixel 960 at scale 2
        // lands at 480. The offset counts from the canvas's lower left corner, hence the zero
        // anchor.
        watched.number = FloatingText::Spawn(gameObject(), {0.0f, 0.0f},
                                             glm::vec2(screen) / scale + glm::vec2(0.0f, kDamageLift),
                                             Amount(damage), kDamageFontSize, kDamageColor);
        watched.number->SECONDS = kDamageSeconds;
    }
    // Ships that have gone take their entries with them.
    enemies_ = std::move(now);
}

// A second hit during a flash restarts it at full strength. Update calls this before its fading
// block, so the first frame's time is already taken off.
void BattleFeedback::showEdge() {
    edgeLeft_ = kEdgeSeconds;
    for (const engine::Ref<engine::Image>& edge : edges_) {
        if (!edge) continue;
        edge->gameObject()->SetActive(true);
        edge->color.a = kEdgeAlpha;
    }
}

}  // namespace game
