#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

// A named thing in a scene: a Transform, a set of components, an active flag and a layer (0 to 31). The
// scene owns its objects and an object owns its components. Objects are made with Create (or by
// instantiating a template) into the active scene and go away with Object::Destroy.
class GameObject : public Object {
public:
    std::string name;
    int layer = 0;

    // A new, active, empty object in the active scene (or under `parent`).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with that name in any loaded scene, or nullptr.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Where the object stands in scene order (the active scene's objects, then the persistent scene's,
    // each in the order they joined it): larger is later. For sorting only.
    uint64_t sceneOrder() const { return sceneOrder_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; enabling and disabling handlers of the subtree follow.
    void SetActive(bool value);

    // Keeps this object (with its children) alive across scene loads. Applies to the top of its hierarchy.
    void DontDestroyOnLoad();

    // Adds a component; its Awake (and OnEnable) run now, or once the template or scene being built is
    // complete.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            raw->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        Attach(std::move(component), true);
        return raw;
    }

    // Adds a copy of another object's component, values included; false when its kind cannot be copied.
    bool AddCopyOf(const Component& original);

    // The first component of type T on this object, or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    // Every component of type T on this object.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    // The first T on this object or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Every T on this object and its descendants, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);

    // Puts a component on the object; `fresh` ones (not copies) get their Attached call first.
    void Attach(std::unique_ptr<Component> component, bool fresh);

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        for (Transform* child : transform_->children()) {
            child->gameObject()->CollectInChildren(found, includeInactive);
        }
    }

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    int sceneSlot_ = -1;       // place in the scene's list, so leaving it is no search
    uint64_t sceneOrder_ = 0;  // the scene's rank, then the order it joined the scene: the registries' order
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
