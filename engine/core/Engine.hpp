#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"

namespace engine {

class AdsService;
class AnalyticsService;
class PlayerDevice;
class AudioBackend;
class Component;
class GameObject;
class Object;
class PrefsStore;
class Engine;
namespace detail {
class EngineAccess;
}

// Draws a frame (step 8 of the frame). The null backend draws nothing; the window has the GLES one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(Engine& engine) = 0;
};

// Something the engine steps once per frame after rendering (the audio mixer's bookkeeping, say).
class FrameService {
public:
    virtual ~FrameService() = default;
    virtual void EndFrame(Engine& engine) = 0;
};

// What the platform tells the game about the application as a whole. The engine knows no game, so game
// components subscribe to Engine::ApplicationEvents to save or pause.
enum class ApplicationEvent {
    // The player closed the window, or the process was asked to stop (SIGINT, SIGTERM): the last frame
    // has run. The end of a run of a given number of frames is not a quit.
    Quitting,
    // The app is about to go to the background (a phone's home button, a call); it may never come back.
    EnteringBackground,
    // The window no longer has the keyboard and the pointer.
    FocusLost,
};

// A rectangle of the window in pixels, from the window's bottom left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Margins of the window, in pixels, that the screen itself takes: a notch, rounded corners, a phone's home
// indicator. Zero on a desktop.
struct ScreenInsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct EngineOptions {
    // Real-time play clamps a frame's time to 0.1 s so a stall never becomes a burst of fixed steps.
    bool realTime = false;
    // Seed of Random; drawn from the machine when unset.
    std::optional<uint32_t> seed;
    // The preference file; empty keeps preferences in memory only.
    std::filesystem::path prefsPath;
    // Opens the preference file read-only whatever its permissions: nothing of the run reaches it.
    bool prefsReadOnly = false;
    // What the game tells the player of a read-only preference file, when the platform knows better than
    // "the save is opened read-only" (a browser refusing storage, another tab holding the profile).
    std::string prefsReadOnlyReason;
    int width = 540;
    int height = 960;
    // No sound at all (--mute): the platform installs no audio backend.
    bool mute = false;
    // Whether the session-start event may be recorded (--no-analytics turns it off).
    bool analytics = true;
    // The battle's testing keys (q, 1, 2, S; --dev on the desktop only): without it a player's stray key
    // does nothing.
    bool developerKeys = false;
    // Launch settings the game reads by name (the command line's --level, --autoplay, --ads); the engine
    // only carries them.
    std::map<std::string, std::string> settings;
};

// Owns everything of a running game: the scenes, the clock, input, random numbers, resources, the
// preference store and the backends, and runs a frame. Static facades (Time, Input, Random, PlayerPrefs,
// GameObject::Find...) reach the engine made last. Tests make a fresh one each. It keeps registries of the
// components queries look for (colliders, bodies, cameras, renderers, lights, canvases) as they are added
// and destroyed, so no query walks the world.
class Engine {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrameTime = 0.1;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the facades use.
    static Engine& Current() {
        if (!current_) NoEngine();
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }

    // Runs one frame of `dt` seconds of game time.
    void Frame(double dt);

    // Raised by the platform with this engine current (between frames): see ApplicationEvent.
    Event<ApplicationEvent> ApplicationEvents;
    // Raises ApplicationEvents; the window calls it, tests may too.
    void RaiseApplicationEvent(ApplicationEvent event);

    // Holds game time where it stands: while paused a frame advances no clock (deltaTime is 0, no fixed
    // step runs, no wait runs down), and only the components that run while paused (the UI's buttons,
    // the sound sources, what a pause screen needs) start, update and resume their routines; everything
    // else is frozen, scene loads and drawing go on. Loading a scene ends the pause.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Runs `count` frames of `dt` seconds each.
    void RunFrames(int count, double dt = 1.0 / 60.0);
    // Runs frames of `dt` until at least `seconds` of game time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0);

    // Scenes by name: `build` makes the scene's objects in the (fresh) active scene.
    void RegisterScene(const std::string& name, std::function<void()> build);
    bool HasScene(const std::string& name) const;
    // Asks for a scene load at the end of this frame; an unknown name is logged and changes nothing.
    void RequestScene(const std::string& name);
    // Loads a scene at once (start-up and tests, between frames).
    bool LoadSceneNow(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Runs `build` with Awake deferred until it returns, so components see the values it sets.
    GameObject* Build(const std::function<GameObject*()>& build);

    InputState& input() { return input_; }
    RandomSource& random() { return random_; }
    ResourceStore& resources() { return resources_; }
    PrefsStore& prefs() { return *prefs_; }
    const EngineOptions& options() const { return options_; }

    void SetRenderer(std::unique_ptr<RenderBackend> renderer) { renderer_ = std::move(renderer); }
    RenderBackend* renderer() const { return renderer_.get(); }
    // Sound: none until the platform or a test installs a backend.
    void SetAudio(std::unique_ptr<AudioBackend> audio);
    AudioBackend* audio() const { return audio_.get(); }
    // The usage-analytics service; a do-nothing one unless the platform installs another.
    void SetAnalytics(std::shared_ptr<AnalyticsService> analytics) { analytics_ = std::move(analytics); }
    AnalyticsService& analytics();
    // The advertising service, stepped as a frame service so its callbacks arrive on later frames; NoAds
    // unless the platform installs another.
    void SetAds(std::shared_ptr<AdsService> ads);
    AdsService& ads();
    // The device beyond the window (the screen kept on, full screen, the profile's files); the desktop's,
    // by the preference file's folder, unless the platform installs another.
    void SetDevice(std::shared_ptr<PlayerDevice> device) { device_ = std::move(device); }
    PlayerDevice& device();
    void AddFrameService(std::shared_ptr<FrameService> service) { services_.push_back(std::move(service)); }

    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Seconds of frames run, pauses included: the clock of what is shown over a paused game.
    double unpausedTime() const { return unpausedTime_; }
    double deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    int64_t frameCount() const { return frame_; }
    // The size of the game area: what the screen is to the game (canvases, cameras, screen points).
    int screenWidth() const { return area_.width; }
    int screenHeight() const { return area_.height; }
    // Makes the game area `width` x `height` and the window exactly that (tests, headless runs).
    void SetScreenSize(int width, int height);
    // The window the game is shown in, in pixels. The game area is the largest centred portrait
    // rectangle of the game's shape in it (the whole window when the window is as narrow or narrower),
    // so a landscape desktop window keeps the phone layout and the sides show only the sky.
    void SetWindowSize(int width, int height);
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    // Where the game area lies in the window.
    const ScreenRect& gameArea() const { return area_; }
    // The game area of a window of this size.
    static ScreenRect GameAreaOf(int windowWidth, int windowHeight);
    // Width and height of the shape every screen is laid out for.
    static constexpr int kAreaAspectWidth = 9;
    static constexpr int kAreaAspectHeight = 16;
    // The window's margins that the screen covers (the platform tells; zero unless it does). Screen-space
    // canvases keep their content clear of them.
    void SetSafeAreaInsets(const ScreenInsets& insets) { insets_ = insets; }
    const ScreenInsets& safeAreaInsets() const { return insets_; }
    // The part of those margins that falls inside the game area, in pixels from its own edges.
    ScreenInsets gameAreaInsets() const;
    // Whether the platform asks for the device to be turned upright: a phone's browser held sideways. The
    // game shows no layout of its own for a landscape phone, so it asks the player to turn it.
    void SetPortraitAsked(bool asked) { portraitAsked_ = asked; }
    bool portraitAsked() const { return portraitAsked_; }
    // Fixed steps run since start.
    int64_t fixedStepCount() const { return fixedSteps_; }
    // Components alive and registered (for benchmarks and diagnostics).
    int componentCount() const { return liveComponents_; }
    int routineCount() const;

    // Every loaded scene: the active one, then the persistent one.
    std::array<Scene*, 2> loadedScenes() const { return {active_.get(), persistent_.get()}; }

    // The registered components of a kind (enabled or not, on active objects or not) in scene order: the
    // active scene's first, then the persistent scene's, each in the order their objects joined the
    // scene, and on one object in the order they were added. Queries filter by isActiveAndEnabled. Do not
    // add components of that kind while iterating.
    std::span<Component* const> Registered(ComponentKind kind);

private:
    // The engine's own bookkeeping, reached by its classes through detail::EngineAccess.
    friend class detail::EngineAccess;
    void Register(Component* component);
    void Unregister(Component* component);
    void ComponentAdded(Component* component);
    void ComponentEnabledChanged(Component* component);
    void ObjectActiveChanged(GameObject* object);
    void MarkForDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    void NoteSuspend(Routine::promise_type& promise, RoutineWait wait, float seconds);
    void DontDestroyOnLoad(GameObject* object);
    // Moves an object and its descendants into another scene.
    void MoveToScene(GameObject* object, Scene* scene);

    // Components of one kind in scene order. Removal leaves a hole; the next query closes the holes and
    // sorts again when something joined out of order (a component added to an older object, an object
    // moved to the persistent scene).
    struct KindRegistry {
        std::vector<Component*> members;
        std::pair<uint64_t, uint64_t> last{};  // the latest scene order added since the last sort
        bool hasHoles = false;
        bool sorted = true;
    };

    struct RoutineEntry {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct PendingDestroy {
        std::shared_ptr<detail::Handle> target;
        double due = 0.0;
    };

    void StartPending();
    void RunStart(Component* c);
    void RunAwake(Component* c);
    void NotifyEnable(Component* c);
    void NotifyDisable(Component* c);
    template <typename F>
    void ForEachComponent(F&& f);
    void CompactRegistry();
    void StepPhysics();
    void MarkRegistriesUnsorted();
    static std::pair<uint64_t, uint64_t> SceneOrderOf(const Component* c);
    void ResumeRoutines(bool endOfFrame);
    void Resume(size_t index);
    void CollectFinishedRoutines();
    void ProcessDestroys();
    void DestroyObjectTree(GameObject* object);
    void DestroyAll(Scene& scene);
    void DestroyComponent(Component* component);
    void ApplySceneLoad();
    void RefreshActivation(GameObject* object, bool parentActive);

    EngineOptions options_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, std::function<void()>> scenes_;
    std::optional<std::string> requestedScene_;

    InputState input_;
    RandomSource random_;
    ResourceStore resources_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::shared_ptr<AnalyticsService> analytics_;
    std::shared_ptr<AdsService> ads_;
    std::shared_ptr<PlayerDevice> device_;
    std::vector<std::shared_ptr<FrameService>> services_;

    std::vector<Component*> registry_;
    bool registryHasHoles_ = false;
    int liveComponents_ = 0;
    std::array<KindRegistry, size_t(ComponentKind::Count)> kinds_;
    uint64_t nextSerial_ = 1;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    int buildDepth_ = 0;

    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutineId_ = 1;
    bool inEndOfFrame_ = false;
    int resuming_ = 0;

    std::vector<PendingDestroy> destroys_;

    bool paused_ = false;
    // paused_ as the current frame began.
    bool framePaused_ = false;
    double time_ = 0.0;
    double unpausedTime_ = 0.0;
    double fixedTime_ = 0.0;
    double deltaTime_ = 0.0;
    bool inFixedStep_ = false;
    int64_t frame_ = 0;
    int64_t fixedSteps_ = 0;
    ScreenRect area_;
    int windowWidth_;
    int windowHeight_;
    ScreenInsets insets_;
    bool portraitAsked_ = false;
    Engine* previous_ = nullptr;

    [[noreturn]] static void NoEngine();
    static inline Engine* current_ = nullptr;
};

}  // namespace engine
