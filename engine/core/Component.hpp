#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;

// Identifies a started routine, for StopRoutine.
using RoutineId = uint64_t;

// Which of the engine's registries keeps a component: the queries that must not walk the world (ray casts,
// Camera::main, the render list, the UI hit test, the physics step) read these. Set by the engine's own
// component classes; a game component is `Other`.
enum class ComponentKind : uint8_t {
    Other,
    Collider,
    Rigidbody,
    Camera,
    MeshRenderer,
    LineRenderer,
    ParticleSystem,
    QuadOverlay,
    Light,
    Canvas,
    Count
};

// A behaviour attached to a game object. The engine calls the handlers below; a component overrides the
// ones it needs. Awake when added (after a template or scene has set its values), OnEnable whenever it
// becomes enabled on an active object, Start before its first fixed step or frame, then FixedUpdate every
// fixed step, Update and LateUpdate every frame, OnDisable and OnDestroy on the way out.
class Component : public Object {
public:
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Whether it keeps starting, updating and resuming its routines while the engine is paused (the UI, the
    // sound sources, a pause screen); everything else is frozen then.
    virtual bool RunsWhilePaused() const { return false; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    // The name of the object the component is on.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enables or disables the component; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The first component of type T on the same object, or nullptr.
    template <typename T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait, then leaves it to the engine.
    RoutineId StartRoutine(Routine routine);
    // Stops one routine this component started (nothing when it has ended).
    void StopRoutine(RoutineId id);
    // Stops every routine this component started.
    void StopAllRoutines();

    // The registry the engine keeps this component in.
    ComponentKind kind() const { return kind_; }

protected:
    Component() = default;
    // The engine's own components name the registry they belong to.
    explicit Component(ComponentKind kind) : kind_(kind) {}
    // A copy is a new component: it belongs to no object yet and has not run.
    Component(const Component& other) : Object(other), kind_(other.kind_), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    // Runs when AddComponent puts a new component on its object, before Awake (a copy made by Instantiate
    // does not run it: it keeps the original's values).
    virtual void Attached() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here because every frame asks for it
    ComponentKind kind_ = ComponentKind::Other;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    int registryIndex_ = -1;
    int kindIndex_ = -1;   // place in the registry of its kind
    uint64_t serial_ = 0;  // order of addition, engine-wide: a tie-break of scene order within an object
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

}  // namespace engine
