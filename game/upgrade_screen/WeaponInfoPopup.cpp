/*
 * Drives a panel's scale, tile picture and typed text from a few stored targets. ShowPopup and
 * Hide only set targetScale, and Update moves the real scale there in two phases, raising
 * largeEnough once a non-zero target is reached. That flag lets popupTypewriter, a routine that
 * starts its own successor after each step, extend showingStr through textStr. ShowPopup and
 * UpdateText both go through setTexts, which empties the typed part and restarts the wait.
 */
#include "game/upgrade_screen/WeaponInfoPopup.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

struct WeaponTexts {
    WeaponType type;
    std::string_view tilePrefix;
    std::string_view requirement;
    std::string_view info;
};

// A weapon type without a row here gets "n/a" for both texts and an empty tile prefix. The array's
// size has to grow along with its rows.
constexpr std::array<WeaponTexts, 5> kWeaponTexts{{
    {WeaponType::MISSILE, "TileMissile", "5x to shoot", "Slow projectile\nHigh damage"},
    {WeaponType::RAILGUN, "TileRailgun", "----", "Fast\nMedium damage"},
    {WeaponType::ORANGE_BEAM, "TileOrange", "5x to shoot",
     "Shoots orange beam\n1.5 seconds at once\nModerate damage"},
    {WeaponType::PLASMA_BEAM, "TilePlasma", "3x to shoot",
     "Shoots blue beam\n1 second per shot\nModerate damage"},
    {WeaponType::TURRET, "TileTurret", "3x to shoot", "Rapid fire\nModerate damage"},
}};
constexpr std::string_view kUnknown = "n/a";

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// type has no row.
const WeaponTexts* Find(WeaponType wt) {
    auto it = std::find_if(kWeaponTexts.begin(), kWeaponTexts.end(),
                           [wt](const WeaponTexts& entry) { return entry.type == wt; });
    return it == kWeaponTexts.end() ? nullptr : &*it;
}

// The popup first opens or closes as a flat bar this high, then grows to its full height.
constexpr float kBarHeight = 0.2f;
constexpr float kBarDepth = 1.0f;
// Opening to a width of 4 takes (4 - 0.1) / 6, about 0.65 seconds, before the height starts to
// grow.
constexpr float kBarStepPerSecond = 6.0f;
constexpr float kGrowFactorPerSecond = 5.0f;
constexpr float kWidthCloseEnough = 0.1f;
constexpr float kSnapDistance = 0.005f;

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void WeaponInfoPopup::Start() {
    for (const auto& tile : weaponTiles) {
        if (tile) tile->SetActive(false);
    }
    transform()->localScale = glm::vec3(0.0f);
    startTypewriter();
}

// The pending step is stopped first so that two chains never type at once. The wait is reset
// before the new routine starts, because that routine begins by reading SecondsToNext.
void WeaponInfoPopup::startTypewriter() {
    if (typing_) StopRoutine(*typing_);
    typewriter_.WaitFromNow();
    typing_ = StartRoutine(popupTypewriter());
}

void WeaponInfoPopup::Update() {
    // The popup's face is the canvas its text lies on: a press anywhere on it counts.
    engine::Canvas* face = infoText ? engine::RectTransform::Of(infoText->gameObject())->canvas() : nullptr;
    if (typing() && face && Typewriter::PressedOn({engine::RectTransform::Of(face->gameObject())})) {
        // With both strings equal in length typing() turns false, so later typewriter steps add
        // nothing.
        showingStr = textStr;
        infoText->text = showingStr;
    }
    engine::Transform* t = transform();
    if (SquaredDistance(t->localScale, targetScale) < 1e-10f) return;
    // While the width is far from its target, only x moves and the height is pinned to the bar. On
    // closing, the popup therefore drops to a flat bar at once and then narrows.
    if (std::abs(t->localScale.x - targetScale.x) > kWidthCloseEnough) {
        const float x = engine::MoveTowards(t->localScale.x, targetScale.x,
                                            engine::Time::deltaTime() * kBarStepPerSecond);
        t->localScale = {x, kBarHeight, kBarDepth};
    } else {
        // Each frame covers a share of the remaining distance, about a twelfth at 60 Hz. The clamp
        // stops a frame longer than 0.2 seconds from overshooting.
        const float factor = std::clamp(engine::Time::deltaTime() * kGrowFactorPerSecond, 0.0f, 1.0f);
        t->localScale = glm::mix(t->localScale, targetScale, factor);
    }
    // Easing by shares only creeps up on the target, so the last bit is snapped. Closing snaps too
    // but leaves largeEnough alone.
    if (glm::distance(t->localScale, targetScale) < kSnapDistance) {
        t->localScale = targetScale;
        if (targetScale != glm::vec3(0.0f)) largeEnough = true;
    }
}

void WeaponInfoPopup::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 away = transform()->position() - camera->transform()->position();
    // At the camera's own position there is no direction to face, so the old rotation stays.
    if (glm::dot(away, away) < 1e-12f) return;
    // The face is the popup's -z side, so its forward points away from the camera.
    transform()->SetRotation(engine::LookRotation(away));
}

// The slot number must be stored before setTexts, which builds the tile's name from it. Zeroing
// the scale replays the opening even if the popup is already open, and a slot other than 1 or 2
// keeps the previous position.
void WeaponInfoPopup::ShowPopup(int slotId, WeaponType wt) {
    currentSlotId = slotId;
    largeEnough = false;
    setTexts(wt);
    transform()->localScale = glm::vec3(0.0f);
    if (slotId == 1) transform()->SetPosition(slot1Position);
    if (slotId == 2) transform()->SetPosition(slot2Position);
    targetScale = popupFullScale;
}

void WeaponInfoPopup::UpdateText(WeaponType wt) { setTexts(wt); }

void WeaponInfoPopup::setTexts(WeaponType wt) {
    setWeaponTileActive(wt);
    textStr = getInfoText(wt);
    showingStr.clear();
    if (tilesRequiredText) tilesRequiredText->text = getRequirementText(wt);
    if (infoText) infoText->text.clear();
    // A new text counts its first wait from now.
    if (typing_) startTypewriter();
}

// Update does the shrinking over the following frames. largeEnough stays as it is until the next
// ShowPopup clears it.
void WeaponInfoPopup::Hide() { targetScale = glm::vec3(0.0f); }

void WeaponInfoPopup::setWeaponTileActive(WeaponType wt) {
    const std::string wanted = std::string(getTilePrefix(wt)) + "Slot" + std::to_string(currentSlotId);
    engine::Log("Checking for {}", wanted);
    for (const auto& tile : weaponTiles) {
        if (!tile) continue;
        const bool match = tile->name == wanted;
        if (match) engine::Log("did match {}", tile->name);
        tile->SetActive(match);
    }
}

std::string WeaponInfoPopup::getInfoText(WeaponType wt) {
    const WeaponTexts* entry = Find(wt);
    return std::string(entry ? entry->info : kUnknown);
}

std::string WeaponInfoPopup::getRequirementText(WeaponType wt) {
    const WeaponTexts* entry = Find(wt);
    return std::string(entry ? entry->requirement : kUnknown);
}

std::string_view WeaponInfoPopup::getTilePrefix(WeaponType wt) {
    const WeaponTexts* entry = Find(wt);
    return entry ? entry->tilePrefix : std::string_view{};
}

engine::Routine WeaponInfoPopup::popupTypewriter() {
    co_await engine::WaitSeconds{typewriter_.SecondsToNext()};
    // Typing waits for the popup to be open; then a long frame writes every letter that is due.
    if (typing()) {
        do {
            // Cuts the text one letter longer than before: with "Fast" and two letters shown, the
            // result is "Fas". typing() is then asked anew, so Advance learns when the last letter
            // is out.
            showingStr = textStr.substr(0, showingStr.size() + 1);
        } while (typewriter_.Advance(typing()));
        if (infoText) infoText->text = showingStr;
    } else {
        typewriter_.Advance(false);
    }
    // One run is one step. The successor's id replaces the old one in typing_, which is what
    // startTypewriter stops.
    typing_ = StartRoutine(popupTypewriter());
}

}  // namespace game
