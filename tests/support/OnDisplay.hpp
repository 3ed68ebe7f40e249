#pragma once

// Lets a test that needs a window of its own in this test process run on a virtual display: the test
// starts this same test program again under xvfb-run, filtered to itself, and the copy on the display
// does the work.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/GameRun.hpp"

namespace testing_support {

inline constexpr const char* kOnDisplayVariable = "STARBOARD_TEST_ON_DISPLAY";

// Whether this process is the copy started on the virtual display.
inline bool OnDisplay() { return std::getenv(kOnDisplayVariable) != nullptr; }

// Runs the current test again in a copy of this program on a virtual display (taking turns with the
// other window tests through the display lock). The output says what the copy reported.
inline ShellRun RunCurrentTestOnDisplay() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // As for the game binary: the graphics driver's allocations held until exit are not ours.
    return Shell(kXvfb + "env " + kOnDisplayVariable + "=1 ASAN_OPTIONS=detect_leaks=0 " + self +
                 " --gtest_filter=" + name);
}

// The copy's run passed its one test, not skipped it.
inline ::testing::AssertionResult PassedOnDisplay(const ShellRun& run) {
    if (run.exitCode == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos &&
        run.output.find("[  SKIPPED ]") == std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "exit " << run.exitCode << ": " << run.output;
}

}  // namespace testing_support
