#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace game {

// Scrolls the picture of its object's renderer: every frame the "_BaseMap" offset moves by SPEED. The
// object needs a MeshRenderer with at least one material; the component takes that renderer's own copy of
// the first material, so other objects sharing the material do not scroll with it. Placed on scene objects
// and templates with SPEED set there; nothing else talks to it.
class AnimateUV : public engine::Component {
public:
    // Offset change per frame.
    glm::vec2 SPEED{0.0f};
    // The offset reached so far.
    glm::vec2 offset{0.0f};
    // The renderer's own first material, taken at first run; empty when the object has none.
    std::shared_ptr<engine::Material> mat;

    // Takes the renderer's own copy of its first material.
    void Start() override;
    // Moves the offset and writes it to the material.
    void Update() override;
};

}  // namespace game
