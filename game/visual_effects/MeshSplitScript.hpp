#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

// Tears triangles out of its object's mesh and throws them away as small physical fragments that vanish
// after 5 s, leaving holes. It sits on the battle's "GridQuad", the board's backing plate: the battle
// controller calls SplitMesh when an enemy bolt hits a badly damaged ship and BlowMesh when the ship is
// destroyed, and ClearFragments after a rebirth so no fragment flies over the new board. Holding S splits
// about once a second (a test key, in a developer's run only: EngineOptions::developerKeys). The first cut
// gives the renderer a private copy of its mesh, so other holders of the shared mesh stay whole; nothing
// restores the mesh. A renderer may show a plainer mesh while the object is whole: `tearable` is then the
// finely cut one that looks the same, and the first cut copies that instead.
class MeshSplitScript : public engine::Component {
public:
    // Whole seconds of game time before which the S key does not split again.
    int coolDown = 0;
    // What the first cut copies in place of the renderer's mesh, when set.
    std::shared_ptr<engine::Mesh> tearable;

    MeshSplitScript() = default;
    // A copy cuts a mesh copy of its own, not the one the original made.
    MeshSplitScript(const MeshSplitScript& other);

    // The S-key test split, when the run has the development keys.
    void Update() override;
    // Chips off a few triangles: up to 5 passes, only one when the picked sub-mesh is small.
    void SplitMesh();
    // Tears the plate apart: up to 100 passes, until a picked sub-mesh is small.
    void BlowMesh();
    // Removes every fragment still flying, at once.
    void ClearFragments();

private:
    // What one call works on: the renderer, its private mesh and the empty object fragments copy.
    struct Cut {
        engine::MeshRenderer* renderer = nullptr;
        engine::Mesh* mesh = nullptr;
        engine::GameObject* fragmentTemplate = nullptr;
    };
    enum class SmallSubMesh { Cut, Stop };

    // Sets up a call; false when the object has no mesh with a sub-mesh to cut.
    bool beginCut(Cut& cut);
    // Removes the template object of the call.
    void endCut(Cut& cut);
    // One pass: picks a sub-mesh and a run of three of its indices, and tears that run out as a fragment.
    // Returns the picked sub-mesh's index count; when `small` is Stop and that count is below the small
    // limit the pass ends there, before logging or cutting.
    int pass(const Cut& cut, SmallSubMesh small);
    // Spawns and throws one fragment made of the three vertices.
    void throwFragment(const Cut& cut, int subMesh, const uint32_t (&corners)[3]);

    // The mesh copy the renderer was given at the first cut.
    std::shared_ptr<engine::Mesh> ownMesh_;
    // The fragments thrown so far; each reads empty once it has vanished.
    std::vector<engine::Ref<engine::GameObject>> fragments_;
};

}  // namespace game
