#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace engine {

// A non-owning reference to an object or component that reads empty once the destruction of its target
// has taken effect. The only way a component holds another object across frames.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it is gone.
    T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        // A Ref<T> is only ever made from a T, so the downcast is exact.
        return static_cast<T*>(handle_->target);
    }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Whether both refer to the same live target (two empty Refs are equal).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // A Ref to the same target seen as another type (empty when it is not one).
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() { handle_.reset(); }

private:
    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
