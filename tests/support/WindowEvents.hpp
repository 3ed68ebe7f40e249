#pragma once

// Real input for a game window opened in this process: events put into SDL's queue, which the window's
// event pump reads as it reads a player's.

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/platform/GameWindow.hpp"

namespace testing_support {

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

}  // namespace testing_support
