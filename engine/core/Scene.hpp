#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: owns its game objects (every object of every hierarchy in it). The engine holds the
// active scene and the persistent scene of objects kept alive across loads.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object, in creation order.
    std::vector<GameObject*> objects() const;
    int objectCount() const { return int(objects_.size()); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// Loads scenes by name. A load takes effect at the end of the frame: every object not kept alive is
// destroyed and the new scene is built. An unknown name writes one log line and changes nothing.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static Scene& GetActiveScene();
};

}  // namespace engine
