#pragma once

// Some standard libraries (the browser toolchain's libc++ 13) still have coroutines only as the
// experimental header; the engine names them through engine::coro either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
// Clang warns at every coroutine body that the experimental traits are going away, and takes a routine
// that starts itself again after a wait for endless recursion. Both are said of the header, not of the
// code: they stay off from here to the end of each file that includes it.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#pragma clang diagnostic ignored "-Winfinite-recursion"
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, Seconds, EndOfFrame };

// A timed routine: a C++20 coroutine that waits with `co_await WaitSeconds{s}`, `co_await NextFrame{}` or
// `co_await EndOfFrame{}`. Component::StartRoutine runs it at once up to its first wait; from then on the
// engine resumes it in the frame phase its wait names. It belongs to the component that started it and
// stops when that component's object is destroyed or deactivated.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double resumeAt = 0.0;      // game time a WaitSeconds runs out
        int64_t suspendFrame = -1;  // frame in which it last waited
        bool suspendedAtEndOfFrame = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
// Records the wait on the routine's promise, reading the current engine's clock.
void Suspend(Routine::promise_type& promise, RoutineWait wait, float seconds);
}  // namespace detail

// Resumes the routine in the first frame whose game time is at or after now + seconds.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::Suspend(h.promise(), RoutineWait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes the routine in the next frame, after the Update phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h.promise(), RoutineWait::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes the routine at the end of this frame, after rendering and after this frame's destructions.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h.promise(), RoutineWait::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

}  // namespace engine
