#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace engine {

namespace {

// Float seconds (a WaitSeconds, a destroy delay) meet double game time: a wait of 0.2 s that started at
// 1/60 s is due in the frame at 13/60 s even though the sums differ in the last bits.
constexpr double kTimeSlack = 1e-5;

uint32_t SeedFromMachine() {
    std::random_device device;
    return device();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      random_(options_.seed ? *options_.seed : SeedFromMachine()),
      area_{0, 0, options_.width, options_.height},
      windowWidth_(options_.width),
      windowHeight_(options_.height),
      previous_(current_) {
    current_ = this;
    persistent_->rank_ = 1;
    prefs_ = std::make_unique<PrefsStore>(
        options_.prefsPath,
        options_.prefsReadOnly ? PrefsStore::Access::ReadOnly : PrefsStore::Access::Automatic,
        options_.prefsReadOnlyReason);
}

Engine::~Engine() {
    // Objects go first, while the engine is still current, so their OnDestroy can use it.
    for (Scene* scene : {active_.get(), persistent_.get()}) DestroyAll(*scene);
    for (auto& r : routines_) {
        if (r.handle) r.handle.destroy();
    }
    routines_.clear();
    active_.reset();
    persistent_.reset();
    renderer_.reset();
    audio_.reset();
    prefs_.reset();
    if (current_ == this) current_ = previous_;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

AnalyticsService& Engine::analytics() {
    if (!analytics_) analytics_ = std::make_shared<NoAnalytics>();
    return *analytics_;
}

void Engine::SetAds(std::shared_ptr<AdsService> ads) {
    // A service replaced later is still stepped, so the answers it owes still arrive.
    ads_ = std::move(ads);
    if (ads_) AddFrameService(ads_);
}

PlayerDevice& Engine::device() {
    if (!device_)
        device_ = std::make_shared<DesktopDevice>(prefs_ ? prefs_->path() : std::filesystem::path());
    return *device_;
}

AdsService& Engine::ads() {
    if (!ads_) SetAds(std::make_shared<NoAds>());
    return *ads_;
}

void Engine::SetAudio(std::unique_ptr<AudioBackend> audio) { audio_ = std::move(audio); }

void Engine::SetScreenSize(int width, int height) {
    area_ = {0, 0, width, height};
    windowWidth_ = width;
    windowHeight_ = height;
}

void Engine::SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    area_ = GameAreaOf(width, height);
}

ScreenRect Engine::GameAreaOf(int windowWidth, int windowHeight) {
    // Only a window wider than the game's shape gets sides; a taller one (a phone with a tall screen)
    // gives the game all of it, and the layouts stretch upwards as they always have.
    if (int64_t(windowWidth) * kAreaAspectHeight <= int64_t(windowHeight) * kAreaAspectWidth) {
        return {0, 0, windowWidth, windowHeight};
    }
    const int width = std::max(
        1, int((int64_t(windowHeight) * kAreaAspectWidth + kAreaAspectHeight / 2) / kAreaAspectHeight));
    return {(windowWidth - width) / 2, 0, width, windowHeight};
}

ScreenInsets Engine::gameAreaInsets() const {
    // A margin only reaches into the game area as far as it passes the area's edge: a landscape window's
    // side notch usually lies beside the portrait strip, over the sky.
    const int rightGap = windowWidth_ - (area_.x + area_.width);
    const int topGap = windowHeight_ - (area_.y + area_.height);
    auto inside = [](int inset, int gap, int size) { return std::clamp(inset - gap, 0, std::max(size, 0)); };
    return {inside(insets_.left, area_.x, area_.width), inside(insets_.right, rightGap, area_.width),
            inside(insets_.top, topGap, area_.height), inside(insets_.bottom, area_.y, area_.height)};
}

int Engine::routineCount() const {
    return int(std::count_if(routines_.begin(), routines_.end(),
                             [](const RoutineEntry& r) { return bool(r.handle); }));
}

// ---------------------------------------------------------------------------------------------------------
// The frame

template <typename F>
void Engine::ForEachComponent(F&& f) {
    // Components added during the pass are not started yet, so they are skipped until their Start ran.
    size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        if (framePaused_ && !c->RunsWhilePaused()) continue;
        f(c);
    }
}

void Engine::Frame(double dt) {
    Engine* outer = current_;
    current_ = this;
    if (dt < 0.0) dt = 0.0;
    if (options_.realTime) dt = std::min(dt, kMaxFrameTime);
    // The pause as it stands when the frame begins holds for the whole frame: a RESUME pressed in this
    // frame lets the game run from the next one, not from halfway through this one.
    framePaused_ = paused_;
    unpausedTime_ += dt;
    if (framePaused_) dt = 0.0;

    // 1. Clock and input (a paused clock stands still).
    ++frame_;
    time_ += dt;
    deltaTime_ = dt;
    input_.BeginFrame();

    // 2. Start what has not started.
    StartPending();

    // 3. Fixed steps: Start of what is new, every FixedUpdate, then the physics step.
    while (!framePaused_ && fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        ++fixedSteps_;
        inFixedStep_ = true;
        StartPending();
        ForEachComponent([](Component* c) { c->FixedUpdate(); });
        StepPhysics();
        inFixedStep_ = false;
    }

    // 4. Update.
    ForEachComponent([](Component* c) { c->Update(); });

    // 5. Routines waiting for the next frame or for time to pass.
    ResumeRoutines(false);

    // 6. LateUpdate.
    ForEachComponent([](Component* c) { c->LateUpdate(); });

    // 7. Destruction takes effect.
    ProcessDestroys();

    // 8. Render.
    if (renderer_) renderer_->Render(*this);

    // 9. End of frame.
    ResumeRoutines(true);
    ProcessDestroys();
    for (auto& service : services_) service->EndFrame(*this);

    // 10. Scene load.
    if (requestedScene_) ApplySceneLoad();

    CompactRegistry();
    active_->Compact();
    persistent_->Compact();
    current_ = outer ? outer : this;
}

void Engine::RaiseApplicationEvent(ApplicationEvent event) {
    Engine* outer = current_;
    current_ = this;
    ApplicationEvents.Raise(event);
    current_ = outer ? outer : this;
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    LogDebug("Game time {}", paused ? "paused" : "resumed");
}

void Engine::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Engine::RunFor(double seconds, double dt) {
    double end = time_ + seconds - kTimeSlack;
    while (time_ < end) Frame(dt);
}

void Engine::StepPhysics() {
    // After every FixedUpdate, so a body's motion in this step never depends on which component ran first.
    const float dt = float(kFixedStep);
    for (Component* c : Registered(ComponentKind::Rigidbody)) {
        if (c->enabled_ && c->gameObject_->activeInHierarchy_) static_cast<Rigidbody*>(c)->Integrate(dt);
    }
}

void Engine::StartPending() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        // A frozen component starts when the pause ends, so its first frame is a running one.
        if (c->awakened_ && c->enabled_ && c->gameObject_->activeInHierarchy_ &&
            !c->gameObject_->destroying_ && (!framePaused_ || c->RunsWhilePaused())) {
            RunStart(c);
        } else {
            pendingStart_.push_back(std::move(ref));
        }
    }
}

void Engine::RunStart(Component* c) {
    c->started_ = true;
    c->Start();
}

// ---------------------------------------------------------------------------------------------------------
// Components and their lifecycle

std::pair<uint64_t, uint64_t> Engine::SceneOrderOf(const Component* c) {
    return {c->gameObject_->sceneOrder_, c->serial_};
}

void Engine::Register(Component* component) {
    component->registryIndex_ = int(registry_.size());
    registry_.push_back(component);
    ++liveComponents_;
    if (component->kind_ == ComponentKind::Other) return;
    KindRegistry& kind = kinds_[size_t(component->kind_)];
    // Most components join new objects, which come last in scene order; one that joins an older object
    // makes the next query sort.
    auto order = SceneOrderOf(component);
    if (order >= kind.last || !kind.sorted || kind.hasHoles) {
        // Appended; a component that joins an older object (or any, once the list is out of order) leaves
        // the sort to the next query.
        if (order < kind.last) kind.sorted = false;
        kind.last = std::max(kind.last, order);
        component->kindIndex_ = int(kind.members.size());
        kind.members.push_back(component);
        return;
    }
    // Out of order in a tidy list (a new object of the active scene while the persistent scene has some
    // of this kind): straight into its place.
    auto at = std::upper_bound(kind.members.begin(), kind.members.end(), order,
                               [](const auto& key, const Component* c) { return key < SceneOrderOf(c); });
    at = kind.members.insert(at, component);
    for (auto it = at; it != kind.members.end(); ++it) (*it)->kindIndex_ = int(it - kind.members.begin());
}

void Engine::Unregister(Component* component) {
    if (component->registryIndex_ < 0) return;
    registry_[size_t(component->registryIndex_)] = nullptr;
    component->registryIndex_ = -1;
    registryHasHoles_ = true;
    --liveComponents_;
    if (component->kindIndex_ >= 0) {
        KindRegistry& kind = kinds_[size_t(component->kind_)];
        kind.members[size_t(component->kindIndex_)] = nullptr;
        kind.hasHoles = true;
        component->kindIndex_ = -1;
    }
}

std::span<Component* const> Engine::Registered(ComponentKind kindOf) {
    KindRegistry& kind = kinds_[size_t(kindOf)];
    if (kind.hasHoles || !kind.sorted) {
        std::erase(kind.members, nullptr);
        if (!kind.sorted)
            std::stable_sort(
                kind.members.begin(), kind.members.end(),
                [](const Component* a, const Component* b) { return SceneOrderOf(a) < SceneOrderOf(b); });
        for (size_t i = 0; i < kind.members.size(); ++i) kind.members[i]->kindIndex_ = int(i);
        kind.last =
            kind.members.empty() ? std::pair<uint64_t, uint64_t>{} : SceneOrderOf(kind.members.back());
        kind.hasHoles = false;
        kind.sorted = true;
    }
    return kind.members;
}

void Engine::MarkRegistriesUnsorted() {
    for (KindRegistry& kind : kinds_) kind.sorted = kind.members.empty();
}

void Engine::CompactRegistry() {
    if (!registryHasHoles_) return;
    size_t kept = 0;
    for (Component* c : registry_) {
        if (!c) continue;
        c->registryIndex_ = int(kept);
        registry_[kept++] = c;
    }
    registry_.resize(kept);
    registryHasHoles_ = false;
}

void Engine::ComponentAdded(Component* component) {
    // A transform takes part in no phase.
    if (dynamic_cast<Transform*>(component)) {
        component->awakened_ = component->started_ = true;
        return;
    }
    component->serial_ = nextSerial_++;
    Register(component);
    pendingStart_.emplace_back(component);
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(component);
    } else if (component->gameObject_->activeInHierarchy_) {
        RunAwake(component);
        if (component->enabled_) NotifyEnable(component);
    }
}

void Engine::RunAwake(Component* c) {
    if (c->awakened_) return;
    c->awakened_ = true;
    c->Awake();
}

void Engine::NotifyEnable(Component* c) {
    if (c->enableNotified_) return;
    c->enableNotified_ = true;
    c->OnEnable();
}

void Engine::NotifyDisable(Component* c) {
    if (!c->enableNotified_) return;
    c->enableNotified_ = false;
    c->OnDisable();
}

void Engine::ComponentEnabledChanged(Component* component) {
    GameObject* go = component->gameObject_;
    if (!go->activeInHierarchy_ || !component->awakened_) return;
    if (component->enabled_) {
        NotifyEnable(component);
    } else {
        NotifyDisable(component);
    }
}

GameObject* Engine::Build(const std::function<GameObject*()>& build) {
    ++buildDepth_;
    GameObject* root = nullptr;
    try {
        root = build();
    } catch (...) {
        --buildDepth_;
        throw;
    }
    if (--buildDepth_ == 0) {
        // Awake (and OnEnable) of everything the builder made, in the order it was added.
        while (!pendingAwake_.empty()) {
            auto batch = std::move(pendingAwake_);
            pendingAwake_.clear();
            for (auto& ref : batch) {
                Component* c = ref.get();
                if (!c || !c->gameObject_->activeInHierarchy_ || c->gameObject_->destroying_) continue;
                RunAwake(c);
                if (c->enabled_ && c->gameObject_->activeInHierarchy_) NotifyEnable(c);
            }
        }
    }
    return root;
}

void Engine::ObjectActiveChanged(GameObject* object) {
    Transform* parent = object->transform_->parent_;
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
    RefreshActivation(object, parentActive);
}

void Engine::RefreshActivation(GameObject* object, bool parentActive) {
    bool active = parentActive && object->activeSelf_;
    if (active == object->activeInHierarchy_) return;
    object->activeInHierarchy_ = active;
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (active) {
            if (buildDepth_ > 0 && !c->awakened_) continue;  // the build's end awakes it
            RunAwake(c);
            if (c->enabled_ && object->activeInHierarchy_) NotifyEnable(c);
        } else {
            NotifyDisable(c);
            StopRoutines(c);
        }
        if (object->activeInHierarchy_ != active) return;  // a handler flipped it back
    }
    for (Transform* child : std::vector<Transform*>(object->transform_->children_)) {
        RefreshActivation(child->gameObject(), active);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void Engine::MarkForDestroy(Object* object, float delay) {
    destroys_.push_back({object->handle(), time() + double(std::max(delay, 0.0f))});
}

void Engine::ProcessDestroys() {
    if (destroys_.empty()) return;
    // OnDestroy handlers may mark more; those wait for the next pass unless already due.
    while (true) {
        std::vector<Object*> due;
        auto keep = destroys_.begin();
        for (auto it = destroys_.begin(); it != destroys_.end(); ++it) {
            if (!it->target->target) continue;
            if (it->due <= time_ + kTimeSlack) {
                due.push_back(it->target->target);
            } else {
                *keep++ = std::move(*it);
            }
        }
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) return;
        // Handles keep their targets honest: an earlier entry may have taken a later one with it.
        std::vector<std::shared_ptr<detail::Handle>> handles;
        for (Object* o : due) handles.push_back(o->handle());
        for (auto& h : handles) {
            if (h->target) DestroyNow(h->target);
        }
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
    } else if (auto* transform = dynamic_cast<Transform*>(object)) {
        LogWarning("Cannot destroy the Transform of \"{}\" on its own; destroy the object instead",
                   transform->gameObject()->name);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    }
}

void Engine::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject_;
    NotifyDisable(c);
    StopRoutines(c);
    if (c->awakened_) c->OnDestroy();
    Unregister(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyAll(Scene& scene) {
    // Newest first, so each object leaves the end of the scene's list. An OnDestroy may spawn something
    // (an explosion as a ship goes) into the dying scene: it goes too, in another pass, rather than being
    // freed with the scene while the engine still lists its components. The passes are capped so a
    // handler that always spawns cannot hold the load forever.
    constexpr int kMaxPasses = 8;
    for (int pass = 0; pass < kMaxPasses && scene.objectCount() > 0; ++pass) {
        std::vector<GameObject*> roots = scene.GetRootGameObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyObjectTree(*it);
    }
}

void Engine::DestroyObjectTree(GameObject* root) {
    if (root->destroying_) return;
    // Collect the subtree, parents first.
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->destroying_ = true;
        for (Transform* child : tree[i]->transform_->children_) {
            if (!child->gameObject()->destroying_) tree.push_back(child->gameObject());
        }
    }
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            NotifyDisable(c);
            StopRoutines(c);
            if (c->awakened_ && c != go->transform_) c->OnDestroy();
            Unregister(c);
        }
    }
    if (Transform* parent = root->transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform_), siblings.end());
        root->transform_->parent_ = nullptr;
    }
    // Children first, so a parent never goes while something still hangs below it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        if (Scene* scene = go->scene_) scene->Release(go).reset();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    RoutineId id = nextRoutineId_++;
    routines_.push_back({id, owner, handle});
    Resume(routines_.size() - 1);
    return id;
}

void Engine::Resume(size_t index) {
    Routine::Handle handle = routines_[index].handle;
    routines_[index].running = true;
    ++resuming_;
    handle.resume();
    --resuming_;
    // The vector may have grown while it ran; look the entry up again.
    RoutineEntry& entry = routines_[index];
    entry.running = false;
    if (handle.done() || entry.stopped) {
        handle.destroy();
        entry.handle = {};
        entry.owner = nullptr;
    }
}

void Engine::NoteSuspend(Routine::promise_type& promise, RoutineWait wait, float seconds) {
    promise.wait = wait;
    promise.suspendFrame = frame_;
    promise.suspendedAtEndOfFrame = inEndOfFrame_;
    promise.resumeAt = time() + double(seconds);
}

void Engine::ResumeRoutines(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = routines_[i];
        if (!entry.handle || entry.stopped) continue;
        if (framePaused_ && !entry.owner->RunsWhilePaused()) continue;
        const auto& p = entry.handle.promise();
        bool due = false;
        if (endOfFrame) {
            due = p.wait == RoutineWait::EndOfFrame && !(p.suspendFrame == frame_ && p.suspendedAtEndOfFrame);
        } else if (p.suspendFrame < frame_) {
            due = p.wait == RoutineWait::NextFrame ||
                  (p.wait == RoutineWait::Seconds && time_ >= p.resumeAt - kTimeSlack);
        }
        if (due) Resume(i);
    }
    inEndOfFrame_ = false;
    CollectFinishedRoutines();
}

void Engine::CollectFinishedRoutines() {
    if (resuming_ > 0) return;
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
        routines_.end());
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
    for (auto& entry : routines_) {
        if (entry.id != id || entry.owner != owner || !entry.handle) continue;
        if (entry.running) {
            entry.stopped = true;  // it ends when it next suspends
        } else {
            entry.handle.destroy();
            entry.handle = {};
            entry.owner = nullptr;
        }
    }
}

void Engine::StopRoutines(Component* owner) {
    for (auto& entry : routines_) {
        if (entry.owner != owner || !entry.handle) continue;
        if (entry.running) {
            entry.stopped = true;
        } else {
            entry.handle.destroy();
            entry.handle = {};
            entry.owner = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, std::function<void()> build) {
    scenes_[name] = std::move(build);
}

bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

void Engine::RequestScene(const std::string& name) {
    if (!HasScene(name)) {
        LogError("Scene \"{}\" does not exist; staying in \"{}\"", name, active_->name());
        return;
    }
    requestedScene_ = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        LogError("Scene \"{}\" does not exist; staying in \"{}\"", name, active_->name());
        return false;
    }
    requestedScene_ = name;
    ApplySceneLoad();
    return true;
}

void Engine::ApplySceneLoad() {
    std::string name = *requestedScene_;
    requestedScene_.reset();
    // A new scene begins running, whatever paused the one before.
    paused_ = false;
    DestroyAll(*active_);
    active_ = std::make_unique<Scene>(name);
    Log("Loaded scene \"{}\"", name);
    Build([&]() -> GameObject* {
        scenes_.at(name)();
        return nullptr;
    });
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform_->root()->gameObject();
    MoveToScene(root, persistent_.get());
}

void Engine::MoveToScene(GameObject* object, Scene* scene) {
    if (!scene) return;
    std::vector<GameObject*> tree{object};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->transform_->children_) tree.push_back(child->gameObject());
    }
    bool moved = false;
    for (GameObject* go : tree) {
        if (go->scene_ == scene || !go->scene_) continue;
        scene->Adopt(go->scene_->Release(go));
        moved = true;
    }
    // The objects now come after every other object of their new scene.
    if (moved) MarkRegistriesUnsorted();
}

}  // namespace engine
