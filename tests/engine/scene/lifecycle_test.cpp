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
    AddRecorder(o, "a", j);
    EXPECT_EQ(j, (std::vector<std::string>{"a.OnCreated", "a.OnEnabled"}));
    scene.Step(1.0f / 60);
    scene.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.OnCreated", "a.OnEnabled", "a.BeforeFirstFrame",
                                           "a.EveryFrame", "a.AfterEveryFrame", "a.EveryFrame",
                                           "a.AfterEveryFrame"}));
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
    a.StartRoutine([&, first = true]() mutable -> std::optional<float> {
        if (!first) j.push_back("routine");
        first = false;
        return 0.0f;
    });
    scene.Tweens().Float(o, 0, 1, 10, [&](float) { j.push_back("tween"); });
    j.clear();
    scene.Step(0.1f);
    EXPECT_EQ(j, (Journal{"input", "a.BeforeFirstFrame", "b.BeforeFirstFrame", "a.EveryFrame",
                          "b.EveryFrame", "routine", "tween", "a.AfterEveryFrame",
                          "b.AfterEveryFrame", "render"}));
}

TEST(Lifecycle, ObjectInstantiatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    Journal j;
    Scene scene;
    SceneObject& spawner = scene.CreateObject("spawner");
    SceneObject& later = scene.CreateObject("later");
    bool spawned = false;
    AddRecorder(spawner, "s", j).onUpdate = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        SceneObject& child = scene.CreateObject("child");
        AddRecorder(child, "c", j);
        j.push_back("created");
    };
    AddRecorder(later, "l", j);
    scene.Step(0.016f);
    // Creation steps run inside the EveryFrame; BeforeFirstFrame and EveryFrame wait for the next
    // frame, and an existing object later in the list still updates this frame.
    Journal frame1 = j;
    EXPECT_EQ(frame1, (Journal{"s.OnCreated", "s.OnEnabled", "l.OnCreated", "l.OnEnabled",
                               "s.BeforeFirstFrame", "l.BeforeFirstFrame", "s.EveryFrame",
                               "c.OnCreated", "c.OnEnabled", "created", "l.EveryFrame",
                               "s.AfterEveryFrame", "l.AfterEveryFrame"}));
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"c.BeforeFirstFrame", "s.EveryFrame", "l.EveryFrame", "c.EveryFrame",
                          "s.AfterEveryFrame", "l.AfterEveryFrame", "c.AfterEveryFrame"}));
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

    parent.SetActive(false);
    EXPECT_EQ(j, (Journal{"p.OnDisabled", "c.OnDisabled"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    j.clear();
    scene.Step(0.016f);
    EXPECT_TRUE(j.empty()) << "inactive objects neither update nor late-update";

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"p.OnEnabled", "c.OnEnabled"}));
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j,
              (Journal{"p.EveryFrame", "c.EveryFrame", "p.AfterEveryFrame", "c.AfterEveryFrame"}));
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
    EXPECT_EQ(j, (Journal{"o.OnDisabled"}));
}

TEST(Lifecycle, ComponentsOnInactiveObjectsWaitForFirstActivationToAwake) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("c", &parent);
    AddRecorder(child, "c", j);
    scene.Step(0.016f);
    EXPECT_TRUE(j.empty());

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c.OnCreated", "c.OnEnabled"}));
    scene.Step(0.016f);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Only(j, "c.OnCreated").size(), 1u);
    EXPECT_EQ(Only(j, "c.BeforeFirstFrame").size(), 1u);
}

TEST(Lifecycle, DestroyingANeverActivatedObjectCallsNoCallbacks) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    AddRecorder(o, "o", j);
    scene.Destroy(o);
    EXPECT_TRUE(j.empty()) << "OnDestroyed runs only after the creation step";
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
    EXPECT_EQ(j, (Journal{"r.OnCreated", "r.OnEnabled", "r.BeforeFirstFrame", "r.EveryFrame",
                          "r.AfterEveryFrame", "r.OnDisabled", "r.OnEnabled", "r.EveryFrame",
                          "r.AfterEveryFrame"}));
}

TEST(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenReenabled) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Recorder& r = AddRecorder(o, "r", j);
    r.SetEnabled(false);
    scene.Step(0.016f);
    EXPECT_TRUE(Only(j, "r.BeforeFirstFrame").empty());
    r.SetEnabled(true);
    scene.Step(0.016f);
    EXPECT_EQ(Only(j, "r.BeforeFirstFrame").size(), 1u);
    EXPECT_EQ(Only(j, "r.EveryFrame").size(), 1u);
}

TEST(Lifecycle, DisabledComponentOnActiveObjectStillAwakesButDoesNotEnable) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    Recorder& r = AddRecorder(o, "r", j);
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"r.OnCreated"}));
}

TEST(Lifecycle, DestroyRunsDisablesThenDestroysParentFirst) {
    Journal j;
    Scene scene;
    SceneObject& p = scene.CreateObject("p");
    SceneObject& c = scene.CreateObject("c", &p);
    AddRecorder(p, "p", j);
    AddRecorder(c, "c", j);
    j.clear();
    scene.Destroy(p);
    EXPECT_EQ(j, (Journal{"p.OnDisabled", "c.OnDisabled", "p.OnDestroyed", "c.OnDestroyed"}));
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
    EXPECT_EQ(j, (Journal{"a.OnDisabled", "a.OnDestroyed"}));
    EXPECT_EQ(o.ComponentCount(), 1u);
    j.clear();
    scene.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b.EveryFrame", "b.AfterEveryFrame"}));
}

// A callback that tears down part of the hierarchy being walked must not make the
// walk skip, repeat or touch freed entries.
struct WalkCase {
    const char* name;
    const char* hookedTag;  // the recorder whose callback does the damage
    const char* when;       // "OnEnabled" or "OnDestroyed"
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
    root.SetActive(false);
    for (const char* name : {"a", "b", "c"}) {
        SceneObject& child = scene.CreateObject(name, &root);
        Recorder& r = AddRecorder(child, name, j);
        if (std::string(name) != tc.hookedTag) continue;
        auto hook = [&scene, &root, victim = std::string(tc.victim)](Recorder& self) {
            SceneObject* target = victim == "self" ? &self.Owner() : root.FindChild(victim);
            if (target) scene.Destroy(*target);
        };
        if (std::string(tc.when) == "OnEnabled")
            r.onEnable = hook;
        else
            r.onDestroy = hook;
    }
    root.SetActive(true);
    Journal enables;
    for (auto& s : j)
        if (s.find(".OnEnabled") != std::string::npos) enables.push_back(s);
    EXPECT_EQ(enables, tc.expectedEnables);
    scene.Destroy(root);
    for (std::string name : {"a", "b", "c"})
        EXPECT_EQ(Only(j, name + ".OnDestroyed").size(), Only(j, name + ".OnCreated").size())
            << name;
    scene.Step(0.016f);  // frees memory; ASan would catch use after free above
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DestroyDuringWalk,
    ::testing::Values(
        WalkCase{"FirstDestroysItself",
                 "a",
                 "OnEnabled",
                 "self",
                 {"a.OnEnabled", "b.OnEnabled", "c.OnEnabled"}},
        WalkCase{"MiddleDestroysItself",
                 "b",
                 "OnEnabled",
                 "self",
                 {"a.OnEnabled", "b.OnEnabled", "c.OnEnabled"}},
        WalkCase{"FirstDestroysNextSibling", "a", "OnEnabled", "b", {"a.OnEnabled", "c.OnEnabled"}},
        WalkCase{"LastDestroysFirst",
                 "c",
                 "OnEnabled",
                 "a",
                 {"a.OnEnabled", "b.OnEnabled", "c.OnEnabled"}},
        WalkCase{"OnDestroyDestroysNextSibling",
                 "a",
                 "OnDestroyed",
                 "b",
                 {"a.OnEnabled", "b.OnEnabled", "c.OnEnabled"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, OnEnableThatDestroysItsObjectStopsTheRestOfItsComponents) {
    Journal j;
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.SetActive(false);
    AddRecorder(o, "a", j).onEnable = [&](Recorder& self) { scene.Destroy(self.Owner()); };
    AddRecorder(o, "b", j);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"a.OnCreated", "a.OnEnabled", "a.OnDisabled", "a.OnDestroyed"}));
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
    hit.Add(ra, [&](int n) {
        j.push_back("a.hit" + std::to_string(n));
        if (SceneObject* target = bRef.Get()) scene.Destroy(*target);
    });
    hit.Add(rb, [&](int n) { j.push_back("b.hit" + std::to_string(n)); });
    j.clear();
    hit.Raise(1);
    EXPECT_EQ(j, (Journal{"a.hit1", "b.OnDisabled", "b.OnDestroyed"}));
    EXPECT_EQ(hit.ListenerCount(), 1u);
    scene.Step(0.016f);
    j.clear();
    hit.Raise(2);
    EXPECT_EQ(j, (Journal{"a.hit2"}));
}
