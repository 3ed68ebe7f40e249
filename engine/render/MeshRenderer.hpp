#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class Material;
class Mesh;

// Draws a mesh at its object's transform, one material per sub-mesh, for every camera whose culling mask
// has the object's layer. Disable the component (or deactivate the object) to hide it.
class MeshRenderer : public Component {
public:
    MeshRenderer() : Component(ComponentKind::MeshRenderer) {}
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    // A copy shares the meshes and materials of the original, as an instantiated object does.
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Mesh> mesh;
    // One per sub-mesh; sub-meshes past the end use the last one, and none at all are not drawn.
    std::vector<std::shared_ptr<Material>> materials;

    // The first material, shared with whoever else holds it (nullptr when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    // Makes `material` the only material.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own first material: the first call replaces the shared one by a copy, so a change
    // affects this renderer only. nullptr when there is no material.
    Material* material();
    // The material sub-mesh `index` is drawn with, or nullptr.
    Material* MaterialFor(int index) const;

    // Centre of the mesh's bounds in world space (the object's position without a mesh).
    glm::vec3 worldCenter() const;

private:
    bool ownsFirstMaterial_ = false;
};

}  // namespace engine
