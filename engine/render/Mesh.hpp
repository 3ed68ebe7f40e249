#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Geometry in model space: one vertex stream and one triangle list per sub-mesh, so a renderer can draw
// each sub-mesh with its own material. Meshes are built by content/models at start-up and can be changed
// afterwards (the battle cuts them apart); call MarkChanged() after an edit so a GPU copy is refreshed.
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex, or empty until RecalculateNormals()
    std::vector<glm::vec2> uv;       // one per vertex, or empty
    std::vector<glm::vec4> colors;   // one per vertex (multiplied with the material colour), or empty
    std::vector<std::vector<uint32_t>> subMeshes;  // triangles: three vertex indices each

    // Number of sub-meshes.
    int subMeshCount() const { return int(subMeshes.size()); }

    // Smooth normals from the triangles: each vertex gets the area-weighted mean of its faces' normals.
    void RecalculateNormals();

    // Axis-aligned bounds of the vertices (zero box for an empty mesh).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

    // Tells renderers that the arrays changed.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
