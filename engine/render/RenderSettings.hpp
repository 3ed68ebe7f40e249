#pragma once

#include <glm/glm.hpp>

namespace engine {

class Engine;

// Scene-wide lighting values of one engine: the ambient light every lit surface gets and the exposure the
// tone mapping starts from. Scenes set what they need when they are built.
class RenderSettings {
public:
    glm::vec3 ambientLight{0.16f, 0.17f, 0.22f};
    // Scales the lit colour before tone mapping.
    float exposure = 1.0f;

    // The running engine's settings (made on first use).
    static RenderSettings& Current();
    static RenderSettings& Of(Engine& engine);
};

}  // namespace engine
