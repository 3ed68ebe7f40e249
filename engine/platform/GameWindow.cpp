#include "engine/platform/GameWindow.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/web/BrowserPage.hpp"
#endif
#include "engine/core/Background.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FramePacer.hpp"
#include "engine/platform/FrameTimes.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/render/gles/Gl.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/render/null/NullRenderer.hpp"

namespace engine {

namespace {

constexpr int kMultisamples = 4;
// With --log-level debug, the renderer's counts are logged this often (frames).
constexpr int kStatsInterval = 300;
// In a browser, --report-frame-time reports this often (frames), since a page's run never ends.
[[maybe_unused]] constexpr int kPageReportInterval = 600;

// Multisampling is nearly free on a GPU and costs a software rasteriser several times a frame's work.
bool IsSoftwareRenderer() {
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

void RequestContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace

GameWindow::GameWindow(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options,
                                             std::string* error) {
    std::unique_ptr<GameWindow> window(new GameWindow(engine, options));
    // Touches already arrive as finger events; the copies SDL would make as mouse events are unwanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // On a desktop without a display server there is nothing to try; asking SDL would only add the
    // display libraries' own complaints to our one line.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        *error =
            "No display: cannot open a window (neither DISPLAY nor WAYLAND_DISPLAY is set); try --headless, "
            "or run under xvfb-run";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("No display: cannot open a window (") + SDL_GetError() +
                 "); try --headless, or run under xvfb-run";
        return nullptr;
    }
    window->videoStarted_ = true;
    // With no display SDL falls back to its off-screen driver, which no one can see. Only a player who
    // asks for it by name (SDL_VIDEODRIVER) gets it.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        *error = "No display: cannot open a window (SDL found only its \"" + driver +
                 "\" video driver); try --headless, or run under xvfb-run";
        return nullptr;
    }

    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    // Replaces the window and context by new ones with `samples` samples a pixel when both can be made;
    // otherwise keeps what there was (a first window without a context stays, to report the reason).
    auto create = [&](int samples) {
        RequestContext(samples);
        SDL_Window* sdlWindow =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!sdlWindow) return false;
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (!context && window->window_) {
            SDL_DestroyWindow(sdlWindow);
            SDL_GL_MakeCurrent(window->window_, window->context_);
            return false;
        }
        if (window->context_) SDL_GL_DeleteContext(window->context_);
        if (window->window_) SDL_DestroyWindow(window->window_);
        window->window_ = sdlWindow;
        window->context_ = context;
        if (context) SDL_GL_MakeCurrent(window->window_, window->context_);
        return context != nullptr;
    };
    // A plain back buffer first: it always works, and it is all a software rasteriser should get. Only a
    // GPU is then asked again for smooth edges, keeping the plain window should that fail.
#if defined(__EMSCRIPTEN__)
    // A page has one canvas, and a second context on it would leave the first one's objects dangling;
    // the browser says nothing of its rasteriser, so smooth edges are asked for once, plain if refused.
    if (!create(kMultisamples)) create(0);
#else
    if (create(0) && gles::ContextIsEs3() && !IsSoftwareRenderer()) create(kMultisamples);
#endif
    if (!window->window_) {
        *error = std::string("Cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!window->context_) {
        *error = std::string("Cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    if (!gles::ContextIsEs3()) {
        *error = "Cannot create an OpenGL ES 3.0 context: the driver gave " +
                 std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return nullptr;
    }
    // Vsync on unless the loop is to run unpaced; the pacer covers drivers where it does not throttle.
    if (options.fps > 0) {
        SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    std::string rendererError;
    auto renderer = GlesRenderer::Create(&rendererError);
    if (!renderer) {
        *error = "Cannot start the renderer: " + rendererError;
        return nullptr;
    }
    window->renderer_ = renderer.get();
    engine.SetRenderer(std::move(renderer));
#if defined(__EMSCRIPTEN__)
    // SDL says nothing of a lost WebGL context, so the page's own events are heard here. Answering true
    // to the loss is what asks the browser to give the context back at all.
    emscripten_set_webglcontextlost_callback("#canvas", window.get(), true,
                                             [](int, const void*, void* self) -> EM_BOOL {
                                                 static_cast<GameWindow*>(self)->ContextLost();
                                                 return EM_TRUE;
                                             });
    emscripten_set_webglcontextrestored_callback(
        "#canvas", window.get(), true, [](int, const void*, void* self) -> EM_BOOL {
            std::string problem;
            if (!static_cast<GameWindow*>(self)->ContextRestored(&problem)) {
                LogError("The graphics cannot be made again ({}): reload the page", problem);
            }
            return EM_TRUE;
        });
#endif
    window->RefreshSize();
    const ScreenRect& area = engine.gameArea();
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    const std::string edges = samples > 1 ? fmt::format("{}x multisampled", samples) : "no multisampling";
    Log("Window {}x{} (drawable {}x{}, game area {}x{} at {},{}), {} on {}, {}", window->windowSize().x,
        window->windowSize().y, window->drawableSize().x, window->drawableSize().y, area.width, area.height,
        area.x, area.y, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), edges);
    return window;
}

GameWindow::~GameWindow() {
    // The renderer's GPU objects go while their context is still there.
    if (renderer_) engine_.SetRenderer(std::make_unique<NullRenderer>());
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GameWindow::RefreshSize() {
    glm::ivec2 drawable = drawableSize();
    engine_.SetWindowSize(drawable.x, drawable.y);
    const ScreenRect& area = engine_.gameArea();
    input_.SetSizes(windowSize(), drawable);
    input_.SetGameArea({area.x, area.y}, {area.width, area.height});
    // The margins are kept in window pixels, which a new size may have rescaled.
    screenChanges_ = -1;
    RefreshScreen();
}

void GameWindow::RefreshScreen() {
#if defined(__EMSCRIPTEN__)
    const int changes = browser::PageScreenChanges();
    if (changes == screenChanges_) return;
    screenChanges_ = changes;
    const browser::PageScreen screen = browser::ReadPageScreen();
    const glm::ivec2 points = glm::max(windowSize(), glm::ivec2(1));
    const glm::dvec2 pixels = glm::dvec2(drawableSize()) / glm::dvec2(points);
    auto scaled = [](double css, double perPoint) { return int(std::lround(std::max(css, 0.0) * perPoint)); };
    const ScreenInsets insets{scaled(screen.left, pixels.x), scaled(screen.right, pixels.x),
                              scaled(screen.top, pixels.y), scaled(screen.bottom, pixels.y)};
    if (!(insets == engine_.safeAreaInsets())) {
        Log("Safe area insets (window pixels): top {}, right {}, bottom {}, left {}", insets.top,
            insets.right, insets.bottom, insets.left);
        engine_.SetSafeAreaInsets(insets);
    }
    if (screen.sideways != engine_.portraitAsked()) {
        Log("{}",
            screen.sideways ? "The phone is held sideways: asking for it upright" : "The phone is upright");
        engine_.SetPortraitAsked(screen.sideways);
    }
#endif
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& path, std::string* error) const {
    glm::ivec2 size = drawableSize();
    return WritePng(path, size.x, size.y, GlesRenderer::ReadScreen(size.x, size.y), error);
}

void GameWindow::ContextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    Log("The graphics context was lost: the game pauses until it is back");
    // The objects went with the context: deleting them now would only earn errors.
    renderer_->ContextLost();
    // A page whose context is gone is most likely one the player left, and it may never come back.
    engine_.RaiseApplicationEvent(ApplicationEvent::EnteringBackground);
#if defined(__EMSCRIPTEN__)
    browser::GraphicsLost();
#endif
}

bool GameWindow::ContextRestored(std::string* error) {
    if (!renderer_->ContextRestored(error)) return false;
    contextLost_ = false;
#if defined(__EMSCRIPTEN__)
    browser::GraphicsRestored();
#endif
    Log("The graphics context is back: everything is drawn again");
    return true;
}

bool GameWindow::RenewContext(std::string* error) {
    // The new context takes the window's kind of back buffer, as the old one did.
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    ContextLost();
    RequestContext(samples);
    SDL_GLContext fresh = SDL_GL_CreateContext(window_);
    if (!fresh) {
        *error = std::string("Cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        // The old context is still there: the game goes on drawing with it.
        SDL_GL_MakeCurrent(window_, context_);
        std::string ignored;
        ContextRestored(&ignored);
        return false;
    }
    SDL_GL_MakeCurrent(window_, fresh);
    SDL_GL_DeleteContext(context_);
    context_ = fresh;
    SDL_GL_SetSwapInterval(options_.fps > 0 ? 1 : 0);
    return ContextRestored(error);
}

bool GameWindow::PumpEvents(bool* screenshotRequested) {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    engine_.RaiseApplicationEvent(ApplicationEvent::FocusLost);
                }

                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // A phone may end an app in the background without a word, so what must survive is
                // saved now.
                engine_.RaiseApplicationEvent(ApplicationEvent::EnteringBackground);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) *screenshotRequested = true;
                break;
            default:
                break;
        }
        input_.Feed(event, engine_.input());
    }
    return open;
}

bool GameWindow::Step() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool screenshot = false;
    const bool open = PumpEvents(&screenshot);
    if (!open || (options_.stopRequested && *options_.stopRequested)) {
        Log("{}: quitting", open ? "Asked to stop" : "The window closed");
        engine_.RaiseApplicationEvent(ApplicationEvent::Quitting);
        return false;
    }
    if (contextLost_) {
        // Nothing can be drawn: the game waits, paused, for its context to come back.
        RunWaitingTask();
        return true;
    }
    const double firstStep = options_.fixedStep ? 1.0 / 60.0 : 1.0 / (options_.fps > 0 ? options_.fps : 60);
    double dt = frames_ == 0 || options_.fixedStep ? firstStep : Seconds(start) - previousStart_;
    if (frames_ == 1) steadyFrom_ = Seconds(start);
    previousStart_ = Seconds(start);

    RefreshScreen();
    engine_.Frame(dt);
    ++frames_;
    if (frames_ % kStatsInterval == 0) {
        const auto& stats = renderer_->lastStats();
        LogDebug("Frame {}: {} draw calls, {} mesh and {} texture uploads", frames_, stats.drawCalls,
                 stats.meshUploads, stats.textureUploads);
    }
    const bool last = options_.frames && frames_ >= *options_.frames;

    // Pictures are read back before the swap, while the back buffer still holds this frame.
    if (screenshot) {
        // A new file in the current folder each time: an earlier screenshot is never replaced.
        const glm::ivec2 size = drawableSize();
        std::string error;
        const std::filesystem::path written = WriteNewPng({}, std::time(nullptr), size.x, size.y,
                                                          GlesRenderer::ReadScreen(size.x, size.y), &error);
        if (!written.empty()) {
            Log("Screenshot saved to {}", std::filesystem::absolute(written).string());
        } else {
            LogError("Screenshot failed: {}", error);
        }
    }
    if (last && !options_.screenshot.empty()) {
        std::string error;
        if (SaveScreenshot(options_.screenshot, &error)) {
            Log("Screenshot saved to {}", options_.screenshot.string());
        } else {
            LogError("Screenshot failed: {}", error);
            exitCode_ = 1;
        }
    }
    SDL_GL_SwapWindow(window_);
    // The first frame pays for uploads and shader compilation; the mean is of the steady ones.
    if (frames_ > 1) times_.Add(std::chrono::duration<double>(Clock::now() - start).count());
    // Without threads, background work (the sound synthesis) runs here, between frames.
    RunWaitingTask();
    return !last;
}

void GameWindow::Report() const {
    if (!options_.reportFrameTime) return;
    times_.Print();
    const double span = steadyFrom_ ? Seconds(std::chrono::steady_clock::now()) - *steadyFrom_ : 0.0;
    std::printf("frames per second: %.2f over %.1f s\n", span > 0.0 ? times_.count() / span : 0.0, span);
    if (renderer_ && renderer_->framesRendered() > 0) {
        const GlesRenderer::Stats& total = renderer_->totalStats();
        const double n = double(renderer_->framesRendered());
        std::printf(
            "draw calls per frame: %.1f, GL calls: %.1f, triangles: %.0f, shaded pixels (estimate): %.0f\n",
            double(total.drawCalls) / n, double(total.glCalls()) / n, double(total.triangles) / n,
            double(total.shadedPixelsEstimate) / n);
        std::printf(
            "GL calls per frame: uniform sets %.1f, vertex-array binds %.1f, blend changes %.1f, program "
            "switches "
            "%.1f, texture binds %.1f, clears %.1f, flushes %.1f\n",
            double(total.uniformSets) / n, double(total.vertexArrayBinds) / n, double(total.blendChanges) / n,
            double(total.programSwitches) / n, double(total.textureBinds) / n, double(total.clears) / n,
            double(total.flushes) / n);
        // Where the frame goes: each group's share of the draws, triangles and shaded pixels.
        const double pixels = std::max(double(total.shadedPixelsEstimate), 1.0);
        for (int g = 0; g < kDrawGroupCount; ++g) {
            const GlesRenderer::GroupStats& group = total.groups[size_t(g)];
            const std::string_view name = kDrawGroupNames[size_t(g)];
            std::printf(
                "draw group %.*s: draws %.1f, triangles %.0f, shaded pixels (estimate) %.0f (%.1f %%)\n",
                int(name.size()), name.data(), double(group.drawCalls) / n, double(group.triangles) / n,
                double(group.shadedPixelsEstimate) / n, 100.0 * double(group.shadedPixelsEstimate) / pixels);
        }
    }
    std::fflush(stdout);
}

#if defined(__EMSCRIPTEN__)

int GameWindow::Run() {
    // The browser calls for each frame when it is about to paint (its animation frames); the loop must
    // not block, or the page would never draw. Run returns at once and the frames go on after main.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* window = static_cast<GameWindow*>(self);
            if (!window->Step()) {
                window->Report();
                emscripten_cancel_main_loop();
            } else if (window->frames_ % kPageReportInterval == 0) {
                // A page's run has no end to report at: it reports as it goes.
                window->Report();
            }
        },
        this, 0, false);
    return 0;
}

#else

int GameWindow::Run() {
    FramePacer pacer(options_.fps);
    while (Step()) FramePacer::Sleep(pacer.Delay(Seconds(std::chrono::steady_clock::now())));
    Report();
    return exitCode_;
}

#endif

}  // namespace engine
