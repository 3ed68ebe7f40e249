#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

const std::string& Component::name() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->name : kNone;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_) Engine::Current().ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(this, id); }

void Component::StopAllRoutines() { Engine::Current().StopRoutines(this); }

}  // namespace engine
