#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, so no object outlives the one holding it in its hierarchy.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform()->parent()) roots.push_back(o.get());
    }
    return roots;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (const auto& o : objects_) all.push_back(o.get());
    return all;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    // From the back: what goes first is mostly what came last (shots, effects, a scene torn down in reverse).
    auto found = std::find_if(objects_.rbegin(), objects_.rend(), [&](const auto& o) { return o.get() == object; });
    if (found == objects_.rend()) return nullptr;
    auto it = std::next(found).base();
    auto owned = std::move(*it);
    objects_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestScene(name); }

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace engine
