#pragma once

#include <glm/glm.hpp>

namespace engine::gles {

// The six planes that bound what a camera sees (left, right, bottom, top, near, far), from its view and
// projection together. GlesRenderer asks it whether a renderer's bounding sphere may be in view before
// spending a software rasteriser's vertex and triangle work on it.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 rows = glm::transpose(viewProjection);
        // The near plane is taken as -w <= z: for a depth range of 0..1 that keeps a little more than it
        // must, never less.
        planes_[0] = rows[3] + rows[0];
        planes_[1] = rows[3] - rows[0];
        planes_[2] = rows[3] + rows[1];
        planes_[3] = rows[3] - rows[1];
        planes_[4] = rows[3] + rows[2];
        planes_[5] = rows[3] - rows[2];
        // Unit normals make a point's value its distance from the plane, comparable with a radius.
        for (glm::vec4& p : planes_) {
            float length = glm::length(glm::vec3(p));
            if (length > 0.0f) p /= length;
        }
    }

    // Whether any part of the sphere may be in view (spheres close to a corner outside may also pass).
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes_) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }

private:
    glm::vec4 planes_[6];
};

}  // namespace engine::gles
