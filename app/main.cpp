// Starboard: command line, backend choice and the main loop.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "engine/audio/sdl/SdlAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/FrameTimes.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/render/null/NullRenderer.hpp"
#include "engine/ui/Text.hpp"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/BrowserPage.hpp"
#include "engine/platform/web/WebDevice.hpp"
#endif

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "app/Options.hpp"
#include "app/SaveFolder.hpp"

namespace {

using app::Options;

#if !defined(__EMSCRIPTEN__)
// Set by SIGINT, SIGTERM and SIGHUP (the terminal or the session went away): the run ends before its
// next frame as if the player had closed the window, so the game hears that it is quitting and saves.
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // SDL would otherwise turn the signals into a quit event of its own, only while its events run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}
#endif

// The scene whose first frame ends the start-up.
constexpr const char* kMenuScene = "mainmenu";
#if !defined(__EMSCRIPTEN__)
// Headless runs step the game by a fixed 60th of a second per frame.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A screenshot without --frames is of this frame.
constexpr int kScreenshotFrame = 60;
#endif

engine::EngineOptions EngineOptionsFor(const Options& options) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.width = options.width;
    engineOptions.height = options.height;
    engineOptions.mute = options.mute;
    engineOptions.analytics = !options.noAnalytics;
#if !defined(__EMSCRIPTEN__)
    // A page refuses --dev already; a browser game never has the development keys whatever it is given.
    engineOptions.developerKeys = options.dev;
#endif
    // What the game reads by name: the battle's level and demo mode, the advertising mode.
    if (options.level) engineOptions.settings["level"] = std::to_string(*options.level);
    // Built as a string: GCC 12 warns wrongly (-Wrestrict) about assigning the literal here.
    if (options.autoplay) engineOptions.settings["autoplay"] = std::string(1, '1');
    engineOptions.settings["ads"] = options.ads;
    return engineOptions;
}

// One debug line with the settings the game reads, so a script can see what a run was given, and a line
// of its own when the development keys are on.
void LogSettings(const engine::EngineOptions& options) {
    std::string text;
    for (const auto& [name, value] : options.settings) text += fmt::format(" {}={}", name, value);
    engine::LogDebug("Settings:{}", text);
    // Said to whoever watches the console: this run is not a player's.
    if (options.developerKeys) engine::Log("Development keys on (--dev): q, 1, 2 and S act in battle");
}

// The advertising service of the --ads mode (checked when the command line was read).
void InstallAds(engine::Engine& engine, const Options& options) {
    engine.SetAds(engine::MakeAds(options.ads));
}

// Set before main() runs: the fallback start of the process where the kernel does not say.
const auto kProgramStarted = std::chrono::steady_clock::now();

// Seconds since the kernel started this process (to its clock tick), or since kProgramStarted.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it are plain numbers, and the
    // start time (in clock ticks since boot) is the 20th of them.
    size_t close = text.rfind(')');
    timespec now{};
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream fields(text.substr(close + 1));
        std::string field;
        for (int i = 0; i < 20 && fields >> field; ++i) {
        }
        if (fields) {
            double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
            return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStarted).count();
}

// Notes when the first frame of the main menu has been drawn: the start-up time a player waits through.
class StartupTimer : public engine::FrameService {
public:
    explicit StartupTimer(bool print) : print_(print) {}
    void EndFrame(engine::Engine& engine) override {
        // The scene load comes after this step, so the active scene is the one this frame drew.
        if (done_ || engine.activeScene().name() != kMenuScene) return;
        done_ = true;
        double seconds = SecondsSinceProcessStart();
#if defined(__EMSCRIPTEN__)
        // The page's scripts (and anyone looking at its console) wait for this line.
        engine::Log("First \"{}\" frame drawn {:.3f} s after the game started", kMenuScene, seconds);
#else
        engine::LogDebug("First \"{}\" frame drawn {:.3f} s after the process started", kMenuScene, seconds);
#endif
        if (print_) std::printf("start-up time: %.3f s to the first %s frame\n", seconds, kMenuScene);
    }

private:
    bool print_;
    bool done_ = false;
};

// The session-start event goes to a file beside the preferences, unless turned off or there is no file.
void InstallAnalytics(engine::Engine& engine) {
    const engine::EngineOptions& options = engine.options();
    // A save folder the game may not write takes no analytics file either.
    if (!options.analytics || options.prefsPath.empty() || !engine.prefs().writable()) return;
    engine.SetAnalytics(std::make_shared<engine::LocalAnalytics>(
        options.prefsPath.parent_path() / "analytics.jsonl", STARBOARD_VERSION));
}

// The scene the run opens, or none (logged) when no scene of that name is registered: a usage error.
std::optional<std::string> FirstScene(const engine::Engine& engine, const Options& options) {
    std::string scene = options.scene.empty() ? content::kStartScene : options.scene;
    if (engine.HasScene(scene)) return scene;
    engine::LogError("Scene \"{}\" does not exist", app::EscapeControlCharacters(scene));
    return std::nullopt;
}

#if !defined(__EMSCRIPTEN__)

int RunHeadless(const Options& options) {
    engine::EngineOptions engineOptions = EngineOptionsFor(options);
    // Headless runs are for tests and tools: they keep preferences in memory unless given a file, so they
    // never touch the player's own save.
    engineOptions.prefsPath = options.prefs;
    engine::Engine engine(engineOptions);
    LogSettings(engine.options());
    engine.SetRenderer(std::make_unique<engine::NullRenderer>());
    InstallAnalytics(engine);
    InstallAds(engine, options);
    engine.AddFrameService(std::make_shared<StartupTimer>(options.reportFrameTime));
    content::RegisterAll(engine);
    std::optional<std::string> scene = FirstScene(engine, options);
    if (!scene) return app::kUsageError;
    if (!content::OpenFirstScene(engine, *scene)) return 1;
    if (!options.screenshot.empty())
        engine::LogWarning("--screenshot needs a window; headless runs draw nothing");
    int frames = options.frames.value_or(60);
    using Clock = std::chrono::steady_clock;
    engine::FrameTimes times;
    const auto started = Clock::now();
    int ran = 0;
    for (; ran < frames; ++ran) {
        if (gStopRequested) {
            engine::Log("Asked to stop: quitting");
            engine.RaiseApplicationEvent(engine::ApplicationEvent::Quitting);
            break;
        }
        const auto start = Clock::now();
        engine.Frame(kHeadlessFrameTime);
        times.Add(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    engine::Log("Ran {} headless frames", ran);
    if (options.reportFrameTime) {
        times.Print();
        const double gameSeconds = ran * kHeadlessFrameTime;
        std::printf("game time: %.1f s in %.3f s, %.0f times faster than real time\n", gameSeconds, seconds,
                    seconds > 0.0 ? gameSeconds / seconds : 0.0);
    }
    return 0;
}

// The player's preference file in their own save folder, unless --prefs names another. When the folder
// cannot be made, still the file it would hold, with `problem` said: the game then plays from memory and
// the menu tells why progress is not kept.
std::filesystem::path PlayerPrefsPath(const Options& options, std::string& problem) {
    problem.clear();
    if (!options.prefs.empty()) return options.prefs;
    std::filesystem::path folder = app::PlayerSaveFolder(problem);
    if (folder.empty()) return {};
    return folder / "prefs.sqlite3";
}

int RunWindowed(const Options& options) {
    std::string fontProblem;
    if (!engine::Text::FontsAvailable(&fontProblem)) {
        std::fprintf(stderr, "Cannot start: %s\n", fontProblem.c_str());
        return 1;
    }
    engine::EngineOptions engineOptions = EngineOptionsFor(options);
    engineOptions.realTime = true;
    // A battle picked by number is a demo or a test: it must not change the player's own profile, so
    // without a file of its own it keeps its preferences in memory.
    if (!options.level || !options.prefs.empty()) {
        std::string folderProblem;
        engineOptions.prefsPath = PlayerPrefsPath(options, folderProblem);
        if (!folderProblem.empty()) {
            engineOptions.prefsReadOnly = true;
            engineOptions.prefsReadOnlyReason = folderProblem;
        }
    }
    engine::Engine engine(engineOptions);
    LogSettings(engine.options());
    InstallAnalytics(engine);
    InstallAds(engine, options);
    engine.AddFrameService(std::make_shared<StartupTimer>(options.reportFrameTime));
    content::RegisterAll(engine);
    std::optional<std::string> scene = FirstScene(engine, options);
    if (!scene) return app::kUsageError;

    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fps = options.fps;
    windowOptions.fixedStep = options.fixedStep;
    windowOptions.frames = options.frames;
    windowOptions.screenshot = options.screenshot;
    if (!options.screenshot.empty() && !options.frames) windowOptions.frames = kScreenshotFrame;
    windowOptions.reportFrameTime = options.reportFrameTime;
    windowOptions.stopRequested = &gStopRequested;
    // Sound first: only a run that can play it has it synthesised, and then the synthesiser works while
    // the window opens. The first frames never wait for it.
    if (!options.mute) {
        std::string audioError;
        if (auto audio = engine::MakeSdlAudioBackend(&audioError)) {
            engine.SetAudio(std::move(audio));
            content::StartPreparingAssets();
        } else {
            engine::LogWarning("No sound: {}", audioError);
        }
    }
    std::string error;
    auto window = engine::GameWindow::Open(engine, windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The scene is built once the window exists, so it sees the real screen size.
    if (!content::OpenFirstScene(engine, *scene)) return 1;
    int code = window->Run();
    window.reset();
    return code;
}

#endif

#if defined(__EMSCRIPTEN__)

// A page's game: its engine and window live on after main returns, while the browser runs the frames.
int RunInBrowser(const Options& options) {
    std::string fontProblem;
    if (!engine::Text::FontsAvailable(&fontProblem)) {
        engine::browser::ShowPageMessage("Cannot start: " + fontProblem);
        std::fprintf(stderr, "Cannot start: %s\n", fontProblem.c_str());
        return 1;
    }
    engine::EngineOptions engineOptions = EngineOptionsFor(options);
    engineOptions.realTime = true;
    // As on the desktop, a battle picked by number is a demo: it keeps its preferences in memory.
    if (!options.level) {
        engineOptions.prefsPath = std::filesystem::path(engine::browser::kSaveFolder) / "prefs.sqlite3";
        const std::string problem = engine::browser::StorageProblem();
        if (!problem.empty()) {
            engineOptions.prefsReadOnly = true;
            engineOptions.prefsReadOnlyReason = problem;
        }
    }
    // The game's window fills the page; the game keeps its portrait area inside it.
    engineOptions.width = engine::browser::PageWidth();
    engineOptions.height = engine::browser::PageHeight();
    auto* engine = new engine::Engine(engineOptions);
    LogSettings(engine->options());
    // A page going hidden (another tab, the phone locked) is a phone's app going to the background: the
    // battle pauses and the profile is saved, since the browser may end a hidden tab without a word.
    engine::browser::WhenPageHides(
        [engine] { engine->RaiseApplicationEvent(engine::ApplicationEvent::EnteringBackground); });
    // Every save is copied out to the browser's storage: a closed tab keeps what the last copy wrote.
    if (engine->prefs().writable()) engine->prefs().SetOnSaved(engine::browser::SyncSaveFolder);
    engine->SetDevice(std::make_shared<engine::browser::WebDevice>(engine->prefs().writable()));
    InstallAnalytics(*engine);
    InstallAds(*engine, options);
    engine->AddFrameService(std::make_shared<StartupTimer>(options.reportFrameTime));
    content::RegisterAll(*engine);
    std::optional<std::string> scene = FirstScene(*engine, options);
    if (!scene) {
        // What the desktop says as it exits 2; a page that stopped here would stay black.
        engine::browser::ShowPageMessage(
            fmt::format("Scene \"{}\" does not exist", app::EscapeControlCharacters(options.scene)));
        return app::kUsageError;
    }

    engine::WindowOptions windowOptions;
    windowOptions.width = engineOptions.width;
    windowOptions.height = engineOptions.height;
    // The browser paces the frames by its own display's refresh.
    windowOptions.fps = 0;
    windowOptions.fixedStep = options.fixedStep;
    windowOptions.reportFrameTime = options.reportFrameTime;
    if (!options.mute) {
        std::string audioError;
        if (auto audio = engine::MakeSdlAudioBackend(&audioError)) {
            engine->SetAudio(std::move(audio));
            // Synthesised between frames, after the first: the menu music comes in a moment later.
            content::StartPreparingAssets();
        } else {
            engine::LogWarning("No sound: {}", audioError);
        }
    }
    std::string error;
    auto window = engine::GameWindow::Open(*engine, windowOptions, &error);
    if (!window) {
        engine::browser::ShowPageMessage(error);
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!content::OpenFirstScene(*engine, *scene)) {
        engine::browser::ShowPageMessage(fmt::format("Cannot start: the scene \"{}\" could not be opened",
                                                     app::EscapeControlCharacters(*scene)));
        return 1;
    }
    return window.release()->Run();
}

#endif

}  // namespace

#if defined(__EMSCRIPTEN__)

// In a browser the command line is the page address's query: "?scene=gamescene&level=1&autoplay".
int main() {
    const app::CommandLine commandLine = app::ParsePageParameters(engine::browser::PageQuery());
    std::fputs(commandLine.output.c_str(), stdout);
    std::fputs(commandLine.error.c_str(), stderr);
    if (!commandLine.options) {
        engine::browser::ShowPageMessage(commandLine.error);
        return commandLine.exitCode;
    }
    const Options& options = *commandLine.options;
    engine::SetLogLevel(options.logLevel);
    try {
        return RunInBrowser(options);
    } catch (const std::exception& e) {
        engine::LogError("Starboard stopped: {}", e.what());
        engine::browser::ShowPageMessage(std::string("Starboard stopped: ") + e.what());
        return 1;
    }
}

#else

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
    std::fputs(commandLine.output.c_str(), stdout);
    std::fputs(commandLine.error.c_str(), stderr);
    if (!commandLine.options) return commandLine.exitCode;
    const Options& options = *commandLine.options;
    engine::SetLogLevel(options.logLevel);
    CatchStopSignals();

    try {
        if (options.headless) return RunHeadless(options);
        return RunWindowed(options);
    } catch (const std::exception& e) {
        engine::LogError("Starboard stopped: {}", e.what());
        return 1;
    }
}

#endif
