#include <future>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Background.hpp"

namespace {

bool Ready(const std::future<void>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

// Without threads, background work runs between frames: one task after each frame, in the order queued,
// a task queued by another after those already waiting, and what a task throws reaches its future
// instead of the frame loop.
TEST(Background, TasksBetweenFramesRunOneAtATimeInOrderAndKeepTheirErrors) {
    std::string ran;
    std::future<void> first = engine::RunBetweenFrames([&] {
        ran += "a";
        engine::RunBetweenFrames([&] { ran += "c"; });
    });
    std::future<void> failing = engine::RunBetweenFrames([&] {
        ran += "b";
        throw std::runtime_error("no memory for the music");
    });
    EXPECT_FALSE(Ready(first)) << "nothing runs until the loop asks";

    EXPECT_TRUE(engine::RunWaitingTask());
    EXPECT_EQ(ran, "a");
    EXPECT_TRUE(Ready(first));
    EXPECT_FALSE(Ready(failing));

    EXPECT_TRUE(engine::RunWaitingTask());
    EXPECT_EQ(ran, "ab");
    EXPECT_THROW(failing.get(), std::runtime_error);

    engine::RunWaitingTasks();
    EXPECT_EQ(ran, "abc");
    EXPECT_FALSE(engine::RunWaitingTask()) << "nothing left";
}
