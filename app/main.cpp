// Starboard: command line, backend choice and the main loop.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include <CLI/CLI.hpp>

#include "content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace {

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<uint32_t> seed;
    std::string prefs;
    std::string scene;
    std::string screenshot;
    std::string size = "540x960";
    int fps = 60;
    bool mute = false;
    bool noAnalytics = false;
    std::string logLevel = "info";
    int width = 540;
    int height = 960;
};

constexpr int kUsageError = 2;

int RunHeadless(const Options& options) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.width = options.width;
    engineOptions.height = options.height;
    // Headless runs are for tests and tools: they keep preferences in memory unless given a file, so they
    // never touch the player's own save.
    engineOptions.prefsPath = options.prefs;
    engine::Engine engine(engineOptions);
    content::RegisterAll(engine);
    std::string scene = options.scene.empty() ? content::kStartScene : options.scene;
    if (!engine.LoadSceneNow(scene)) return 1;
    int frames = options.frames.value_or(60);
    engine.RunFrames(frames);
    engine::Log("Ran {} headless frames", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Starboard: a match-3 space battle"};
    app.add_flag("--headless", options.headless, "Run without a window or sound (tests and tools)");
    app.add_option("--frames", options.frames, "Stop after N frames (headless: 60 by default)");
    app.add_option("--seed", options.seed, "Seed of the random numbers");
    app.add_option("--prefs", options.prefs, "Preference file to use instead of the player's own");
    app.add_option("--scene", options.scene, "Scene to open instead of the start-up scene");
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to PATH");
    app.add_option("--size", options.size, "Window size WxH (default 540x960)");
    app.add_option("--fps", options.fps, "Frame rate cap when vsync does not pace (0: unpaced)");
    app.add_flag("--mute", options.mute, "No sound");
    app.add_flag("--no-analytics", options.noAnalytics, "Do not record the session-start event");
    app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kUsageError;
    }
    if (options.frames && *options.frames < 0) {
        std::fprintf(stderr, "--frames: expected a count of 0 or more, not %d\n", *options.frames);
        return kUsageError;
    }
    if (options.fps < 0) {
        std::fprintf(stderr, "--fps: expected 0 (unpaced) or a rate, not %d\n", options.fps);
        return kUsageError;
    }

    std::smatch size;
    if (!std::regex_match(options.size, size, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
        std::fprintf(stderr, "--size: expected WxH, such as 540x960, not '%s'\n", options.size.c_str());
        return kUsageError;
    }
    options.width = std::stoi(size[1]);
    options.height = std::stoi(size[2]);
    engine::SetLogLevel(options.logLevel);

    try {
        if (options.headless) return RunHeadless(options);
        std::fprintf(stderr, "This build has no window yet; run with --headless.\n");
        return 1;
    } catch (const std::exception& e) {
        engine::LogError("Starboard stopped: {}", e.what());
        return 1;
    }
}
