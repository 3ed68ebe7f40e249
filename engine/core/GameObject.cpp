/*
 * Makes objects inside a scene, looks them up by name, and reports activation and added components
 * to the engine through EngineAccess. Create and AddCopyOf both end in Attach, which sets a
 * component's back pointers before the engine hears of it.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/EngineAccess.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

// Pops from the back, so the Transform that Create attached first is destroyed last.
GameObject::~GameObject() {
    // Components go before the object so their handles clear while it still exists.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    // A child joins its parent's scene, so one made under a persistent parent starts out in the
    // persistent scene.
    Scene* scene = parent ? parent->gameObject()->scene() : &engine.activeScene();
    scene->Adopt(std::move(owned));
    auto transform = std::make_unique<Transform>();
    // Set before Attach, which copies transform_ into the component; the Transform's own pointer
    // therefore refers to itself.
    object->transform_ = transform.get();
    object->Attach(std::move(transform), false);
    if (parent) object->transform_->SetParent(parent, false);
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Engine::Current().loadedScenes()) {
        for (GameObject* o : scene->objects()) {
            if (o->activeInHierarchy_ && !o->destroying_ && o->name == name) return o;
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    detail::EngineAccess::ObjectActiveChanged(Engine::Current(), this);
}

void GameObject::DontDestroyOnLoad() { detail::EngineAccess::DontDestroyOnLoad(Engine::Current(), this); }

bool GameObject::AddCopyOf(const Component& original) {
    if (!original.cloner_) return false;
    std::unique_ptr<Component> copy = original.cloner_(original);
    // Handing the cloner on lets the copy be copied in turn.
    copy->cloner_ = original.cloner_;
    Attach(std::move(copy), false);
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool fresh) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(component));
    if (fresh) raw->Attached();
    detail::EngineAccess::ComponentAdded(Engine::Current(), raw);
}

}  // namespace engine
