#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

// A recipe for an object tree, registered under a resource path (the engine's "prefab"). `build` makes the
// tree in the active scene and returns its root; the components' Awake runs once the tree is complete, so
// it sees the values the recipe set.
struct Template {
    std::string path;
    std::function<GameObject*()> build;
};

// Builds a new object tree from a template, optionally placed in world space and under a parent.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Clones a live object tree: every component is copied with its values (references are copied as they
// stand). The copy's root is named after the original with "(Clone)" appended.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// What the engine loads by name: templates and shared assets (meshes, clips, materials), each registered
// under a path by content at start-up.
class ResourceStore {
public:
    void Register(const std::string& path, std::function<GameObject*()> build) {
        templates_[path] = std::make_shared<Template>(Template{path, std::move(build)});
    }
    const Template* FindTemplate(const std::string& path) const {
        auto it = templates_.find(path);
        return it == templates_.end() ? nullptr : it->second.get();
    }

    template <typename T>
    void Add(const std::string& path, std::shared_ptr<T> asset) {
        assets_[{std::type_index(typeid(T)), path}] = std::move(asset);
    }
    template <typename T>
    std::shared_ptr<T> Find(const std::string& path) const {
        auto it = assets_.find({std::type_index(typeid(T)), path});
        return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

private:
    std::map<std::string, std::shared_ptr<Template>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

// Static access to the current engine's resources.
class Resources {
public:
    // The template under path, or nullptr with a log line naming the path.
    static const Template* Load(const std::string& path);
    // The asset of type T under path, or nullptr with a log line naming the path.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto found = store().Find<T>(path);
        if (!found) LogMissing(path);
        return found;
    }

private:
    static ResourceStore& store();
    static void LogMissing(const std::string& path);
};

}  // namespace engine
