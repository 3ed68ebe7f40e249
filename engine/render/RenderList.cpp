/*
 * Turns the engine's component registries into the flat lists of raw pointers a frame draws from:
 * Gather runs the same filter over one registry after another, then reorders only the cameras.
 */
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

// The enabled components of one registry on active objects, in scene order.
template <typename T>
void Collect(Engine& engine, ComponentKind kind, std::vector<T*>& into) {
    auto registered = engine.Registered(kind);
    into.reserve(registered.size());
    for (Component* c : registered) {
        // The cast is unchecked, so `kind` must name the registry whose components really are T; a
        // mismatched pair in Gather would still compile.
        if (c->enabled() && c->gameObject()->activeInHierarchy()) into.push_back(static_cast<T*>(c));
    }
}

}  // namespace

RenderList RenderList::Gather(Engine& engine) {
    RenderList list;
    Collect(engine, ComponentKind::MeshRenderer, list.meshes);
    Collect(engine, ComponentKind::ParticleSystem, list.particles);
    Collect(engine, ComponentKind::LineRenderer, list.lines);
    Collect(engine, ComponentKind::Light, list.lights);
    Collect(engine, ComponentKind::Camera, list.cameras);
    Collect(engine, ComponentKind::QuadOverlay, list.overlays);
    std::stable_sort(list.cameras.begin(), list.cameras.end(), [](const Camera* a, const Camera* b) {
        // The target is compared before the depth, so a texture camera at depth 5 still goes ahead
        // of a screen camera at depth 0.
        bool aTexture = a->targetTexture != nullptr, bTexture = b->targetTexture != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->depth < b->depth;
    });
    return list;
}

}  // namespace engine
