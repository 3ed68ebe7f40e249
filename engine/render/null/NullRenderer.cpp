/*
 * Tallies what a frame would draw without issuing any draw call. Render gathers the scene's list
 * once and filters it through each camera's culling mask, so an object seen by two cameras counts
 * twice. UI quads are summed once per frame, outside the camera loop. Each call replaces the
 * previous results; the frame counter alone accumulates.
 */
#include "engine/render/null/NullRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/QuadOverlay.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/ui/UiDraw.hpp"

namespace engine {

void NullRenderer::Render(Engine& engine) {
    ++frames_;
    RenderList list = RenderList::Gather(engine);
    lastFrame_.clear();
    for (Camera* camera : list.cameras) {
        CameraFrame frame{camera};
        for (MeshRenderer* r : list.meshes) {
            if (!r->mesh || !RenderList::Sees(camera->cullingMask, r->gameObject()->layer)) continue;
            // The comparison adds 1 or 0: three sub-meshes with materials for two of them add 2.
            for (int i = 0; i < r->mesh->subMeshCount(); ++i) frame.meshDraws += r->MaterialFor(i) != nullptr;
        }
        for (LineRenderer* l : list.lines) {
            frame.lines +=
                l->positionCount() >= 2 && RenderList::Sees(camera->cullingMask, l->gameObject()->layer);
        }
        for (ParticleSystem* p : list.particles) {
            if (RenderList::Sees(camera->cullingMask, p->gameObject()->layer))
                frame.particles += p->particleCount();
        }
        lastFrame_.push_back(frame);
    }
    uiQuads_ = 0;
    for (const UiBatch& batch : CollectUi(engine)) uiQuads_ += int(batch.quads.size());
    for (QuadOverlay* overlay : list.overlays) {
        for (const UiBatch& batch : overlay->batches) uiQuads_ += int(batch.quads.size());
    }
}

}  // namespace engine
