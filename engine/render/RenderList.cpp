#include "engine/render/RenderList.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/QuadOverlay.hpp"

namespace engine {

namespace {

template <typename T>
bool Collect(Component* c, std::vector<T*>& into) {
    if (auto* t = dynamic_cast<T*>(c)) {
        into.push_back(t);
        return true;
    }
    return false;
}

}  // namespace

RenderList RenderList::Gather(Engine& engine) {
    RenderList list;
    for (Scene* scene : engine.loadedScenes()) {
        for (GameObject* go : scene->objects()) {
            if (!go->activeInHierarchy()) continue;
            for (const auto& owned : go->components()) {
                Component* c = owned.get();
                if (!c->enabled()) continue;
                Collect(c, list.meshes) || Collect(c, list.particles) || Collect(c, list.lines) ||
                    Collect(c, list.lights) || Collect(c, list.cameras) || Collect(c, list.overlays);
            }
        }
    }
    std::stable_sort(list.cameras.begin(), list.cameras.end(), [](const Camera* a, const Camera* b) {
        bool aTexture = a->targetTexture != nullptr, bTexture = b->targetTexture != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->depth < b->depth;
    });
    return list;
}

}  // namespace engine
