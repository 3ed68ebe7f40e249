#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Graphic;

// A clickable rectangle: a mouse click (left button down and up) or a tap (a finger down and up) that
// starts and ends on it calls its listeners. "On it" means the button is what the pointer reaches first:
// the topmost raycast target under the pointer is the button's object or lies below it in the hierarchy
// (a label inside it), so a popup over a button takes the click instead. Hidden buttons (inactive object,
// disabled component, disabled canvas) take nothing.
//
// The press is noticed in Update and the listeners run in LateUpdate of the same frame, at most once per
// frame however many pointers ended on it, so a handler may load a scene, destroy the button or hide its
// canvas. While held the target graphic is tinted with pressedColor and the button shrinks to
// pressedScale; a button that is not interactable is tinted with disabledColor and takes no clicks.
class Button : public Component {
public:
    // Set by the scene; runs first.
    std::function<void()> onClick;
    bool interactable = true;
    // The graphic tinted by the pressed and disabled looks; the object's own Image when empty.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;

    // Adds a listener run after onClick and the listeners added before it.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Drops onClick and every listener.
    void RemoveAllListeners();
    // Runs onClick and the listeners now, as a click would (scripted flows and tests).
    void Invoke();

    // Held down by some pointer that is still over it.
    bool isPressed() const { return (press_.mouse || !press_.fingers.empty()) && press_.over; }
    // The graphic the looks apply to, or nullptr.
    Graphic* target() const;
    // The colour the target is multiplied by now.
    glm::vec4 currentTint() const;
    // The scale the button is drawn at now (on top of its Transform's).
    float currentScale() const { return interactable && isPressed() ? pressedScale : 1.0f; }

    // Gives the object its RectTransform when it has none.
    void Awake() override;
    // Follows the mouse and the fingers: presses, releases, whether a holding pointer is still over it.
    void Update() override;
    // Runs the listeners for a click noticed in this frame's Update.
    void LateUpdate() override;
    // A hidden button lets go of every pointer.
    void OnDisable() override;
    // A pause screen's buttons must answer.
    bool RunsWhilePaused() const override { return true; }

private:
    // Pointers holding the button down and a click waiting for LateUpdate. Copies start released.
    struct PressState {
        PressState() = default;
        PressState(const PressState&) {}
        PressState& operator=(const PressState&) { return *this; }
        bool mouse = false;
        std::vector<int> fingers;
        bool over = false;
        bool clicked = false;
    };

    // Whether a press or release at a screen point reaches this button.
    bool Reaches(const glm::vec2& screenPoint) const;
    // Forgets every pointer holding it and any click not yet delivered.
    void Release();

    std::vector<std::function<void()>> listeners_;
    PressState press_;
};

}  // namespace engine
