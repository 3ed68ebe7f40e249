/*
 * Subscribes component methods to an event, raises it and checks which listeners received the
 * value. A subscription is identified by its owner together with the member function, so one owner
 * can hold several and drop them separately. The tests also cover the list changing under the
 * event: a handler leaving in the middle of a raise, and an owner being destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"

#include "tests/support/Headless.hpp"

namespace {

struct Listener : engine::Component {
    engine::Event<int>* event = nullptr;
    std::vector<int> got;
    int others = 0;
    void OnValue(int v) { got.push_back(v); }
    void OnOther(int) { ++others; }
    // Needs the event pointer set before the first raise, because it unsubscribes from inside the
    // call.
    void OnceThenLeave(int v) {
        got.push_back(v);
        event->Remove(this, &Listener::OnceThenLeave);
    }
};

}  // namespace

TEST(Event, AHandlerMayRemoveItselfWhileTheEventIsRaised) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine::Event<int> event;
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Listener>();
    a->event = b->event = &event;
    // Added before b's handler, so the removal happens while b is still to be called. b must
    // nevertheless receive 1 as well as 2.
    event.Add(a, &Listener::OnceThenLeave);
    event.Add(b, &Listener::OnValue);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(a->got, std::vector<int>{1});
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.count(), 1);
}

TEST(Event, HandlersAreAddedAndRemovedByOwnerAndMember) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine::Event<int> event;
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Listener>();
    event.Raise(0);  // no subscriber: nothing happens
    event.Add(a, &Listener::OnValue);
    event.Add(a, &Listener::OnOther);
    event.Add(b, &Listener::OnValue);
    event.Remove(a, &Listener::OnValue);  // only a's OnValue
    event.Remove(b, &Listener::OnOther);  // never added: no change
    event.Raise(5);
    EXPECT_TRUE(a->got.empty());
    EXPECT_EQ(a->others, 1);
    EXPECT_EQ(b->got, std::vector<int>{5});
}

TEST(Event, HandlersOfDestroyedOwnersAreDropped) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine::Event<int> event;
    auto* go = engine::GameObject::Create("A");
    event.Add(go->AddComponent<Listener>(), &Listener::OnValue);
    // Destroy takes effect at the end of the frame, hence the frame that is run before raising.
    engine::Object::Destroy(go);
    engine.Frame(1.0 / 60.0);
    event.Raise(1);  // must not touch the dead listener
    EXPECT_EQ(event.count(), 0);
}
