#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {

// A scene's rank sits above the order objects join it, so one number orders objects across scenes.
constexpr int kRankShift = 48;

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, so no object outlives the one holding it in its hierarchy.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects()) {
        if (!o->transform()->parent()) roots.push_back(o);
    }
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = int(objects_.size());
    object->sceneOrder_ = rank_ << kRankShift | joined_++;
    objects_.push_back(std::move(object));
    ++live_;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    int slot = object->sceneSlot_;
    if (object->scene_ != this || slot < 0 || size_t(slot) >= objects_.size() ||
        objects_[size_t(slot)].get() != object)
        return nullptr;
    auto owned = std::move(objects_[size_t(slot)]);
    owned->scene_ = nullptr;
    owned->sceneSlot_ = -1;
    --live_;
    // What goes first is mostly what came last (shots, effects, a scene torn down in reverse): the list
    // shrinks from the back at once, holes in the middle wait for Compact.
    while (!objects_.empty() && !objects_.back()) objects_.pop_back();
    return owned;
}

void Scene::Compact() {
    if (size_t(live_) == objects_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        objects_[i]->sceneSlot_ = int(kept);
        if (i != kept) objects_[kept] = std::move(objects_[i]);
        ++kept;
    }
    objects_.resize(kept);
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestScene(name); }

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace engine
