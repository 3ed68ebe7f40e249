/*
 * Derives normals and bounds from the mesh's arrays. Bounds are recomputed by a full pass over the
 * vertices on each call, so they follow edits without MarkChanged().
 */
#include "engine/render/Mesh.hpp"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (const auto& triangles : subMeshes) {
        // One or two leftover indices at the end of a list are skipped.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Left-handed world: clockwise triangles seen from outside face the viewer.
            glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Unused vertices and cancelling faces have no direction, so they get straight up instead
        // of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

glm::vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m = vertices[0];
    for (const auto& v : vertices) m = glm::min(m, v);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m = vertices[0];
    for (const auto& v : vertices) m = glm::max(m, v);
    return m;
}

}  // namespace engine
