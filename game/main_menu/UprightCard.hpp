#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

// The card that asks for the phone upright. The game has a portrait layout only, so in a phone's browser
// held sideways (Engine::portraitAsked) this card covers the whole window, over every screen, with "Turn
// your phone upright" and the outline of a phone that keeps turning from lying on its side to standing.
// Turning the phone back takes it away. It sits on an object the start-up keeps across scene loads; a
// battle under it pauses by itself (PauseScript), so the player comes back to the pause panel. UI
// rectangles do not rotate, so the outline is a ring of small dots the card places each frame on a turned
// rounded rectangle; it runs on the clock that goes on through a pause.
class UprightCard : public engine::Component {
public:
    // The object the start-up makes it on.
    static constexpr const char* kObjectName = "UprightCard";

    // Set by the scene: the card (shown only while asked), and the dots of the phone's outline, laid out
    // from the centre of their parent. The last SPEAKER_DOTS make the speaker slot, the others the rim.
    engine::Ref<engine::GameObject> Card;
    std::vector<engine::Ref<engine::RectTransform>> OutlineDots;

    // The phone standing upright, canvas pixels.
    glm::vec2 PHONE_SIZE{300.0f, 540.0f};
    float CORNER_RADIUS = 48.0f;
    int SPEAKER_DOTS = 5;
    float SPEAKER_WIDTH = 70.0f;
    // One turn: lying on its side, turning, then standing, then again from the side.
    float LYING_SECONDS = 0.6f;
    float TURN_SECONDS = 0.9f;
    float STANDING_SECONDS = 1.1f;

    // Works out the outline's shape and shows the card if already asked (the scene makes it hidden).
    void Start() override;
    // Shows or hides the card as the platform asks, and turns the phone while it shows.
    void Update() override;
    // It must answer while a battle under it stands paused.
    bool RunsWhilePaused() const override { return true; }

    // Whether the card is up.
    bool shown() const;
    // The outline's turn from upright in degrees (90: lying on its side) at `seconds` into a showing.
    float PhoneAngleAt(float seconds) const;

private:
    void show(bool visible);
    void placeDots(float angleDegrees);

    // The outline's dots standing upright, from the phone's centre.
    std::vector<glm::vec2> outline_;
    // The clock (Engine::unpausedTime) when the card last came up.
    double shownSince_ = 0.0;
};

}  // namespace game
