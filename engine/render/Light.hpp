#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

enum class LightType {
    Directional,  // parallel rays along the object's forward (+z), everywhere
    Point,        // from the object's position, fading out at `range`
};

// A light the lit materials respond to. The renderer uses every directional light (up to four) and the
// sixteen point lights that matter most to the camera. Disable the component to switch it off.
class Light : public Component {
public:
    Light() : Component(ComponentKind::Light) {}
    Light(const Light&) = default;

    // Point lights brighter than this are compressed rather than scaled (see effectiveIntensity).
    static constexpr float kIntensityKnee = 2.0f;

    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights: no light beyond this distance

    // The intensity the shader uses. Up to the knee it is the intensity itself; above it grows only with
    // the logarithm, so the huge values the thruster glows use (tens of thousands) make a hot glow that
    // the tone mapping rolls off, instead of a white screen.
    float effectiveIntensity() const;
    // Colour times effective intensity: what the light adds at full strength.
    glm::vec3 radiance() const { return glm::vec3(color) * effectiveIntensity(); }
};

}  // namespace engine
