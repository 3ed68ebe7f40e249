// How long a player waits when a button changes the screen, in a real 720x1280 window: from the mouse
// press on the button to the end of the first frame drawn of the new scene. The path is the game's own:
// main menu PLAY and SELECT, the level selection's UPGRADES, the shop's PLAY (whose press starts the
// ship's departure flight). Each change also gives the load alone: from the last frame drawn of the old
// scene to the first of the new one.
// Needs a display: run it as `xvfb-run -a -s "-screen 0 1080x1920x24" scripts/bench
// --benchmark_filter=SceneChanges`.

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/ui/RectTransform.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "testkit/WindowEvents.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One step of the walk: in `scene`, once it has settled, press `button`; it is done when `next` draws.
struct Step {
    const char* scene;
    const char* button;
    const char* next;  // nullptr: the press changes nothing but what is shown
};

constexpr Step kWalk[] = {
    {"mainmenu", "PlayButton", nullptr},
    {"mainmenu", "SelectButton", "levelselectionworld1"},
    {"levelselectionworld1", "ShopButton", "upgradescreen"},
    {"upgradescreen", "PlayButton", "gamescene"},
};
constexpr int kSettleFrames = 90;

class Walker : public engine::FrameService {
public:
    engine::GameWindow* window = nullptr;
    std::vector<double> pressToFirstFrame;  // per scene change, ms
    std::vector<double> lastFrameToFirst;   // per scene change: the old scene's last frame to the new one's
    std::string failure;                    // what stopped the walk, empty when it finished

    void EndFrame(engine::Engine& engine) override {
        const std::string scene = engine.activeScene().name();
        const auto now = Clock::now();
        if (step_ >= std::size(kWalk)) return Quit();
        const Step& step = kWalk[step_];
        if (pressed_) {
            if (step.next && scene == step.next) {
                pressToFirstFrame.push_back(Ms(pressedAt_, now));
                lastFrameToFirst.push_back(Ms(lastOldFrame_, now));
                Next();
            } else if (!step.next && frames_++ > 10) {
                Next();
            } else if (++waited_ > 1200) {
                failure = std::string("pressing ") + step.button + " in " + step.scene + " never opened " +
                          step.next;
                Quit();
            }
            lastOldFrame_ = now;
            return;
        }
        if (scene != step.scene || ++frames_ < kSettleFrames) return;
        engine::GameObject* button = engine::GameObject::Find(step.button);
        if (!button) {
            failure = std::string("no ") + step.button + " in " + step.scene;
            return Quit();
        }
        auto corners = engine::RectTransform::Of(button)->worldCorners();
        glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        Push(SDL_MOUSEBUTTONDOWN, centre);
        Push(SDL_MOUSEBUTTONUP, centre);
        pressed_ = true;
        pressedAt_ = lastOldFrame_ = now;
        frames_ = 0;
    }

private:
    static double Ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    void Next() {
        ++step_;
        pressed_ = false;
        frames_ = waited_ = 0;
    }
    void Quit() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    void Push(Uint32 type, glm::vec2 pixel) { testkit::PushMouseButton(*window, type, pixel); }

    size_t step_ = 0;
    bool pressed_ = false;
    int frames_ = 0;
    int waited_ = 0;
    Clock::time_point pressedAt_, lastOldFrame_;
};

void BM_SceneChanges(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        engine::EngineOptions options;
        options.realTime = true;
        options.seed = 1;
        options.mute = true;
        options.analytics = false;
        options.width = 720;
        options.height = 1280;
        engine::Engine engine(options);
        engine.SetAds(engine::MakeAds("local"));
        content::RegisterAll(engine);
        engine::WindowOptions windowOptions;
        windowOptions.width = 720;
        windowOptions.height = 1280;
        windowOptions.fps = 0;
        std::string error;
        auto window = engine::GameWindow::Open(engine, windowOptions, &error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto walker = std::make_shared<Walker>();
        walker->window = window.get();
        engine.AddFrameService(walker);
        content::OpenFirstScene(engine, "mainmenu");
        window->Run();
        window.reset();
        if (!walker->failure.empty() || walker->pressToFirstFrame.size() != 3) {
            const std::string why = "the walk through the menus did not finish: " +
                                    (walker->failure.empty() ? "the window closed" : walker->failure);
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["menu_to_levels_ms"] = walker->pressToFirstFrame[0];
        state.counters["menu_to_levels_load_ms"] = walker->lastFrameToFirst[0];
        state.counters["levels_to_shop_ms"] = walker->pressToFirstFrame[1];
        state.counters["levels_to_shop_load_ms"] = walker->lastFrameToFirst[1];
        state.counters["shop_to_battle_ms"] = walker->pressToFirstFrame[2];
        state.counters["battle_load_ms"] = walker->lastFrameToFirst[2];
    }
}
BENCHMARK(BM_SceneChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
