/*
 * Passes a component's enabled changes and routines on to the current engine, which runs the
 * handlers and resumes the routines.
 */
#include "engine/core/Component.hpp"

#include "engine/core/EngineAccess.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

const std::string& Component::name() const {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name : kNone;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the engine is told, since it picks OnEnable or OnDisable from this flag.
    enabled_ = value;
    if (gameObject_) detail::EngineAccess::ComponentEnabledChanged(Engine::Current(), this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // An empty routine yields id 0.
    return detail::EngineAccess::StartRoutine(Engine::Current(), this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { detail::EngineAccess::StopRoutine(Engine::Current(), this, id); }

void Component::StopAllRoutines() { detail::EngineAccess::StopRoutines(Engine::Current(), this); }

}  // namespace engine
