#pragma once

// Real input for a game window opened in this process: events put into SDL's queue, which the window's
// event pump reads as it reads a player's. The window tests and the benchmarks both drive the game this
// way, so it lives here in testkit/, which both may include (tests/ is the tests' own).

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/platform/GameWindow.hpp"

namespace testkit {

// A left mouse press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) at `pixel`, in drawable pixels of
// the window from its bottom left (as the engine's screen points are, before any game area).
inline void PushMouseButton(const engine::GameWindow& window, Uint32 type, glm::vec2 pixel) {
    glm::vec2 scale = glm::vec2(window.windowSize()) / glm::vec2(window.drawableSize());
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = int(pixel.x * scale.x);
    event.button.y = int((float(window.drawableSize().y) - pixel.y) * scale.y);
    SDL_PushEvent(&event);
}

}  // namespace testkit
