/*
 * Turns queued key, mouse and touch events into the state that one frame sees, and key names into
 * key codes. The feed methods only append to queue_; BeginFrame then clears the last frame's press
 * and release flags, ages the touches and applies events from the front. When an event would
 * reverse a change already made in the same frame, it stops and leaves the rest queued, so their
 * order is kept. The static Input functions read the result from the current engine's InputState.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.hpp"

namespace engine {

KeyCode KeyFromName(std::string_view name) {
    std::string n(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold. Lower-casing once lets "Escape" and "ESCAPE" both match the table.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Relies on A to Z standing in order in KeyCode, as the digits and F1 to F12 must too: "c"
    // gives A + 2, which is C.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return KeyCode(int(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return KeyCode(int(KeyCode::Alpha0) + (n[0] - '0'));
    if (n.size() >= 2 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), ::isdigit)) {
        // A lone "f" was taken as a letter above, so at least one digit follows here: "f12" gives
        // F1 + 12 - 1, which is F12. Numbers outside 1 to 12, such as "f0", fall through and end
        // as None.
        int k = std::stoi(n.substr(1));
        if (k >= 1 && k <= 12) return KeyCode(int(KeyCode::F1) + k - 1);
    }
    static const std::pair<const char*, KeyCode> kNamed[] = {
        {"escape", KeyCode::Escape},
        {"space", KeyCode::Space},
        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left shift", KeyCode::LeftShift},
        {"right shift", KeyCode::RightShift},
        {"left ctrl", KeyCode::LeftControl},
        {"right ctrl", KeyCode::RightControl},
    };
    for (const auto& [text, key] : kNamed) {
        if (n == text) return key;
    }
    return KeyCode::None;
}

void InputState::KeyDown(KeyCode key) { queue_.push_back({Kind::KeyDown, Index(key)}); }
void InputState::KeyUp(KeyCode key) { queue_.push_back({Kind::KeyUp, Index(key)}); }
void InputState::MouseMove(const glm::vec2& position) { queue_.push_back({Kind::MouseMove, 0, position}); }
// The button is not checked when queued; BeginFrame drops those outside 0 to 2.
void InputState::MouseButtonDown(int button, const glm::vec2& position) {
    queue_.push_back({Kind::MouseDown, button, position});
}
void InputState::MouseButtonUp(int button, const glm::vec2& position) {
    queue_.push_back({Kind::MouseUp, button, position});
}
void InputState::TouchDown(int fingerId, const glm::vec2& position) {
    queue_.push_back({Kind::TouchDown, fingerId, position});
}
void InputState::TouchMove(int fingerId, const glm::vec2& position) {
    queue_.push_back({Kind::TouchMove, fingerId, position});
}
void InputState::TouchUp(int fingerId, const glm::vec2& position) {
    queue_.push_back({Kind::TouchUp, fingerId, position});
}
void InputState::TouchCancel(int fingerId) { queue_.push_back({Kind::TouchCancel, fingerId}); }

void InputState::Click(const glm::vec2& position) {
    MouseMove(position);
    MouseButtonDown(0, position);
    MouseButtonUp(0, position);
}

void InputState::Tap(int fingerId, const glm::vec2& position) {
    TouchDown(fingerId, position);
    TouchUp(fingerId, position);
}

// The pointer may go stale once touches_ grows or shrinks, so use it before either happens.
Touch* InputState::FindTouch(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputState::BeginFrame() {
    // These flags last one frame, while held_ and mouseHeld_ carry over until an opposite event.
    pressed_.reset();
    released_.reset();
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    // An ended touch stays listed for the one frame that reports it and goes here. Removing it
    // before events are applied also lets the same finger start a new touch in this frame.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }

    // Apply events in order until one would undo a change this frame already made to the same key, button
    // or finger; that one and everything after it wait for the next frame.
    std::bitset<kKeys> keyChanged;
    bool buttonChanged[kButtons] = {};
    std::vector<int> fingersChanged;
    auto fingerChanged = [&](int id) {
        return std::find(fingersChanged.begin(), fingersChanged.end(), id) != fingersChanged.end();
    };
    while (!queue_.empty()) {
        const Event e = queue_.front();
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: {
                // Index 0 is KeyCode::None. Dropping it keeps its bits false, so a query by an
                // unknown key name answers false.
                if (e.code <= 0 || e.code >= kKeys) break;
                bool down = e.kind == Kind::KeyDown;
                if (held_[e.code] == down) break;  // a repeat: nothing changes
                // Returning here skips pop_front, so the event stays first in the queue. With
                // down, up, down queued for one released key, each takes a frame of its own.
                if (keyChanged[e.code]) return;
                keyChanged[e.code] = true;
                held_[e.code] = down;
                (down ? pressed_ : released_)[e.code] = true;
                break;
            }
            case Kind::MouseMove:
                mousePosition_ = e.position;
                break;
            case Kind::MouseDown:
            case Kind::MouseUp: {
                if (!Valid(e.code)) break;
                bool down = e.kind == Kind::MouseDown;
                if (mouseHeld_[e.code] == down) break;
                if (buttonChanged[e.code]) return;
                buttonChanged[e.code] = true;
                mouseHeld_[e.code] = down;
                (down ? mouseDown_ : mouseUp_)[e.code] = true;
                mousePosition_ = e.position;
                break;
            }
            case Kind::TouchDown: {
                if (FindTouch(e.code)) {
                    if (fingerChanged(e.code)) return;  // lifted this frame: down again next frame
                    break;
                }
                fingersChanged.push_back(e.code);
                touches_.push_back({e.code, e.position, {0.0f, 0.0f}, TouchPhase::Began});
                break;
            }
            case Kind::TouchMove: {
                Touch* t = FindTouch(e.code);
                if (!t) break;
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
                // Moves add up, so several in one frame report the whole distance: from x 10 to 14
                // and then to 20 gives 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that began this frame stays Began even when it also moved, so its start
                // is still seen.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            }
            case Kind::TouchUp:
            case Kind::TouchCancel: {
                Touch* t = FindTouch(e.code);
                if (!t) break;
                if (fingerChanged(e.code)) return;
                fingersChanged.push_back(e.code);
                // A cancel carries no position, so the touch keeps its last one.
                if (e.kind == Kind::TouchUp) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
            }
        }
        queue_.pop_front();
    }
}

namespace {
InputState& State() { return Engine::Current().input(); }
}  // namespace

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
glm::vec3 Input::mousePosition() { return glm::vec3(State().mousePosition(), 0.0f); }
int Input::touchCount() { return State().touchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }

}  // namespace engine
