#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

class RenderTexture;

// A perspective camera looking along its object's forward (+z). Screen points are pixels from the
// bottom left of the screen (or of the target texture when it draws into one).
class Camera : public Component {
public:
    Camera() : Component(ComponentKind::Camera) {}
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;  // false: draw over what is there (only depth is cleared)
    int depth = 0;           // cameras draw in increasing depth
    int cullingMask = -1;    // layers this camera draws
    bool drawStarfield = false;
    bool isMain = false;  // the scene's main camera: the one Camera::main() prefers
    std::shared_ptr<RenderTexture> targetTexture;

    // The first active camera marked isMain, else the first active camera, in scene order; nullptr when
    // none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to camera space (left-handed, +z forward) and camera space to clip space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const {
        return ScreenPointToRay(glm::vec2(screenPoint));
    }
    // Pixels from the bottom left; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace engine
