#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: owns its game objects (every object of every hierarchy in it). The engine holds the
// active scene and the persistent scene of objects kept alive across loads.
class Scene {
    using Slots = std::vector<std::unique_ptr<GameObject>>;

public:
    // The scene's objects in creation order, read in place: a view, not a copy. Objects destroyed while
    // it is walked are skipped, objects created meanwhile are met at the end.
    class ObjectRange {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = GameObject*;
            using difference_type = std::ptrdiff_t;
            using pointer = GameObject* const*;
            using reference = GameObject*;

            iterator() = default;
            iterator(const Slots* slots, size_t index) : slots_(slots), index_(index) { Skip(); }
            GameObject* operator*() const { return (*slots_)[index_].get(); }
            iterator& operator++() {
                ++index_;
                Skip();
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            // Slots are read by index, so the list may grow or lose objects while it is walked.
            bool operator==(const iterator& other) const {
                return atEnd() == other.atEnd() && (atEnd() || index_ == other.index_);
            }

        private:
            bool atEnd() const { return !slots_ || index_ >= slots_->size(); }
            void Skip() {
                while (!atEnd() && !(*slots_)[index_]) ++index_;
            }
            const Slots* slots_ = nullptr;
            size_t index_ = 0;
        };

        explicit ObjectRange(const Slots& slots) : slots_(&slots) {}
        iterator begin() const { return {slots_, 0}; }
        iterator end() const { return {slots_, SIZE_MAX}; }

    private:
        const Slots* slots_;
    };

    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object, in creation order.
    ObjectRange objects() const { return ObjectRange(objects_); }
    int objectCount() const { return live_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    // Closes the holes released objects left, keeping the order; the engine calls it between frames.
    void Compact();

    std::string name_;
    // Released objects leave an empty slot, so nothing moves while the list is walked.
    Slots objects_;
    int live_ = 0;
    uint64_t rank_ = 0;  // 0 for the active scene, 1 for the persistent one: its place among loaded scenes
    uint64_t joined_ = 0;
};

// Loads scenes by name. A load takes effect at the end of the frame: every object not kept alive is
// destroyed and the new scene is built. An unknown name writes one log line and changes nothing.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static Scene& GetActiveScene();
};

}  // namespace engine
