#pragma once

// Checks on procedural meshes: whether each separate piece is closed and faces outwards.

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.hpp"

namespace testing_support {

struct Surface {
    bool closed = true;            // every edge walked as often one way as the other
    double smallestVolume = 1e30;  // of the separate pieces: negative for one turned inside out
};

// Joins corners by position and looks at each separate piece of a sub-mesh.
inline Surface inspect(const engine::Mesh& mesh, int subMesh) {
    std::map<std::array<float, 3>, int> ids;
    auto id = [&](uint32_t v) {
        const glm::vec3& p = mesh.vertices[v];
        return ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, int(ids.size())).first->second;
    };
    const auto& triangles = mesh.subMeshes[size_t(subMesh)];
    std::vector<std::array<int, 3>> corners;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        corners.push_back({id(triangles[i]), id(triangles[i + 1]), id(triangles[i + 2])});
    }
    std::vector<int> piece(ids.size());
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = int(i);
    auto root = [&](int v) {
        while (piece[size_t(v)] != v) v = piece[size_t(v)] = piece[size_t(piece[size_t(v)])];
        return v;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const auto& c : corners) {
        for (int j = 0; j < 3; ++j) {
            ++edges[{c[j], c[(j + 1) % 3]}];
            piece[size_t(root(c[j]))] = root(c[(j + 1) % 3]);
        }
    }
    Surface surface;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) surface.closed = false;
    }
    std::map<int, double> volumes;
    for (size_t i = 0; i < corners.size(); ++i) {
        glm::dvec3 a = mesh.vertices[triangles[3 * i]], b = mesh.vertices[triangles[3 * i + 1]],
                   c = mesh.vertices[triangles[3 * i + 2]];
        volumes[root(corners[i][0])] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    for (const auto& [p, volume] : volumes) surface.smallestVolume = std::min(surface.smallestVolume, volume);
    return surface;
}

}  // namespace testing_support
