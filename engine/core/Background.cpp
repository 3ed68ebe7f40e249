/*
 * Runs work on its own thread where the build has threads, otherwise from a queue emptied between
 * frames; futures report either way.
 */
#include "engine/core/Background.hpp"

#include <deque>
#include <utility>

namespace engine {

namespace {

struct WaitingTask {
    std::function<void()> task;
    std::promise<void> done;
};

// Nothing locks this queue, so it belongs to one thread.
std::deque<WaitingTask>& Waiting() {
    static std::deque<WaitingTask> waiting;
    return waiting;
}

}  // namespace

std::future<void> RunInBackground(std::function<void()> task) {
    if constexpr (kHasThreads) {
        // The future's destructor blocks until the task ends, so the caller should keep it.
        return std::async(std::launch::async, std::move(task));
    } else {
        return RunBetweenFrames(std::move(task));
    }
}

std::future<void> RunBetweenFrames(std::function<void()> task) {
    Waiting().push_back({std::move(task), {}});
    return Waiting().back().done.get_future();
}

bool RunWaitingTask() {
    if (Waiting().empty()) return false;
    // Taken off the queue first: the task may queue another.
    WaitingTask next = std::move(Waiting().front());
    Waiting().pop_front();
    try {
        next.task();
        next.done.set_value();
    } catch (...) {
        next.done.set_exception(std::current_exception());
    }
    return true;
}

void RunWaitingTasks() {
    // A task that always queues another keeps this loop going.
    while (RunWaitingTask()) {
    }
}

}  // namespace engine
