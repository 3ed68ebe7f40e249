#pragma once

#include <cstdint>
#include <map>
#include <set>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/Input.hpp"

namespace engine {

// The engine's key for an SDL key, or KeyCode::None for keys the game does not know.
KeyCode KeyFromSdl(SDL_Keycode key);

// Turns SDL's events into the engine's input events. SDL gives mouse positions in window points from the
// top left and finger positions as fractions of the window; the engine wants pixels of its game area from
// the area's bottom left, and drawable pixels differ from points on high-DPI screens. A press (a mouse
// button, a finger) outside the game area belongs to the sky at the sides of a wide window and is dropped
// with everything that follows from it; a press that began inside is followed to its end, its position
// held to the area's edge, so a drag that strays over the sides still ends. The mouse events SDL makes
// up from touches are dropped so one touch is not seen twice, and SDL's finger ids (large numbers on some
// systems) become small ones, the lowest free id for each new finger.
class SdlInput {
public:
    // Window size in points and drawable size in pixels; call again whenever the window changes. The
    // game area becomes the whole drawable until SetGameArea says otherwise.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Where the game area lies in the drawable, in pixels from its bottom left; call after SetSizes.
    void SetGameArea(glm::ivec2 origin, glm::ivec2 size);

    // Feeds one event to `input`; false when it is not an input event.
    bool Feed(const SDL_Event& event, InputState& input);

    // Cancels every finger still down (the window lost focus, the app went to the background).
    void CancelTouches(InputState& input);

    // Game-area pixels, origin at the area's bottom left, of a window point (origin at the top left);
    // outside the area when the point is.
    glm::vec2 FromWindowPoint(float x, float y) const;
    // Game-area pixels of a finger position given as fractions of the window.
    glm::vec2 FromNormalized(float x, float y) const;
    // Whether a point in game-area pixels lies in the area.
    bool InGameArea(glm::vec2 point) const;

private:
    int FingerId(SDL_FingerID finger, bool add);
    glm::vec2 ClampToArea(glm::vec2 point) const;

    glm::vec2 windowSize_{1.0f};
    glm::vec2 drawableSize_{1.0f};
    glm::vec2 areaOrigin_{0.0f};
    glm::vec2 areaSize_{1.0f};
    std::map<SDL_FingerID, int> fingers_;
    // Mouse buttons whose press fell outside the game area: their release is not the game's either.
    std::set<int> buttonsPressedOutside_;
};

}  // namespace engine
