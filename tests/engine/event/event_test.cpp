/*
 * Checks the order in which an event calls its listeners and what happens when listeners change
 * the event while it is being raised. Each listener writes its name and the raised number to a
 * shared list, so one comparison shows who ran, when and for which raise. A raise works with the
 * listeners it had at its start; additions, removals and clearing count from the next raise.
 * Listeners bound to a scene object are the exception, as they drop out as soon as the object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct EventFixture {
    Event<int> event;
    std::vector<std::string> calls;

    // The callback for "b" raised with 1 notes "b1". It captures the fixture's address, so the
    // fixture must stay in place while the event can still call it.
    Event<int>::Callback Note(std::string name) {
        return [this, name](int n) { calls.push_back(name + std::to_string(n)); };
    }
};

}  // namespace

TEST(Event, ListenersRunInTheOrderAddedAndRemoveTakesThemOut) {
    EventFixture f;
    f.event.Add(f.Note("a"));
    ListenerId b = f.event.Add(f.Note("b"));
    f.event.Add(f.Note("c"));
    f.event.Raise(1);
    f.event.Remove(b);
    f.event.Remove(b);             // twice is harmless
    f.event.Remove(ListenerId{});  // so is an empty id
    f.event.Raise(2);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(f.event.ListenerCount(), 2u);
    f.event.Clear();
    f.event.Raise(3);
    EXPECT_EQ(f.calls.size(), 5u);
}

// The first listener removes b and adds "late" during raise 1, yet b still gets that raise and
// "late" first runs in raise 2.
TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    EventFixture f;
    // Declared ahead and captured by reference, because the id is known only after the later Add.
    ListenerId b;
    f.event.Add([&](int n) {
        f.calls.push_back("a" + std::to_string(n));
        if (n == 1) {
            f.event.Remove(b);
            f.event.Add(f.Note("late"));
        }
    });
    b = f.event.Add(f.Note("b"));
    f.event.Raise(1);
    f.event.Raise(2);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"a1", "b1", "a2", "late2"}));
}

TEST(Event, AListenerRemovingItselfAndClearingDuringARaiseAreSafe) {
    EventFixture f;
    ListenerId self;
    self = f.event.Add([&](int n) {
        f.calls.push_back("once" + std::to_string(n));
        f.event.Remove(self);
    });
    f.event.Add([&](int n) {
        f.calls.push_back("clearer" + std::to_string(n));
        // z comes after the clearing listener and still gets raise 2; raise 3 finds nobody.
        if (n == 2) f.event.Clear();
    });
    f.event.Add(f.Note("z"));
    f.event.Raise(1);
    f.event.Raise(2);
    f.event.Raise(3);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"once1", "clearer1", "z1", "clearer2", "z2"}));
    EXPECT_EQ(f.event.ListenerCount(), 0u);
}

TEST(Event, ANestedRaiseSeesTheChangesMadeBeforeItBegan) {
    EventFixture f;
    ListenerId doomed;
    f.event.Add([&](int n) {
        f.calls.push_back("outer" + std::to_string(n));
        // Stops the nested raise from raising again without end.
        if (n != 1) return;
        f.event.Remove(doomed);
        f.event.Add(f.Note("added"));
        f.event.Raise(2);  // a new raise: the removal and the addition count
    });
    doomed = f.event.Add(f.Note("doomed"));
    f.event.Raise(1);
    // The inner raise skips "doomed" and reaches "added". The outer one then goes on with its own
    // list, so "doomed" still gets 1 and "added" never does.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"outer1", "outer2", "added2", "doomed1"}));
}

TEST(Event, ABoundListenerIsSkippedOnceItsObjectIsDestroyed) {
    EventFixture f;
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    f.event.Add(a, [&](int n) {
        f.calls.push_back("a" + std::to_string(n));
        if (n == 1) scene.Destroy(b);  // destroyed mid-raise: skipped at once
    });
    f.event.Add(b, f.Note("b"));
    f.event.Add(f.Note("free"));
    f.event.Raise(1);
    // The entry bound to b is gone after the raise, leaving those of a and "free".
    EXPECT_EQ(f.event.ListenerCount(), 2u);
    scene.Destroy(a);
    f.event.Raise(2);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"a1", "free1", "free2"}));
    EXPECT_EQ(f.event.ListenerCount(), 1u);
}
