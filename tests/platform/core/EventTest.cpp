/*
 * Covers how Event keeps its listeners: called in the order they were added, removable by object
 * and method or by token, and open to change while a raise is running. Listeners write to a list
 * of strings, so one comparison shows who was called and in what order. The last test uses a
 * behaviour instead, whose destruction must drop it from the event without a Remove.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "support/Harness.h"

namespace lf {
namespace {

using Calls = std::vector<std::string>;

// Two methods with the same signature show that removal matches the method as well as the object:
// dropping a's Heard leaves a's Other.
struct Listener {
    Listener(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void Heard(int value) { calls.push_back(name + ":" + std::to_string(value)); }
    void Other(int) { calls.push_back(name + ":other"); }
    Calls& calls;
    std::string name;
};

TEST(Events, ListenersRunInSubscriptionOrderAndAreRemovedByObjectAndMethod) {
    Event<int> event;
    Calls calls;
    Listener a(calls, "a");
    Listener b(calls, "b");
    event.Add(a, &Listener::Heard);
    event.Add(b, &Listener::Heard);
    event.Add(a, &Listener::Other);
    event.Raise(1);
    event.Remove(a, &Listener::Heard);
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"a:1", "b:1", "a:other", "b:2", "a:other"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Events, RemovalDuringARaiseIsSafeAndARemovedListenerIsNotCalledAgain) {
    Event<> event;
    Calls calls;
    // Both tokens must exist before the first lambda, which captures them by reference. The second
    // gets its value after that lambda is added but before Raise runs it.
    Event<>::Token second = 0;
    Event<>::Token first = 0;
    first = event.Add([&] {
        calls.push_back("first");
        event.Remove(first);   // itself
        event.Remove(second);  // one still to come
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Add([&] {
        calls.push_back("third");
        // Runs at each raise, and a listener added during a raise first hears the next one. So the
        // second raise calls the one added by the first, while the one it adds itself stays
        // silent.
        event.Add([&] { calls.push_back("added"); });
    });
    event.Raise();
    EXPECT_EQ(calls, (Calls{"first", "third"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"third", "added"}));
}

TEST(Events, ANestedRaiseSeesTheSameListeners) {
    Event<int> event;
    Calls calls;
    event.Add([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // Only depth 0 raises again, which ends the recursion after one nested call.
        if (depth == 0) event.Raise(1);
    });
    event.Raise(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1"}));
}

class Hearing : public Behaviour {
  public:
    void Heard() { ++heard; }
    int heard = 0;
};

TEST(Events, AListenerWhoseObjectWasDestroyedIsSkipped) {
    testing::Harness harness;
    Event<> event;
    GameObject& object = GameObject::Create("listener");
    Hearing& hearing = object.AddComponent<Hearing>();
    event.Add(hearing, &Hearing::Heard);
    event.Raise();
    EXPECT_EQ(hearing.heard, 1);
    // Destroys at once, not at the end of a frame. The hearing reference dangles from here on, so
    // only the event is asked afterwards.
    DestroyImmediate(object);
    EXPECT_FALSE(event.HasListeners()) << "a gone listener counts for nothing, raised or not";
    event.Raise();  // ASan would catch a call into the destroyed behaviour
    EXPECT_FALSE(event.HasListeners());
}

}  // namespace
}  // namespace lf
