#pragma once

#include <cstdint>
#include <map>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/Input.hpp"

namespace engine {

// The engine's key for an SDL key, or KeyCode::None for keys the game does not know.
KeyCode KeyFromSdl(SDL_Keycode key);

// Turns SDL's events into the engine's input events. SDL gives mouse positions in window points from the
// top left and finger positions as fractions of the window; the engine wants drawable pixels from the
// bottom left, which differ on high-DPI screens. The mouse events SDL makes up from touches are dropped
// so one touch is not seen twice, and SDL's finger ids (large numbers on some systems) become small ones,
// the lowest free id for each new finger.
class SdlInput {
public:
    // Window size in points and drawable size in pixels; call again whenever the window changes.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    // Feeds one event to `input`; false when it is not an input event.
    bool Feed(const SDL_Event& event, InputState& input);

    // Cancels every finger still down (the window lost focus, the app went to the background).
    void CancelTouches(InputState& input);

    // Drawable pixels, origin at the bottom left, of a window point (origin at the top left).
    glm::vec2 FromWindowPoint(float x, float y) const;
    // Drawable pixels of a finger position given as fractions of the window.
    glm::vec2 FromNormalized(float x, float y) const;

private:
    int FingerId(SDL_FingerID finger, bool add);

    glm::vec2 windowSize_{1.0f};
    glm::vec2 drawableSize_{1.0f};
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
