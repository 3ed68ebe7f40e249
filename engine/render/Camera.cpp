/*
 * Turns world points into screen pixels and screen pixels into rays for a perspective camera, and
 * bends far points through an optional depth lens. A world point goes through the view matrix, the
 * projection and then the lens, all before the divide by w; a ray goes the other way and skips the
 * lens. The lens maths relies on clip w being the depth in front of the camera. Pixel size comes
 * from the target texture if there is one, else from the screen.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

float Camera::DepthLens::weightAt(float at) const {
    // Without a blend span the division below would be by zero, so the weight steps from 0 to 1 at
    // farDepth.
    if (farDepth <= nearDepth) return at >= farDepth ? 1.0f : 0.0f;
    const float t = std::clamp((at - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f);
    // Smoothstep, flat at both ends so no crease shows: t = 0.25 gives 0.15625, t = 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// With zoom 2, depth 100 and flatten 1, a point at 200 gets zoom 4, if the clamp range reaches
// that far. The inner max keeps the clamp's upper bound from falling below its lower one, which
// std::clamp requires.
float Camera::DepthLens::zoomAt(float at) const {
    if (flatten == 0.0f || depth <= 0.0f) return zoom;
    // Nearer than the far depth the zoom stays what it is there, so the blend moves steadily.
    return zoom * std::pow(std::clamp(at, farDepth, std::max(farDepth, flattenUntil)) / depth, flatten);
}

glm::vec4 Camera::DepthLens::Apply(const glm::vec4& clip) const {
    if (!active()) return clip;
    const float t = weightAt(clip.w);
    const float k = 1.0f + (zoomAt(clip.w) - 1.0f) * t;
    // The shift is scaled by w because the perspective divide takes w out again; z and w stay as
    // they were, so depth order is unchanged.
    return {clip.x * k, clip.y * k + shift * t * clip.w, clip.z, clip.w};
}

glm::vec4 Camera::DepthLens::uniform() const {
    if (!active()) return {0.0f, 0.0f, 1.0f, 0.0f};
    // A lens without a blend switches at farDepth; a tiny span stands in for the step.
    const float span = std::max(farDepth - nearDepth, 1e-4f);
    return {farDepth - span, 1.0f / span, zoom, shift};
}

glm::vec4 Camera::DepthLens::depthUniform() const {
    if (!active() || depth <= 0.0f) return {1.0f, 1.0f, 1.0f, 0.0f};
    const float from = std::max(farDepth, 1e-4f);
    return {from, std::max(from, flattenUntil), 1.0f / depth, flatten};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Component* registered : Engine::Current().Registered(ComponentKind::Camera)) {
        auto* c = static_cast<Camera*>(registered);
        GameObject* go = c->gameObject();
        // An object speaks through its first camera only.
        if (!go->activeInHierarchy() || go->GetComponent<Camera>() != c || !c->enabled()) continue;
        // A marked camera wins at once; the first usable one is only a fallback until the loop
        // ends.
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Position and rotation only: a scaled camera object does not distort the view.
    Transform* t = transform();
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    float w = float(pixelWidth()), h = float(pixelHeight());
    glm::vec2 ndc(w > 0 ? 2.0f * screenPoint.x / w - 1.0f : 0.0f,
                  h > 0 ? 2.0f * screenPoint.y / h - 1.0f : 0.0f);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At z = 1 this offset times nearClipPlane lies exactly on the near plane, so it must be
    // scaled before it is normalized.
    glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    glm::quat rotation = transform()->rotation();
    Ray ray;
    ray.origin = transform()->position() + rotation * (local * nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = lens.Apply(projectionMatrix() * view);
    // A point level with the camera has no projection; x and y are then placeholders.
    if (std::abs(clip.w) < 1e-12f) return {0.0f, 0.0f, view.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * float(pixelWidth()), (ndc.y + 1.0f) * 0.5f * float(pixelHeight()),
            view.z};
}

}  // namespace engine
