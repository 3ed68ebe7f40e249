#pragma once

#include <functional>
#include <future>

namespace engine {

// Whether this build can run work on threads of its own. The browser build cannot: a page without
// cross-origin isolation has no shared memory, so no threads.
#if defined(STARBOARD_NO_THREADS)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Runs `task` away from the frames: on a thread of its own where the build has threads, otherwise on the
// main thread between frames, one task after each frame (RunWaitingTask), in the order given. The future
// is ready once the task has run. Without threads, never wait for it from inside a frame: it would wait
// for ever.
std::future<void> RunInBackground(std::function<void()> task);

// Queues `task` to run on the main thread between frames, after those queued before it; what
// RunInBackground does without threads.
std::future<void> RunBetweenFrames(std::function<void()> task);

// Runs the oldest task waiting to run between frames, if any, and says whether one ran. The frame loop
// calls it after each frame. What the task throws goes to its future.
bool RunWaitingTask();

// Runs every waiting task, those they queue too (tests and tools that want the results now).
void RunWaitingTasks();

}  // namespace engine
