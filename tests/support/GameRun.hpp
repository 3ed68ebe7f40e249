#pragma once

// Runs the real game binary (in a window on a virtual display, or headless) and reads its screenshots.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include "tests/support/TempDir.hpp"

namespace testing_support {

// Runs a command on a virtual display of its own (tests/support/with-xvfb, where Xvfb picks a free
// display itself, so window tests can run side by side without racing for one).
inline const std::string kXvfb = "sh " + std::string(STARBOARD_SOURCE_DIR) + "/tests/support/with-xvfb ";

struct ShellRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool HaveXvfb() { return Shell("command -v Xvfb").exitCode == 0; }

// The game's command line with a throw-away profile (one per test, in the test's folder), no analytics and
// no sound unless asked for.
inline std::string Game(const std::string& arguments, bool mute = true) {
    const std::string prefs = (CurrentTestFolder() / "prefs.sqlite3").string();
    // The graphics driver and D-Bus keep allocations until exit, which a leak checker in a sanitiser build
    // would report as the game's; leaks of our own are caught by the in-process tests.
    return "env ASAN_OPTIONS=detect_leaks=0 " + std::string(STARBOARD_BINARY) + (mute ? " --mute" : "") +
           " --no-analytics --prefs " + prefs + " " + arguments;
}

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    bool Load(const std::filesystem::path& path) {
        int channels = 0;
        pixels.reset(stbi_load(path.string().c_str(), &width, &height, &channels, 3));
        return bool(pixels);
    }

    // Pixel at screen coordinates (origin bottom left, like the engine's).
    glm::vec3 At(glm::vec2 screen) const {
        int x = int(screen.x), y = height - 1 - int(screen.y);
        const stbi_uc* p = pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Runs the game in a window with `arguments`, then reads the screenshot it wrote to `fileName` in the
// test's temporary folder. The failure says what the game printed.
inline ::testing::AssertionResult TakeScreenshot(const std::string& arguments, const std::string& fileName,
                                                 Picture& picture) {
    const auto path = CurrentTestFolder() / fileName;
    std::filesystem::remove(path);
    ShellRun run = Shell(kXvfb + Game(arguments + " --screenshot " + path.string()));
    if (run.exitCode != 0)
        return ::testing::AssertionFailure() << "exit " << run.exitCode << ": " << run.output;
    if (!picture.Load(path)) return ::testing::AssertionFailure() << "cannot read " << path;
    return ::testing::AssertionSuccess();
}

// How many pixels of a coarse grid differ from the bottom-left one: a flat picture gives 0.
inline int DistinctPixels(const Picture& picture) {
    int distinct = 0;
    glm::vec3 first = picture.At({0, 0});
    for (int y = 0; y < picture.height; y += 7) {
        for (int x = 0; x < picture.width; x += 7) distinct += picture.At({float(x), float(y)}) != first;
    }
    return distinct;
}

inline float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace testing_support
