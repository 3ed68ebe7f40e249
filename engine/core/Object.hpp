#pragma once

#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; the object clears it when it goes away.
struct Handle {
    Object* target = nullptr;
};
}  // namespace detail

// Base of everything the engine can destroy and refer to: game objects and their components. Each object
// has its own handle, so a Ref made from it reads empty once the object is gone. Copies (clones) get a
// handle of their own.
class Object {
public:
    Object() : handle_(std::make_shared<detail::Handle>(detail::Handle{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { handle_->target = nullptr; }

    // The handle Refs share.
    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

    // Marks the object for destruction at the end of this frame's update phase, or in the first frame at
    // or after `delay` seconds from now.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys the object at once; for the rare cases that cannot wait for the end of the frame.
    static void DestroyImmediate(Object* object);

private:
    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
