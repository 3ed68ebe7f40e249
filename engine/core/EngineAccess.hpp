#pragma once

#include "engine/core/Engine.hpp"

namespace engine::detail {

// The engine's bookkeeping as its own classes reach it: GameObject reports added components and activation,
// Object marks for destruction, Component starts and stops routines, the awaitables note their waits,
// Transform moves re-parented objects between scenes. Game code uses the public facades instead
// (Object::Destroy, Component::StartRoutine, GameObject::SetActive...), which keep the frame's rules.
class EngineAccess {
public:
    static void ComponentAdded(Engine& engine, Component* component) { engine.ComponentAdded(component); }
    static void ComponentEnabledChanged(Engine& engine, Component* component) {
        engine.ComponentEnabledChanged(component);
    }
    static void ObjectActiveChanged(Engine& engine, GameObject* object) {
        engine.ObjectActiveChanged(object);
    }
    static void MarkForDestroy(Engine& engine, Object* object, float delay) {
        engine.MarkForDestroy(object, delay);
    }
    static void DestroyNow(Engine& engine, Object* object) { engine.DestroyNow(object); }
    static RoutineId StartRoutine(Engine& engine, Component* owner, Routine routine) {
        return engine.StartRoutine(owner, std::move(routine));
    }
    static void StopRoutine(Engine& engine, Component* owner, RoutineId id) { engine.StopRoutine(owner, id); }
    static void StopRoutines(Engine& engine, Component* owner) { engine.StopRoutines(owner); }
    static void NoteSuspend(Engine& engine, Routine::promise_type& promise, RoutineWait wait, float seconds) {
        engine.NoteSuspend(promise, wait, seconds);
    }
    static void DontDestroyOnLoad(Engine& engine, GameObject* object) { engine.DontDestroyOnLoad(object); }
    static void MoveToScene(Engine& engine, GameObject* object, Scene* scene) {
        engine.MoveToScene(object, scene);
    }
};

}  // namespace engine::detail
