/*
 * Start lays the dots out once as a standing phone, and each later frame only turns that stored
 * layout by an angle and writes the result to the dots. Update compares the engine's portrait
 * request with the card's own active flag, so the card object itself holds the shown state. The
 * angle depends only on the time since the card came up, which show() records.
 */
#include "game/main_menu/UprightCard.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

// Points `count` evenly spaced along the rim of a rounded rectangle centred on the origin.
std::vector<glm::vec2> RoundedRim(glm::vec2 size, float radius, int count) {
    // Walks the rim by arc length: each point's distance is used up side by side and corner by
    // corner until it falls within one. A 300 by 540 phone with radius 48 has sides of 444 and 204
    // and a rim of about 1598.
    std::vector<glm::vec2> points;
    if (count <= 0) return points;
    // A radius above half the shorter side would make the straight sides negative.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const glm::vec2 inner = 0.5f * size - glm::vec2(radius);
    const float arc = 0.5f * glm::pi<float>() * radius;
    // The rim as four straight sides and four quarter circles, walked anticlockwise from the right side.
    const float sides[4] = {2.0f * inner.y, 2.0f * inner.x, 2.0f * inner.y, 2.0f * inner.x};
    const float length = 2.0f * (sides[0] + sides[1]) + 4.0f * arc;
    const glm::vec2 corners[4] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    for (int i = 0; i < count; ++i) {
        float along = length * float(i) / float(count);
        for (int part = 0; part < 4; ++part) {
            const float startAngle = 0.5f * glm::pi<float>() * float(part);
            if (along <= sides[part]) {
                // A straight side leading up to corner `part`, running towards it.
                const glm::vec2 direction(-std::sin(startAngle), std::cos(startAngle));
                const glm::vec2 normal(std::cos(startAngle), std::sin(startAngle));
                points.push_back(corners[part] + normal * radius - direction * (sides[part] - along));
                break;
            }
            along -= sides[part];
            // The last corner takes whatever rounding leaves over, so each pass adds exactly one
            // point.
            if (along <= arc || part == 3) {
                const float angle = startAngle + (radius > 0.0f ? along / radius : 0.0f);
                points.push_back(corners[part] + radius * glm::vec2(std::cos(angle), std::sin(angle)));
                break;
            }
            along -= arc;
        }
    }
    return points;
}

}  // namespace

void UprightCard::Start() {
    const int speaker = std::clamp(SPEAKER_DOTS, 0, int(OutlineDots.size()));
    // Rim points come first and speaker points after them, because placeDots pairs points and dots
    // by index.
    outline_ = RoundedRim(PHONE_SIZE, CORNER_RADIUS, int(OutlineDots.size()) - speaker);
    const float speakerY = 0.5f * PHONE_SIZE.y - 0.5f * CORNER_RADIUS - 10.0f;
    for (int i = 0; i < speaker; ++i) {
        // Runs from -0.5 to 0.5, so five dots across 70 stand at -35, -17.5, 0, 17.5 and 35; a
        // single dot is centred.
        const float t = speaker > 1 ? float(i) / float(speaker - 1) - 0.5f : 0.0f;
        outline_.push_back({t * SPEAKER_WIDTH, speakerY});
    }
    // The scene makes the card hidden; a game started sideways shows it from the first frame.
    if (engine::Engine::Current().portraitAsked()) show(true);
}

void UprightCard::Update() {
    engine::Engine& engine = engine::Engine::Current();
    if (engine.portraitAsked() != shown()) show(engine.portraitAsked());
    if (shown()) placeDots(PhoneAngleAt(float(engine.unpausedTime() - shownSince_)));
}

bool UprightCard::shown() const { return Card && Card->activeSelf(); }

float UprightCard::PhoneAngleAt(float seconds) const {
    const float cycle = LYING_SECONDS + TURN_SECONDS + STANDING_SECONDS;
    if (cycle <= 0.0f) return 0.0f;
    const float t = std::fmod(std::max(seconds, 0.0f), cycle);
    if (t < LYING_SECONDS) return 90.0f;
    if (t >= LYING_SECONDS + TURN_SECONDS) return 0.0f;
    // With the default times, 1.05 seconds is halfway through the turn and gives 45 degrees. A
    // turn time of 0 never reaches this division.
    const float s = (t - LYING_SECONDS) / TURN_SECONDS;
    return 90.0f * (1.0f - s * s * (3.0f - 2.0f * s));
}

void UprightCard::show(bool visible) {
    if (!Card || visible == shown()) return;
    engine::Log("{}", visible ? "Asking for the phone upright" : "The phone is upright again");
    Card->SetActive(visible);
    if (!visible) return;
    // Restarting the clock makes each showing begin with the phone on its side, not in the pose it
    // was hidden in.
    shownSince_ = engine::Engine::Current().unpausedTime();
    placeDots(PhoneAngleAt(0.0f));
}

void UprightCard::placeDots(float angleDegrees) {
    const float angle = glm::radians(angleDegrees);
    const float c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i < OutlineDots.size() && i < outline_.size(); ++i) {
        if (!OutlineDots[i]) continue;
        const glm::vec2 p = outline_[i];
        // Rotates from the stored upright point, so no error builds up over frames; at 90 degrees
        // (0, 270) goes to (-270, 0).
        OutlineDots[i]->anchoredPosition = {c * p.x - s * p.y, s * p.x + c * p.y};
    }
}

}  // namespace game
