/*
 * Manages which materials a renderer draws with and whether the first is its own. material()
 * clones the shared one on first use and sets a flag, so later calls return the same copy;
 * SetSharedMaterial clears the flag.
 */
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> shape, std::shared_ptr<Material> material)
    : Component(ComponentKind::MeshRenderer), mesh(std::move(shape)) {
    if (material) materials.push_back(std::move(material));
}

// The ownership flag is not copied and starts false, so the new renderer's first material() call
// makes its own clone.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), materials(other.materials) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    materials.assign(1, std::move(material));
    ownsFirstMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    if (!ownsFirstMaterial_) {
        materials.front() = std::make_shared<Material>(*materials.front());
        ownsFirstMaterial_ = true;
    }
    return materials.front().get();
}

Material* MeshRenderer::MaterialFor(int index) const {
    if (materials.empty() || index < 0) return nullptr;
    // With two materials, sub-mesh 5 gets the one at index 1.
    return materials[std::min(size_t(index), materials.size() - 1)].get();
}

glm::vec3 MeshRenderer::worldCenter() const {
    if (!mesh || mesh->vertices.empty()) return transform()->position();
    // The box is centred in model space first, then that single point is transformed.
    return transform()->TransformPoint((mesh->boundsMin() + mesh->boundsMax()) * 0.5f);
}

}  // namespace engine
