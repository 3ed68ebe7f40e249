/*
 * Keeps the due time of a text's next character and tests whether a press landed on given
 * rectangles. WaitFromNow sets due_, Advance pushes it on, and SecondsToNext turns it into a
 * delay. WaitFromNow has to come first: due_ starts at 0, so Advance would otherwise report
 * characters overdue since the clock's start. PressedOn uses none of that state; it converts the
 * frame's new presses through CanvasPoint.
 */
#include "game/Typewriter.hpp"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

namespace {

// The engine resumes a wait this close to its end; a character due within it is due now.
constexpr double kDueSlack = 1e-5;

double Now() { return engine::Engine::Current().time(); }

float DrawWait() { return engine::Random::Range(Typewriter::kWaitMin, Typewriter::kWaitMax); }

// The point of the area's canvas under a screen point, in canvas pixels, or false when the pointer misses
// a world-space canvas's plane.
bool CanvasPoint(const engine::Canvas& canvas, const glm::vec2& screenPoint, glm::vec2& out) {
    if (!canvas.worldSpace()) {
        out = screenPoint / canvas.scaleFactor();
        return true;
    }
    engine::Camera* camera = canvas.rootCanvas()->worldCamera.get();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // In canvas space the canvas is the plane z = 0, so a ray from z = 10 with direction z = -2
    // meets it at distance 5.
    const glm::mat4 worldToCanvas = glm::inverse(canvas.canvasToWorld());
    const glm::vec3 origin = glm::vec3(worldToCanvas * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(worldToCanvas * glm::vec4(ray.direction, 0.0f));
    if (std::abs(direction.z) < 1e-9f) return false;
    const float distance = -origin.z / direction.z;
    // A negative distance puts the plane behind the ray's start.
    if (distance < 0.0f) return false;
    out = glm::vec2(origin + direction * distance);
    return true;
}

}  // namespace

void Typewriter::WaitFromNow() { due_ = Now() + double(DrawWait()); }

bool Typewriter::Advance(bool typing) {
    if (!typing) {
        WaitFromNow();
        return false;
    }
    // Adding to the old due time carries a late frame's remainder over: from 1.000 at time 1.033,
    // two waits of 0.020 give 1.020 (true), then 1.040 (false).
    due_ += double(DrawWait());
    return due_ <= Now() + kDueSlack;
}

float Typewriter::SecondsToNext() const { return float(std::max(0.0, due_ - Now())); }

bool Typewriter::PressedOn(std::initializer_list<const engine::RectTransform*> areas) {
    const engine::InputState& input = engine::Engine::Current().input();
    std::vector<glm::vec2> presses;
    if (input.GetMouseButtonDown(0)) presses.push_back(glm::vec2(input.mousePosition()));
    for (const engine::Touch& touch : input.touches()) {
        if (touch.phase == engine::TouchPhase::Began) presses.push_back(touch.position);
    }
    for (const engine::RectTransform* area : areas) {
        const engine::Canvas* canvas = area ? area->canvas() : nullptr;
        // Null areas, and those without a canvas or on an inactive object, cannot be pressed.
        if (!canvas || !area->gameObject()->activeInHierarchy()) continue;
        const engine::RectTransform::Rect rect = area->rect();
        for (const glm::vec2& press : presses) {
            glm::vec2 point;
            if (CanvasPoint(*canvas, press, point) && rect.Contains(point)) return true;
        }
    }
    return false;
}

}  // namespace game
