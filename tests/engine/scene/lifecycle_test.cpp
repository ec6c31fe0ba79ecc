/*
 * Runs real scenes frame by frame and compares the order of component callbacks with an expected
 * list. Recorder components write "tag.Call" entries into a journal, and hooks on them destroy or
 * create things from inside a callback. Where creation entries would be noise, the journal is
 * cleared first. The journal is declared before the scene because locals are destroyed in reverse
 * order and scene teardown still writes to it. A destroyed object stays in memory until a Step
 * releases it, so a check made after that Step goes through a Ref instead of a plain reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::AddRecorder;
using engine::testing::Journal;
using engine::testing::Only;
using engine::testing::Recorder;

TEST(Lifecycle, FirstFramesRunInTheFixedOrder) {
    std::vector<std::string> j;  // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& o = scene.CreateObject("a");
    // Adding a component to an active object runs Awake and OnEnable inside the call, so both
    // entries exist before the first Step. Start waits for that Step and does not come back in the
    // second one.
    AddRecorder(o, "a", j);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    scene.Step(1.0f / 60);
    scene.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                           "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyDuringUpdateIsImmediateAndSafe) {
    std::vector<std::string> j;  // outlives the scene, whose teardown still reports
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    Ref<SceneObject> aref(a);
    Ref<SceneObject> bref(b);
    AddRecorder(a, "a", j).onUpdate = [&](Recorder& self) { scene.Destroy(self.Owner()); };
    AddRecorder(b, "b", j);
    scene.Step(0.016f);
    EXPECT_TRUE(aref.IsEmpty()) << "a destroyed itself in its update";
    EXPECT_FALSE(bref.IsEmpty());
    scene.Step(0.016f);
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST(Lifecycle, FrameRunsInputStartsUpdatesRoutinesTweensLateUpdatesRenderInOrder) {
    Journal j;
    Scene scene;
    scene.SetInputHook([&](Scene&) { j.push_back("input"); });
    scene.SetRenderHook([&](Scene&) { j.push_back("render"); });
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = AddRecorder(o, "a", j);
    AddRecorder(o, "b", j);
    // StartRoutine runs the step once straight away, and the flag keeps that call out of the
    // journal. Returning 0 rather than nullopt keeps the routine alive, so it runs again in the
    // next frame.
    a.StartRoutine([&, first = true]() mutable -> std::optional<float> {
        if (!first) j.push_back("routine");
        first = false;
        return 0.0f;
    });
    scene.Tweens().Float(o, 0, 1, 10, [&](float) { j.push_back("tween"); });
    j.clear();
    scene.Step(0.1f);
    EXPECT_EQ(j, (Journal{"input", "a.Start", "b.Start", "a.Update", "b.Update", "routine", "tween",
                          "a.LateUpdate", "b.LateUpdate", "render"}));
}

TEST(Lifecycle, ObjectInstantiatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    Journal j;
    Scene scene;
    SceneObject& spawner = scene.CreateObject("spawner");
    SceneObject& later = scene.CreateObject("later");
    bool spawned = false;
    // The flag limits the hook to one child, since Update runs again in the second frame.
    // "created" is written after AddRecorder returns, which shows that the child's Awake and
    // OnEnable ran inside the call.
    AddRecorder(spawner, "s", j).onUpdate = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        SceneObject& child = scene.CreateObject("child");
        AddRecorder(child, "c", j);
        j.push_back("created");
    };
    AddRecorder(later, "l", j);
    scene.Step(0.016f);
    // Creation steps run inside the Update; Start and Update wait for the next frame,
    // and an existing object later in the list still updates this frame.
    Journal frame1 = j;
    EXPECT_EQ(frame1, (Journal{"s.Awake", "s.OnEnable", "l.Awake", "l.OnEnable", "s.Start",
                               "l.Start", "s.Update", "c.Awake", "c.OnEnable", "created",
                               "l.Update", "s.LateUpdate", "l.LateUpdate"}));
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"c.Start", "s.Update", "l.Update", "c.Update", "s.LateUpdate",
                          "l.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutNewAwakeOrStart) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent);
    AddRecorder(parent, "p", j);
    AddRecorder(child, "c", j);
    scene.Step(0.016f);
    j.clear();

    // One call on the parent reaches the child, parent first. The child's own flag stays true and
    // just its state in the hierarchy changes, so reactivating the parent is enough to bring it
    // back.
    parent.SetActive(false);
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    j.clear();
    scene.Step(0.016f);
    EXPECT_TRUE(j.empty()) << "inactive objects neither update nor late-update";

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"p.OnEnable", "c.OnEnable"}));
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, SettingTheSameActiveFlagTwiceCallsNothing) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    AddRecorder(o, "o", j);
    j.clear();
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(false);
    EXPECT_EQ(j, (Journal{"o.OnDisable"}));
}

TEST(Lifecycle, ComponentsOnInactiveObjectsWaitForFirstActivationToAwake) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    // The parent is inactive before the child exists, so the child is inactive in the hierarchy
    // although its own flag is true, and AddRecorder wakes nothing.
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("c", &parent);
    AddRecorder(child, "c", j);
    scene.Step(0.016f);
    EXPECT_TRUE(j.empty());

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    scene.Step(0.016f);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Only(j, "c.Awake").size(), 1u);
    EXPECT_EQ(Only(j, "c.Start").size(), 1u);
}

TEST(Lifecycle, DestroyingANeverActivatedObjectCallsNoCallbacks) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    AddRecorder(o, "o", j);
    scene.Destroy(o);
    EXPECT_TRUE(j.empty()) << "OnDestroy runs only after the creation step";
}

TEST(Lifecycle, DisabledComponentGetsOnEnableAgainButStartOnlyOnce) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Recorder& r = AddRecorder(o, "r", j);
    scene.Step(0.016f);
    r.SetEnabled(false);
    scene.Step(0.016f);
    r.SetEnabled(true);
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                          "r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenReenabled) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Recorder& r = AddRecorder(o, "r", j);
    // Disabling before the first Step holds Start back without cancelling it: the first Step skips
    // the component, and the second runs its Start and Update once.
    r.SetEnabled(false);
    scene.Step(0.016f);
    EXPECT_TRUE(Only(j, "r.Start").empty());
    r.SetEnabled(true);
    scene.Step(0.016f);
    EXPECT_EQ(Only(j, "r.Start").size(), 1u);
    EXPECT_EQ(Only(j, "r.Update").size(), 1u);
}

TEST(Lifecycle, DisabledComponentOnActiveObjectStillAwakesButDoesNotEnable) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    Recorder& r = AddRecorder(o, "r", j);
    // Awake depends on the object being active, OnEnable also on the component's own flag. No
    // OnDisable is recorded, because the component had not yet received OnEnable.
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"r.Awake"}));
}

TEST(Lifecycle, DestroyRunsDisablesThenDestroysParentFirst) {
    Journal j;
    Scene scene;
    SceneObject& p = scene.CreateObject("p");
    SceneObject& c = scene.CreateObject("c", &p);
    AddRecorder(p, "p", j);
    AddRecorder(c, "c", j);
    j.clear();
    // Both OnDisable calls come before the first OnDestroy, so p.OnDestroy runs when its child is
    // already disabled. The second Destroy may still use p because no Step has released its
    // memory.
    scene.Destroy(p);
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
    scene.Destroy(p);  // twice is harmless
    EXPECT_EQ(j.size(), 4u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsSiblingsRunning) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Recorder& a = AddRecorder(o, "a", j);
    AddRecorder(o, "b", j);
    scene.Step(0.016f);
    j.clear();
    scene.Destroy(a);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(o.ComponentCount(), 1u);
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b.Update", "b.LateUpdate"}));
}

// A callback that tears down part of the hierarchy being walked must not make the
// walk skip, repeat or touch freed entries.
struct WalkCase {
    const char* name;
    const char* hookedTag;  // the recorder whose callback does the damage
    const char* when;       // "OnEnable" or "OnDestroy"
    const char* victim;     // object destroyed from the callback: "self" or a sibling name
    // The OnEnable entries expected from the single activation. A sibling destroyed before its
    // turn is missing; one destroyed after its turn stays in the list.
    Journal expectedEnables;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyDuringWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DestroyDuringWalk, EverySurvivorIsVisitedOnce) {
    const WalkCase& tc = GetParam();
    Journal j;
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    // Kept inactive while the children are built, so the hooks are in place before the first
    // OnEnable and one SetActive walks all three children.
    root.SetActive(false);
    for (const char* name : {"a", "b", "c"}) {
        SceneObject& child = scene.CreateObject(name, &root);
        Recorder& r = AddRecorder(child, name, j);
        if (std::string(name) != tc.hookedTag) continue;
        // The result of FindChild is checked before use, so a victim that is no longer found is
        // left alone. In the OnDestroy case the hook fires inside Destroy(root), so b is destroyed
        // from within a teardown that also covers it.
        auto hook = [&scene, &root, victim = std::string(tc.victim)](Recorder& self) {
            SceneObject* target = victim == "self" ? &self.Owner() : root.FindChild(victim);
            if (target) scene.Destroy(*target);
        };
        if (std::string(tc.when) == "OnEnable")
            r.onEnable = hook;
        else
            r.onDestroy = hook;
    }
    root.SetActive(true);
    Journal enables;
    for (auto& s : j)
        if (s.find(".OnEnable") != std::string::npos) enables.push_back(s);
    EXPECT_EQ(enables, tc.expectedEnables);
    scene.Destroy(root);
    // A woken object must get OnDestroy exactly once, and one that never woke must get none. In
    // FirstDestroysNextSibling b is destroyed before its turn, so its counts are 0 and 0, while a
    // and c give 1 and 1.
    for (std::string name : {"a", "b", "c"})
        EXPECT_EQ(Only(j, name + ".OnDestroy").size(), Only(j, name + ".Awake").size()) << name;
    scene.Step(0.016f);  // frees memory; ASan would catch use after free above
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DestroyDuringWalk,
    ::testing::Values(
        WalkCase{"FirstDestroysItself",
                 "a",
                 "OnEnable",
                 "self",
                 {"a.OnEnable", "b.OnEnable", "c.OnEnable"}},
        WalkCase{"MiddleDestroysItself",
                 "b",
                 "OnEnable",
                 "self",
                 {"a.OnEnable", "b.OnEnable", "c.OnEnable"}},
        WalkCase{"FirstDestroysNextSibling", "a", "OnEnable", "b", {"a.OnEnable", "c.OnEnable"}},
        WalkCase{
            "LastDestroysFirst", "c", "OnEnable", "a", {"a.OnEnable", "b.OnEnable", "c.OnEnable"}},
        WalkCase{"OnDestroyDestroysNextSibling",
                 "a",
                 "OnDestroy",
                 "b",
                 {"a.OnEnable", "b.OnEnable", "c.OnEnable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, OnEnableThatDestroysItsObjectStopsTheRestOfItsComponents) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    // Both components are added while the object is inactive, so one activation wakes them in
    // turn. Awake and OnEnable run as a pair per component: a destroys the object before b has
    // been woken, so b gets no OnDestroy either.
    o.SetActive(false);
    AddRecorder(o, "a", j).onEnable = [&](Recorder& self) { scene.Destroy(self.Owner()); };
    AddRecorder(o, "b", j);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, DestroyDuringAnEventRaiseSkipsTheDestroyedListener) {
    Journal j;
    Scene scene;
    Event<int> hit;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    Recorder& ra = AddRecorder(a, "a", j);
    Recorder& rb = AddRecorder(b, "b", j);
    Ref<SceneObject> bRef(b);  // b's memory goes at the end of the frame
    // Listeners run in the order they were added, so a destroys b while b's handler is still
    // waiting for its turn. In the second raise bRef gives null and nothing is destroyed.
    hit.Add(ra, [&](int n) {
        j.push_back("a.hit" + std::to_string(n));
        if (SceneObject* target = bRef.Get()) scene.Destroy(*target);
    });
    hit.Add(rb, [&](int n) { j.push_back("b.hit" + std::to_string(n)); });
    j.clear();
    hit.Raise(1);
    EXPECT_EQ(j, (Journal{"a.hit1", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(hit.ListenerCount(), 1u);
    scene.Step(0.016f);
    j.clear();
    hit.Raise(2);
    EXPECT_EQ(j, (Journal{"a.hit2"}));
}
