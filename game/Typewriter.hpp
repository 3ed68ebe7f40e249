#pragma once

#include <initializer_list>

namespace engine {
class RectTransform;
}

namespace game {

// The clock of a typed text (the level selection's card, the win message, the weapon info card): one
// character after each random wait of kWaitMin to kWaitMax seconds, the waits counted in game time, so a
// text takes as long at 30 frames a second as at 120 and a frame longer than a wait writes several
// characters. The owner's timed routine waits SecondsToNext(), writes the character whose wait has run
// out, then calls Advance() after each character and writes one more while it answers true. Owners also
// ask PressedOn() so that a tap on a text still typing shows it whole.
class Typewriter {
public:
    static constexpr float kWaitMin = 0.001f;
    static constexpr float kWaitMax = 0.03f;

    // Draws the wait before the next character, counted from now: before a text's first character.
    void WaitFromNow();
    // Draws the wait before the next character: counted from when the last one was due while the text
    // goes on (`typing`), from now when there is nothing left to write. True when that wait has run out
    // by now as well, so its character belongs to this frame too.
    bool Advance(bool typing);
    // Game seconds the owner's routine waits before its next step.
    float SecondsToNext() const;

    // Whether a press (the mouse button or a finger) began this frame on one of the rectangles, as they
    // are drawn: on the screen for a screen-space canvas, seen through the canvas's camera for a
    // world-space one. Reads the input only; the press still reaches the buttons.
    static bool PressedOn(std::initializer_list<const engine::RectTransform*> areas);

private:
    double due_ = 0.0;
};

}  // namespace game
