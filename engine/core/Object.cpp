/*
 * Passes destruction requests to the current engine, either marked with a delay or carried out
 * directly, and ignores null.
 */
#include "engine/core/Object.hpp"

#include "engine/core/EngineAccess.hpp"

namespace engine {

void Object::Destroy(Object* object, float delay) {
    if (object) detail::EngineAccess::MarkForDestroy(Engine::Current(), object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object) detail::EngineAccess::DestroyNow(Engine::Current(), object);
}

}  // namespace engine
