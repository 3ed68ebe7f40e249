#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class Material;
}

namespace game {

// The quad behind one playable cell of the board. Hidden normally; when its cell is part of a hit the
// board calls Highlight and it flashes at full opacity, then fades out over ten frames.
class BgQuad : public engine::Component {
public:
    // The quad's own material (set on the template).
    std::shared_ptr<engine::Material> material;
    // Red, green, blue and alpha; taken from the material when the quad first runs.
    glm::vec4 color{1.0f};

    void Start() override;
    // Fades the flash by 0.1 a frame and hides the quad once it is clear.
    void Update() override;
    // Flashes: full opacity, shown.
    void Highlight();
};

}  // namespace game
