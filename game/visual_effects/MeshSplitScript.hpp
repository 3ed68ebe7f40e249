#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Breaks triangles out of its object's mesh and throws them away as fragments (the board's plate).
class MeshSplitScript : public engine::Component {
public:
    int coolDown = 0;

    void Update() override;
    // A few fragments chip off.
    void SplitMesh();
    // The plate is torn apart.
    void BlowMesh();
};

}  // namespace game
