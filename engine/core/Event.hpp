#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

// A multicast callback. Handlers are added and removed by owner and member function
// (`OnMovementDone.Add(this, &GameGrid::movementDone)`); adding the same pair twice adds it twice, as
// raising then calls it twice. Raising iterates over a copy of the handler list, so a handler may add or
// remove handlers (itself included) while it runs; raising with no handler does nothing. A handler whose
// owner is an engine object that has been destroyed is skipped and dropped.
template <typename... Args>
class Event {
public:
    template <typename Owner, typename Member>
    void Add(Owner* owner, Member member) {
        Entry e;
        e.owner = owner;
        e.key = KeyOf(member);
        if constexpr (std::is_base_of_v<Object, Owner>) e.life = static_cast<const Object*>(owner)->handle();
        e.call = [owner, member](Args... args) { (owner->*member)(args...); };
        entries_.push_back(std::move(e));
    }

    // Removes one registration of the pair (the latest); nothing when it is not registered.
    template <typename Owner, typename Member>
    void Remove(Owner* owner, Member member) {
        auto key = KeyOf(member);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->owner == owner && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    int count() const { return int(entries_.size()); }

    // Calls every handler registered at the moment of the call.
    void Raise(Args... args) {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        bool dropped = false;
        for (const Entry& e : snapshot) {
            if (e.life && !e.life->target) {
                dropped = true;
                continue;
            }
            e.call(args...);
        }
        if (dropped) std::erase_if(entries_, [](const Entry& e) { return e.life && !e.life->target; });
    }
    void operator()(Args... args) { Raise(args...); }

private:
    // Member pointers have no ordering and differ in size, so they are compared by their bytes.
    struct Key {
        unsigned char bytes[sizeof(void(Object::*)()) * 2] = {};
        bool operator==(const Key& other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }
    };
    template <typename Member>
    static Key KeyOf(Member member) {
        static_assert(sizeof(Member) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &member, sizeof(Member));
        return k;
    }

    struct Entry {
        const void* owner = nullptr;
        Key key;
        std::shared_ptr<detail::Handle> life;
        std::function<void(Args...)> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
