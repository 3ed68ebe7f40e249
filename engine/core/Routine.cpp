#include "engine/core/Routine.hpp"

#include "engine/core/EngineAccess.hpp"
#include "engine/core/Log.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        LogError("A routine ended with an exception: {}", e.what());
    } catch (...) {
        LogError("A routine ended with an unknown exception");
    }
}

namespace detail {
void Suspend(Routine::promise_type& promise, RoutineWait wait, float seconds) {
    EngineAccess::NoteSuspend(Engine::Current(), promise, wait, seconds);
}
}  // namespace detail

}  // namespace engine
