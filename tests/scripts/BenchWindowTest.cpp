// scripts/bench-window measures equal game time: every window it opens steps a 60th of a second per frame
// unless asked for real time, and its output says which. Run against a stand-in game and virtual display
// that only note their command lines, so the test needs no display and measures nothing.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameRun.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

void WriteScript(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

// The command lines of the measured windows (the runs that report their frame times).
std::vector<std::string> WindowRuns(const fs::path& log) {
    std::vector<std::string> runs;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
        if (line.find("--report-frame-time") != std::string::npos) runs.push_back(line);
    }
    return runs;
}

}  // namespace

TEST(BenchWindow, EveryMeasuredWindowStepsAFixedSixtiethUnlessAskedForRealTime) {
    struct Case {
        const char* arguments;
        size_t windows;  // the scene's and the clear-and-swap floor's
        bool fixedStep;
        const char* says;
    };
    const Case cases[] = {
        {"", 2, true, "game time per frame: 1/60 s (fixed step"},
        {"gamescene 8 --level 10 --autoplay", 2, true, "game time per frame: 1/60 s (fixed step"},
        {"menus 4", 16, true, "game time per frame: 1/60 s (fixed step"},
        {"--real-time gamescene 8 --level 10", 2, false, "game time per frame: each frame's own time"},
        {"menus 4 --real-time", 16, false, "game time per frame: each frame's own time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDir dir;
        const fs::path log = dir / "runs.log";
        fs::create_directory(dir / "bin");
        // A virtual display that runs its command as it is, and a game that notes how it was started and
        // reports made-up frame times.
        WriteScript(dir / "bin" / "xvfb-run",
                    "#!/bin/sh\nwhile [ \"$1\" = -a ] || [ \"$1\" = -s ]; do\n"
                    "    if [ \"$1\" = -s ]; then shift; fi\n    shift\ndone\nexec \"$@\"\n");
        WriteScript(dir / "game",
                    "#!/bin/sh\necho \"$*\" >>'" + log.string() +
                        "'\necho 'mean frame time: 1.00 ms'\necho 'frame time percentiles: p95 2.00 ms'\n");
        const ShellRun run = Shell("env PATH=" + (dir / "bin").string() +
                                   ":\"$PATH\" STARBOARD_BINARY=" + (dir / "game").string() + " " +
                                   STARBOARD_SOURCE_DIR + "/scripts/bench-window " + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;

        const std::vector<std::string> windows = WindowRuns(log);
        EXPECT_EQ(windows.size(), c.windows);
        for (const std::string& window : windows) {
            EXPECT_EQ(window.find("--fixed-step") != std::string::npos, c.fixedStep) << window;
            EXPECT_EQ(window.find("--real-time"), std::string::npos) << "the script's own option: " << window;
        }
    }
}
