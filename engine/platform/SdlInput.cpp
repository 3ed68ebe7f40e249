/*
 * Turns each SDL event into calls on InputState. Feed picks the handler by event type, converts
 * positions with FromWindowPoint or FromNormalized, then tests a press with InGameArea or clamps a
 * move or release with ClampToArea. The outcome of a press is remembered in fingers_ and
 * buttonsPressedOutside_, which decide what becomes of the later events of the same finger or
 * button. SetSizes resets the game area, so SetGameArea has to follow it each time.
 */
#include "engine/platform/SdlInput.hpp"

#include <algorithm>
#include <set>

namespace engine {

// The three ranges map by offset, so letters, digits and function keys must each be consecutive in
// KeyCode too: SDLK_3 is 3 past SDLK_0 and becomes Alpha0 + 3. Keypad digits have SDL codes of
// their own and end as None.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back button
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

namespace {

// SDL numbers buttons left 1, middle 2, right 3; the game's are left 0, right 1, middle 2.
int ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Any further button, such as a side button, gets -1, which Feed drops.
            return -1;
    }
}

}  // namespace

void SdlInput::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, as FromWindowPoint divides by this size.
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
    areaOrigin_ = glm::vec2(0.0f);
    areaSize_ = drawableSize_;
}

void SdlInput::SetGameArea(glm::ivec2 origin, glm::ivec2 size) {
    areaOrigin_ = glm::vec2(origin);
    areaSize_ = glm::max(glm::vec2(size), glm::vec2(1.0f));
}

// Scales points to pixels, flips y, then moves the origin to the area's corner. With a 540x960
// window, a 1080x1920 drawable and the area at (40, 0), the point (100, 200) becomes (200 - 40,
// 1920 - 400) = (160, 1520).
glm::vec2 SdlInput::FromWindowPoint(float x, float y) const {
    glm::vec2 scale = drawableSize_ / windowSize_;
    return glm::vec2(x * scale.x, drawableSize_.y - y * scale.y) - areaOrigin_;
}

glm::vec2 SdlInput::FromNormalized(float x, float y) const {
    return glm::vec2(x * drawableSize_.x, (1.0f - y) * drawableSize_.y) - areaOrigin_;
}

// Both edges count as inside, so a point held by ClampToArea passes this test.
bool SdlInput::InGameArea(glm::vec2 point) const {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= areaSize_.x && point.y <= areaSize_.y;
}

glm::vec2 SdlInput::ClampToArea(glm::vec2 point) const {
    return glm::clamp(point, glm::vec2(0.0f), areaSize_);
}

int SdlInput::FingerId(SDL_FingerID finger, bool add) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!add) return -1;
    std::set<int> used;
    for (const auto& [sdl, id] : fingers_) used.insert(id);
    // Lowest free id: with 0 and 2 in use the new finger gets 1.
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

// True means the event was of an input kind, even when it was dropped. Focus loss and going to the
// background cancel touches yet return false, so the caller can still act on them.
bool SdlInput::Feed(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat the key-down; only the first one reaches KeyDown.
            if (event.key.repeat) return true;
            KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (event.type == SDL_KEYDOWN) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.MouseMove(ClampToArea(FromWindowPoint(float(event.motion.x), float(event.motion.y))));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = ButtonFromSdl(event.button.button);
            if (button < 0) return true;
            glm::vec2 at = FromWindowPoint(float(event.button.x), float(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (!InGameArea(at)) {
                    buttonsPressedOutside_.insert(button);
                    return true;
                }
                // Clears a mark left by an outside press whose release never came; otherwise this
                // press's release would be swallowed below.
                buttonsPressedOutside_.erase(button);
                input.MouseButtonDown(button, at);
            } else {
                // erase returns how many entries it removed, so this tests and clears the mark at
                // once.
                if (buttonsPressedOutside_.erase(button)) return true;
                input.MouseButtonUp(button, ClampToArea(at));
            }
            return true;
        }
        case SDL_FINGERDOWN: {
            glm::vec2 at = FromNormalized(event.tfinger.x, event.tfinger.y);
            // A finger that lands on the sides is never given an id, so its moves and lift are ignored.
            if (!InGameArea(at)) return true;
            input.TouchDown(FingerId(event.tfinger.fingerId, true), at);
            return true;
        }
        case SDL_FINGERMOTION: {
            int id = FingerId(event.tfinger.fingerId, false);
            if (id >= 0) input.TouchMove(id, ClampToArea(FromNormalized(event.tfinger.x, event.tfinger.y)));
            return true;
        }
        case SDL_FINGERUP: {
            int id = FingerId(event.tfinger.fingerId, false);
            if (id < 0) return true;
            // The local id outlives the entry; erasing it lets the next finger reuse the number.
            fingers_.erase(event.tfinger.fingerId);
            input.TouchUp(id, ClampToArea(FromNormalized(event.tfinger.x, event.tfinger.y)));
            return true;
        }
        case SDL_WINDOWEVENT:
            // Fingers that were down when the window lost focus never report their lift.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelTouches(input);
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelTouches(input);
            return false;
        default:
            return false;
    }
}

// With the map emptied, a late move or lift of a cancelled finger finds no id and is ignored.
void SdlInput::CancelTouches(InputState& input) {
    for (const auto& [finger, id] : fingers_) input.TouchCancel(id);
    fingers_.clear();
}

}  // namespace engine
