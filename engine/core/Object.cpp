#include "engine/core/Object.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void Object::Destroy(Object* object, float delay) {
    if (object) Engine::Current().MarkForDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object) Engine::Current().DestroyNow(object);
}

}  // namespace engine
