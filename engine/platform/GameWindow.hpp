#pragma once

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/FrameTimes.hpp"
#include "engine/platform/SdlInput.hpp"

struct SDL_Window;

namespace engine {

class Engine;
class GlesRenderer;

struct WindowOptions {
    int width = 540;  // window size in points; the drawable may have more pixels on a high-DPI screen
    int height = 960;
    // Frame-rate cap where vsync does not pace the loop; 0 runs unpaced (and asks for no vsync).
    int fps = 60;
    // Every frame advances game time by a 60th of a second whatever the clock says, so a windowed run
    // plays exactly as a headless one with the same seed (screenshots of a chosen moment).
    bool fixedStep = false;
    // Stop after this many frames (exit code 0).
    std::optional<int> frames;
    // Written after the last frame when set.
    std::filesystem::path screenshot;
    // Print "mean frame time: X ms over N frames" and "frames per second: X over N s" (the rate achieved
    // from the second frame on) at the end.
    bool reportFrameTime = false;
    std::string title = "Starboard";
    // Set (by a signal handler) when the process is asked to stop: the run ends at the next frame as a
    // closed window does.
    const volatile std::sig_atomic_t* stopRequested = nullptr;
};

// The game's window: an SDL2 window with an OpenGL ES 3.0 context and the GLES renderer installed in the
// engine, and the real-time loop that feeds SDL's events to the engine's input, runs a frame, swaps and
// paces. It passes on the screen's safe-area margins and, in a phone's browser held sideways, the wish
// to be turned upright (Engine::SetSafeAreaInsets, SetPortraitAsked). It tells the engine's ApplicationEvents
// when the player quits (the window's close, SDL_QUIT, a stop signal), when the app goes to the background
// and when the window loses focus. A lost GL context (a phone's browser takes the GPU from a page in the
// background) is the app going to the background too: the game pauses and saves, no frame runs until the
// context is back, and then the renderer makes everything again and the game goes on where it was; a
// page whose context stays away shows a message with a button to reload. F12 saves a new screenshot in
// the current folder. The window has to go before the engine: it puts the null renderer back while its
// context still exists.
class GameWindow {
public:
    // Opens the window; nullptr with a one-line `error` saying what failed (no display, no GLES 3.0).
    static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs frames until the window closes (the engine hears Quitting) or the frame count is reached (it
    // hears nothing); returns the exit code. In a browser the page's animation frames run them: Run
    // returns 0 at once, and the window and the engine must outlive main.
    int Run();

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Writes what has been drawn this frame (call before the swap).
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error) const;

    // Loses the GL context and makes a new one, as a browser does when it takes the GPU away and gives it
    // back, through the same steps: the game hears EnteringBackground, the renderer lets go of its objects,
    // a new context replaces the old one and the renderer makes its objects again in it. False with
    // `error` set when no new context can be had.
    bool RenewContext(std::string* error);

private:
    GameWindow(Engine& engine, const WindowOptions& options);
    // Handles the pending events; false when the window should close.
    bool PumpEvents(bool* screenshotRequested);
    // One pass of the loop: events, a frame, the screenshot, the swap; false once the run is over.
    bool Step();
    // The frame-time lines, where asked for.
    void Report() const;
    void RefreshSize();
    // Tells the engine what the screen asks of the layout: the margins it covers and whether the device
    // should be turned upright. A desktop window asks for neither; a phone's browser may ask for both.
    void RefreshScreen();
    // The context is gone: the game pauses and saves, and frames stop until it is back.
    void ContextLost();
    // A context is current again: the renderer makes everything again and frames go on.
    bool ContextRestored(std::string* error);

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlesRenderer* renderer_ = nullptr;  // owned by the engine
    SdlInput input_;
    bool videoStarted_ = false;
    bool contextLost_ = false;
    // The page's count of screen changes last read (browser only); -1 reads it again.
    int screenChanges_ = -1;
    // The loop's own state, kept across Step calls.
    int frames_ = 0;
    int exitCode_ = 0;
    double previousStart_ = 0.0;
    // The achieved rate counts from the second frame on, for the same reason as the mean frame time.
    std::optional<double> steadyFrom_;
    FrameTimes times_;
};

}  // namespace engine
