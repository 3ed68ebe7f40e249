#pragma once

#include <bitset>
#include <deque>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Keys the game and the engine know by name.
enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The key named "q", "1", "escape", "space", "f12" and so on; None for an unknown name.
KeyCode KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input of one frame. The platform (or a test) feeds events at any time; they take effect at the start
// of the next frame, so a whole frame sees one consistent state. A press and release of the same key,
// button or finger arriving within one frame are spread over two frames so neither is lost.
class InputState {
public:
    // Event feed.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void MouseMove(const glm::vec2& position);
    void MouseButtonDown(int button, const glm::vec2& position);
    void MouseButtonUp(int button, const glm::vec2& position);
    void TouchDown(int fingerId, const glm::vec2& position);
    void TouchMove(int fingerId, const glm::vec2& position);
    void TouchUp(int fingerId, const glm::vec2& position);
    void TouchCancel(int fingerId);

    // A whole tap or click at a point, spread over this frame (press) and the next (release).
    void Click(const glm::vec2& position);
    void Tap(int fingerId, const glm::vec2& position);

    // Applies the queued events; called by the engine at the start of each frame.
    void BeginFrame();

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return released_[Index(key)]; }

    bool GetMouseButton(int button) const { return Valid(button) && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && mouseDown_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && mouseUp_[button]; }
    glm::vec2 mousePosition() const { return mousePosition_; }

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel
    };
    struct Event {
        Kind kind;
        int code = 0;  // key index, mouse button or finger
        glm::vec2 position{0.0f};
    };
    static constexpr int kKeys = int(KeyCode::Count);
    static constexpr int kButtons = 3;
    static int Index(KeyCode key) { return int(key); }
    static bool Valid(int button) { return button >= 0 && button < kButtons; }
    Touch* FindTouch(int fingerId);

    std::deque<Event> queue_;
    std::bitset<kKeys> held_, pressed_, released_;
    bool mouseHeld_[kButtons] = {}, mouseDown_[kButtons] = {}, mouseUp_[kButtons] = {};
    glm::vec2 mousePosition_{0.0f};
    std::vector<Touch> touches_;
};

// Static access to the current engine's input.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The same, by key name ("q", "1", "escape").
    static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
};

}  // namespace engine
