/*
 * Checks when routine steps run and what ends them. A step is a callable that returns the seconds
 * to wait, or nullopt to finish; StartRoutine runs it once before returning, and later runs come
 * from the scene's frames. Waits count game time, so the time scale stretches them. A routine is
 * tied to the component that started it, and disabling or destroying that component drops the
 * routine for good. Steps count their runs, and the tests compare those counts after a known
 * stretch of frames.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/recorder.h"

using namespace engine;
using engine::testing::Recorder;

namespace {

struct RoutineFixture {
    // Comes first because the frame driver and the objects below are built on it.
    Scene scene;
    FrameDriver frames{scene, 0.125f};  // exact in binary, so times add up exactly
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& object = scene.CreateObject("object", &parent);
    Recorder& owner = object.AddComponent<Recorder>();
    int ticks = 0;

    // Ticks once now and then every `wait` seconds, forever.
    RoutineStep Every(float wait) {
        // Captures this, so the fixture must outlive the routine and stay where it is.
        return [this, wait]() -> std::optional<float> {
            ++ticks;
            return wait;
        };
    }
};

}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenAfterEachWaitOfScaledTime) {
    RoutineFixture f;
    f.scene.Clock().timeScale = 0.5f;
    RoutineHandle h = f.owner.StartRoutine(f.Every(1.0f));
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(f.ticks, 1);
    f.frames.RunFrames(15);  // 1.875 s real = 0.9375 s game
    EXPECT_EQ(f.ticks, 1);
    f.frames.RunFrames(1);  // 1.0 s game
    EXPECT_EQ(f.ticks, 2);
    f.scene.Clock().timeScale = 1.0f;
    f.frames.RunSeconds(1.0f);
    EXPECT_EQ(f.ticks, 3);
    EXPECT_TRUE(f.scene.Routines().IsRunning(h));
}

TEST(Routine, EndsWhenTheStepReturnsNothing) {
    RoutineFixture f;
    // The first run leaves 2, the one at 0.25 s leaves 1, and the one at 0.5 s returns nullopt,
    // well inside the 2 s.
    int left = 3;
    RoutineHandle h = f.owner.StartRoutine([&]() -> std::optional<float> {
        if (--left == 0) return std::nullopt;
        return 0.25f;
    });
    f.frames.RunSeconds(2.0f);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(f.scene.Routines().IsRunning(h));
    EXPECT_EQ(f.scene.Routines().Count(), 0u);
}

// Every way of stopping a routine: the step never runs again, even after the
// owner comes back.
TEST(Routine, StoppedWithoutRunningByEachStopCause) {
    struct Case {
        const char* name;
        void (*stop)(RoutineFixture&, RoutineHandle);
        // Brings the owner back where that is possible, to show the routine stays dead; the
        // destroyed cases have nothing to restore.
        void (*restore)(RoutineFixture&);
    };
    const Case cases[] = {
        {"handle", [](RoutineFixture& f, RoutineHandle h) { f.owner.StopRoutine(h); },
         [](RoutineFixture&) {}},
        {"StopAllRoutines", [](RoutineFixture& f, RoutineHandle) { f.owner.StopAllRoutines(); },
         [](RoutineFixture&) {}},
        {"owner disabled", [](RoutineFixture& f, RoutineHandle) { f.owner.SetEnabled(false); },
         [](RoutineFixture& f) { f.owner.SetEnabled(true); }},
        {"object deactivated", [](RoutineFixture& f, RoutineHandle) { f.object.SetActive(false); },
         [](RoutineFixture& f) { f.object.SetActive(true); }},
        {"ancestor deactivated",
         [](RoutineFixture& f, RoutineHandle) { f.parent.SetActive(false); },
         [](RoutineFixture& f) { f.parent.SetActive(true); }},
        {"owner destroyed", [](RoutineFixture& f, RoutineHandle) { f.scene.Destroy(f.owner); },
         [](RoutineFixture&) {}},
        {"object destroyed", [](RoutineFixture& f, RoutineHandle) { f.scene.Destroy(f.parent); },
         [](RoutineFixture&) {}},
    };
    for (const Case& c : cases) {
        RoutineFixture f;
        // Runs at 0, 0.25 and 0.5 s, which gives the three ticks.
        RoutineHandle h = f.owner.StartRoutine(f.Every(0.25f));
        f.frames.RunSeconds(0.5f);
        ASSERT_EQ(f.ticks, 3) << c.name;
        c.stop(f, h);
        EXPECT_FALSE(f.scene.Routines().IsRunning(h)) << c.name;
        c.restore(f);
        f.frames.RunSeconds(1.0f);
        EXPECT_EQ(f.ticks, 3) << c.name;
    }
}

TEST(Routine, TwoRoutinesWithTheSameStepBothRunAndStopSeparately) {
    RoutineFixture f;
    // Handles, not steps, tell routines apart. Both run at the start and at 0.5 s for 4 ticks;
    // with a stopped, b adds the fifth.
    RoutineStep step = f.Every(0.5f);
    RoutineHandle a = f.owner.StartRoutine(step);
    RoutineHandle b = f.owner.StartRoutine(step);
    EXPECT_NE(a, b);
    EXPECT_EQ(f.ticks, 2);
    f.frames.RunSeconds(0.5f);
    EXPECT_EQ(f.ticks, 4);
    f.owner.StopRoutine(a);
    EXPECT_TRUE(f.scene.Routines().IsRunning(b));
    f.frames.RunSeconds(0.5f);
    EXPECT_EQ(f.ticks, 5);
}

TEST(Routine, AStepThatStopsItsOwnRoutineIsNotRunAgain) {
    RoutineFixture f;
    // Filled in when StartRoutine returns, after the first run, so the stop has to wait for the
    // second.
    RoutineHandle self;
    int runs = 0;
    self = f.owner.StartRoutine([&]() -> std::optional<float> {
        if (++runs == 2) f.owner.StopRoutine(self);
        return 0.125f;  // asks to go on, but the stop wins
    });
    f.frames.RunFrames(8);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(f.scene.Routines().IsRunning(self));
}

TEST(Routine, AStepThatDisablesItsOwnerAtOnceIsNotKept) {
    RoutineFixture f;
    int runs = 0;
    RoutineHandle h = f.owner.StartRoutine([&]() -> std::optional<float> {
        ++runs;
        // The first run happens inside StartRoutine, so the owner is already disabled when the
        // wait is returned, and enabling it again finds nothing to resume.
        f.owner.SetEnabled(false);
        return 0.0f;
    });
    f.owner.SetEnabled(true);
    f.frames.RunFrames(4);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(f.scene.Routines().IsRunning(h));
}

TEST(Routine, StepsMayStartAndStopOtherRoutinesAndDestroyTheirOwner) {
    RoutineFixture f;
    RoutineHandle other;
    int inner = 0, outer = 0;
    f.owner.StartRoutine([&]() -> std::optional<float> {
        if (++outer == 2) {
            // The outer count is 1 after the start, 2 in the first frame and 3 in the second; the
            // inner step runs at once and again in the second frame. In the third frame outer
            // reaches 4 and destroys the object before the inner step's turn.
            other = f.owner.StartRoutine([&]() -> std::optional<float> {
                ++inner;
                return 0.125f;
            });
            EXPECT_EQ(inner, 1) << "a new routine's first step runs at once";
        }
        if (outer == 4) f.scene.Destroy(f.object);
        return 0.125f;
    });
    f.frames.RunFrames(2);
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(inner, 2);
    f.frames.RunFrames(4);
    EXPECT_EQ(outer, 4);
    EXPECT_EQ(inner, 2) << "stopped by the outer step before its own turn came";
    EXPECT_EQ(f.scene.Routines().Count(), 0u);
}

TEST(Routine, CannotStartOnAnInactiveOwner) {
    RoutineFixture f;
    f.object.SetActive(false);
    RoutineHandle h = f.owner.StartRoutine(f.Every(0.1f));
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(f.ticks, 0);
    // An object outside a scene cannot start a routine either, so this handle is invalid as well.
    SceneObject templ("template");
    Recorder& loose = templ.AddComponent<Recorder>();
    EXPECT_FALSE(loose.StartRoutine(f.Every(0.1f)).IsValid());
}
