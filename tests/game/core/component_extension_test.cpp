/*
 * Checks that a delayed call runs once on the scene's game time and only while the component that
 * owns it stays alive, active and enabled. Each test schedules a counting callback on an owner
 * component, steps the scene by frames or seconds, and reads how often it ran. The returned
 * routine handle is what lets a test stop a call or see that it has ended.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/core/component_extension.h"

using engine::FrameDriver;
using engine::Scene;

namespace {

class Owner : public engine::Component {
    FACESLING_COMPONENT(Owner)
};

class CallMethodWithDelayTest : public ::testing::Test {
  protected:
    // The order of these members matters: the driver refers to the scene, and the object and owner
    // are references to things the scene owns.
    Scene scene;
    FrameDriver frames{scene};
    engine::SceneObject& object = scene.CreateObject("owner");
    Owner& owner = object.AddComponent<Owner>();
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };
};

}  // namespace

// The checks fall at about 0.45 s, 0.55 s and 1.55 s, on both sides of the 0.5 s delay and then
// long enough for a repeat to show.
TEST_F(CallMethodWithDelayTest, CallsOnceAfterTheDelayOfGameTime) {
    game::CallMethodWithDelay(owner, count, 0.5f);
    frames.RunSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    frames.RunSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    frames.RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CallMethodWithDelayTest, FollowsScaledTime) {
    scene.Clock().timeScale = 0.5f;
    game::CallMethodWithDelay(owner, count, 0.5f);
    frames.RunFrames(50);  // 0.83 s of real time is 0.42 s of game time
    EXPECT_EQ(calls, 0);
    // Now 70 frames have run, about 1.17 s of real time and 0.58 s of game time, which is past the
    // delay.
    frames.RunFrames(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(CallMethodWithDelayTest, StoppedOrOwnerlessCallsNeverRun) {
    struct Case {
        const char* name;
        std::function<void(engine::RoutineHandle)> interrupt;
    };
    const Case cases[] = {
        {"handle stopped", [this](engine::RoutineHandle h) { owner.StopRoutine(h); }},
        {"owner deactivated", [this](engine::RoutineHandle) { object.SetActive(false); }},
        {"owner disabled", [this](engine::RoutineHandle) { owner.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one owner and one counter, so each starts from an active, enabled owner
        // and a count of 0.
        object.SetActive(true);
        owner.SetEnabled(true);
        calls = 0;
        engine::RoutineHandle h = game::CallMethodWithDelay(owner, count, 0.2f);
        ASSERT_TRUE(h.IsValid());
        // The interruption comes halfway through the 0.2 s delay, while the call is still pending.
        frames.RunSeconds(0.1f);
        c.interrupt(h);
        object.SetActive(true);  // coming back does not revive the call
        owner.SetEnabled(true);
        frames.RunSeconds(0.5f);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(CallMethodWithDelayTest, DestroyedOwnerNeverCallsBack) {
    game::CallMethodWithDelay(owner, count, 0.2f);
    scene.Destroy(object);
    frames.RunSeconds(0.5f);
    EXPECT_EQ(calls, 0);
}

// Each request starts its own routine, so an equal callback and delay neither replace nor merge
// with the first.
TEST_F(CallMethodWithDelayTest, TwoCallsWithTheSameCallbackBothRun) {
    game::CallMethodWithDelay(owner, count, 0.1f);
    game::CallMethodWithDelay(owner, count, 0.1f);
    frames.RunSeconds(0.2f);
    EXPECT_EQ(calls, 2);
}

TEST_F(CallMethodWithDelayTest, MissingCallbackEndsQuietly) {
    engine::RoutineHandle h = game::CallMethodWithDelay(owner, nullptr, 0.1f);
    frames.RunSeconds(0.2f);
    // The routine must also have finished, not just stayed silent, so an empty callback leaves
    // nothing running.
    EXPECT_FALSE(scene.Routines().IsRunning(h));
}
