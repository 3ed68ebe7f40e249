#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Button::Awake() { RectTransform::Of(gameObject()); }

void Button::RemoveAllListeners() {
    onClick = nullptr;
    listeners_.clear();
}

void Button::Invoke() {
    // Copies: a handler may add or drop listeners, or take the button with it.
    auto first = onClick;
    auto rest = listeners_;
    if (first) first();
    for (auto& listener : rest) {
        if (listener) listener();
    }
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Image>();
}

glm::vec4 Button::currentTint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

bool Button::Reaches(const glm::vec2& screenPoint) const {
    GameObject* hit = Canvas::Raycast(Engine::Current(), screenPoint);
    // The nearest enabled button at or above what was hit takes the pointer, interactable or not.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        auto* button = t->gameObject()->GetComponent<Button>();
        if (button && button->enabled()) return button == this;
    }
    return false;
}

void Button::Update() {
    const InputState& input = Engine::Current().input();
    if (!interactable) {
        Release();
        return;
    }

    if (input.GetMouseButtonDown(0) && Reaches(input.mousePosition())) press_.mouse = true;
    if (press_.mouse && input.GetMouseButtonUp(0)) {
        press_.mouse = false;
        if (Reaches(input.mousePosition())) press_.clicked = true;
    } else if (press_.mouse && !input.GetMouseButton(0)) {
        press_.mouse = false;
    }

    auto& fingers = press_.fingers;
    for (const Touch& touch : input.touches()) {
        auto held = std::find(fingers.begin(), fingers.end(), touch.fingerId);
        if (held == fingers.end()) {
            if (touch.phase == TouchPhase::Began && Reaches(touch.position))
                fingers.push_back(touch.fingerId);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            fingers.erase(held);
            if (touch.phase == TouchPhase::Ended && Reaches(touch.position)) press_.clicked = true;
        }
    }
    std::erase_if(fingers, [&](int id) {
        return std::none_of(input.touches().begin(), input.touches().end(),
                            [&](const Touch& t) { return t.fingerId == id; });
    });

    // The pressed look shows only while a holding pointer is still over the button.
    press_.over = press_.mouse && Reaches(input.mousePosition());
    for (const Touch& touch : input.touches()) {
        if (press_.over) break;
        if (std::find(fingers.begin(), fingers.end(), touch.fingerId) != fingers.end()) {
            press_.over = Reaches(touch.position);
        }
    }
}

void Button::LateUpdate() {
    if (!press_.clicked) return;
    press_.clicked = false;
    // Nothing of the button is touched after this: a listener may have destroyed it or loaded a scene.
    if (interactable) Invoke();
}

void Button::OnDisable() { Release(); }

void Button::Release() {
    press_.mouse = false;
    press_.fingers.clear();
    press_.over = false;
    press_.clicked = false;
}

}  // namespace engine
