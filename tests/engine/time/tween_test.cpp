/*
 * Checks the easing curves and the tween manager by stepping a headless scene in frames of 0.125 s
 * and comparing values after a counted number of frames. Each tween test builds its own
 * TweenFixture, starts tweens through the scene's manager, runs frames, then reads what the
 * callbacks or the transforms hold. Expected numbers come from the elapsed time over the duration,
 * passed through the curve. The order of starting, changing, cancelling and running frames
 * matters, because several tests check what happens between two steps.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/time/ease.h"

using namespace engine;

namespace {

// Members are initialised in declaration order, so scene must stay above the driver and the
// references taken from it. The callbacks made in Value hold this, so a fixture has to stay where
// it is while its tweens run.
struct TweenFixture {
    Scene scene;
    FrameDriver frames{scene, 0.125f};  // exact in binary, so times add up exactly
    SceneObject& object = scene.CreateObject("object");
    SceneObject& other = scene.CreateObject("other");
    TweenManager& tweens = scene.Tweens();
    // Lies outside the ranges the tests tween over, so a tween that has written nothing yet can be
    // told from one that wrote 0.
    float value = -1.0f;
    int completions = 0;

    // A null target means object. The returned handle lets a test chain a curve, delay or repeat
    // before the first frame runs.
    TweenHandle Value(float from, float to, float duration, SceneObject* target = nullptr) {
        return tweens
            .Float(target ? *target : object, from, to, duration, [this](float v) { value = v; })
            .Then([this] { ++completions; });
    }
};

}  // namespace

TEST(Ease, CurvesHitTheirKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In-out curves squeeze the in curve into the first half: InOutQuad at 0.25 is half of InQuad
    // at 0.5, 0.125. In and out mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375.
    // InBack dips below zero on its way up.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    // Walks the enum by number from 0 to OutBack, so a curve declared after OutBack would not be
    // reached. A t beyond 1 must give the end value, not run past it.
    for (int e = 0; e <= static_cast<int>(Ease::OutBack); ++e) {
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f) << e;
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.5f), 1.0f) << e;
    }
}

TEST(Tween, DefaultCurveIsOutQuadAndTheEndValueIsExact) {
    TweenFixture f;
    f.Value(0, 10, 1);
    f.frames.RunFrames(4);
    // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, times 10; a linear tween would be at 5.
    EXPECT_FLOAT_EQ(f.value, 7.5f);
    f.frames.RunFrames(3);
    // Seven frames are 0.875 s, one frame short of the end.
    EXPECT_EQ(f.completions, 0);
    f.frames.RunFrames(1);
    EXPECT_FLOAT_EQ(f.value, 10.0f);
    EXPECT_EQ(f.completions, 1);
    // Extra frames after the end show that completion fires once and that the finished tween has
    // left the manager.
    f.frames.RunFrames(4);
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(Tween, DelayHoldsTheStartAndCarriesTheRestOfTheFrame) {
    TweenFixture f;
    f.Value(0, 1, 1).Curve(Ease::Linear).Delay(0.3f);
    f.frames.RunFrames(2);  // 0.25 s: still waiting
    // Still the fixture's -1: during the delay the setter is not called at all, not even with the
    // start value.
    EXPECT_FLOAT_EQ(f.value, -1.0f);
    f.frames.RunFrames(1);  // 0.375 s: 0.075 s into the tween
    EXPECT_NEAR(f.value, 0.075f, 1e-5f);
    f.frames.RunSeconds(1.0f);
    EXPECT_EQ(f.completions, 1);
}

TEST(Tween, LoopsRestartYoyoAndEndless) {
    struct Sample {
        int frames;
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        RepeatMode type;
        std::vector<Sample> samples;  // cumulative frames of 0.125 s
        int completionsAtEnd;
    };
    // Frame 10 is 1.25 s, a quarter into the second pass: Restart gives 0.25, BackAndForth gives
    // 0.75. Frame 400 is 50 s, 25 full round trips, so the endless tween is back at 0.
    const Case cases[] = {
        {"restart x2", 2, RepeatMode::Restart, {{2, 0.25f}, {10, 0.25f}, {16, 1.0f}}, 1},
        {"yoyo x2",
         2,
         RepeatMode::BackAndForth,
         {{2, 0.25f}, {8, 1.0f}, {10, 0.75f}, {16, 0.0f}},
         1},
        {"yoyo endless",
         -1,
         RepeatMode::BackAndForth,
         {{4, 0.5f}, {12, 0.5f}, {16, 0.0f}, {20, 0.5f}, {400, 0.0f}},
         0},
    };
    for (const Case& c : cases) {
        TweenFixture f;
        TweenHandle h = f.Value(0, 1, 1).Curve(Ease::Linear).Repeat(c.loops, c.type);
        int done = 0;
        for (const Sample& s : c.samples) {
            // Sample frames count from the start, so only the difference is run; samples must be
            // listed in rising order.
            f.frames.RunFrames(s.frames - done);
            done = s.frames;
            EXPECT_NEAR(f.value, s.value, 1e-4f) << c.name << " at frame " << s.frames;
        }
        // One more second shows that completion is counted once for the whole tween, not once per
        // pass, and that a negative loop count keeps the tween active.
        f.frames.RunFrames(8);
        EXPECT_EQ(f.completions, c.completionsAtEnd) << c.name;
        EXPECT_EQ(h.IsActive(), c.loops < 0) << c.name;
    }
}

TEST(Tween, KillByTargetStopsAllItsTweensSilently) {
    TweenFixture f;
    f.Value(0, 1, 1);
    f.tweens.Scale(f.object, {2, 2, 2}, 1).Then([&] { ++f.completions; });
    // With no wait in front, this callback runs in the first frame, before the cancel, and
    // accounts for the single completion expected below.
    f.tweens.Sequence(f.object).Call([&] { ++f.completions; });
    float otherValue = 0;
    f.tweens.Float(f.other, 0, 1, 0.5f, [&](float v) { otherValue = v; });
    f.frames.RunFrames(1);
    f.tweens.CancelAllOf(f.object);
    EXPECT_EQ(f.tweens.ActiveCount(), 1u);
    Vec3 scale = f.object.GetTransform().LocalScale();
    float valueAtKill = f.value;
    f.frames.RunSeconds(1.0f);
    EXPECT_EQ(f.completions, 1) << "only the sequence's callback, which ran before the kill";
    EXPECT_EQ(f.object.GetTransform().LocalScale(), scale);
    EXPECT_FLOAT_EQ(f.value, valueAtKill);
    EXPECT_FLOAT_EQ(otherValue, 1.0f);
}

TEST(Tween, ADestroyedTargetKillsItsTweensWithoutCallbacks) {
    TweenFixture f;
    f.Value(0, 1, 0.5f);
    TweenHandle seq =
        f.tweens.Sequence(f.object).Wait(0.25f).Call([&] { ++f.completions; }).Handle();
    f.frames.RunFrames(1);
    // At 0.125 s neither the 0.5 s tween nor the 0.25 s wait is over, so a completion counted
    // later could only come from a tween that outlived its target.
    f.scene.Destroy(f.object);
    // The handle reports inactive straight after Destroy, with no frame in between.
    EXPECT_FALSE(seq.IsActive());
    f.frames.RunSeconds(1.0f);
    EXPECT_EQ(f.completions, 0);
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(Tween, ATweenCreatedInACallbackStartsNextFrameAndRuns) {
    TweenFixture f;
    float second = 0;
    int secondDone = 0;
    f.Value(0, 1, 0.25f).Then([&] {
        f.tweens.Float(f.object, 0, 4, 0.25f, [&](float v) { second = v; })
            .Curve(Ease::Linear)
            .Then([&] {
                ++secondDone;
                f.tweens.CancelAllOf(f.object);  // killing from a callback is safe too
            });
    });
    f.frames.RunFrames(2);
    // The first tween ends on frame 2 and its callback adds this one, which gets no time from that
    // frame. On frame 3 it is 0.125 / 0.25 of the way to 4, which is 2.
    EXPECT_FLOAT_EQ(second, 0.0f);
    EXPECT_EQ(f.tweens.ActiveCount(), 1u);
    f.frames.RunFrames(1);
    EXPECT_FLOAT_EQ(second, 2.0f);
    f.frames.RunFrames(3);
    EXPECT_FLOAT_EQ(second, 4.0f);
    EXPECT_EQ(secondDone, 1);
}

TEST(Tween, TransformTweensReadTheirStartWhenTheyFirstRun) {
    TweenFixture f;
    Transform& t = f.object.GetTransform();
    SceneObject& child = f.scene.CreateObject("child", &f.object);
    t.SetPosition({1, 0, 0});
    f.tweens.Move(f.object, {3, 0, 0}, 0.5f).Curve(Ease::Linear);
    f.tweens.MoveLocalY(child, 2, 0.5f).Curve(Ease::Linear);
    f.tweens.RotateAround(f.other, Vec3::Up(), 90, 0.5f).Curve(Ease::Linear);
    t.SetPosition({2, 0, 0});  // before the first step: the tween starts from here
    f.frames.RunFrames(2);
    // Halfway from 2 to 3. A start read when the tween was created would give 2 here.
    EXPECT_EQ(t.Position(), Vec3(2.5f, 0, 0));
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(f.other.GetTransform().Forward(), Quat::AngleAxis(45, Vec3::Up()) * Vec3::Forward());
    f.frames.RunFrames(2);
    EXPECT_EQ(t.Position(), Vec3(3, 0, 0));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(3, 2, 0));
    EXPECT_EQ(f.other.GetTransform().Forward(), Vec3::Right());
}

TEST(Tween, FollowsScaledGameTime) {
    TweenFixture f;
    f.scene.Clock().timeScale = 0.5f;
    f.Value(0, 1, 0.5f).Curve(Ease::Linear);
    // Two frames of 0.125 s at half speed are 0.125 s of game time, a quarter of the 0.5 s
    // duration.
    f.frames.RunFrames(2);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    f.scene.Clock().timeScale = 0.0f;
    f.frames.RunFrames(4);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
}

TEST(Tween, HandlesOfDeadTweensAreHarmless) {
    TweenFixture f;
    TweenHandle h = f.Value(0, 1, 0.125f);
    f.frames.RunFrames(2);
    EXPECT_FALSE(h.IsActive());
    // The tween has ended, so none of these settings may bring it back; the completion count is
    // still 1 at the end.
    h.Curve(Ease::Linear).Delay(1).Repeat(3).Then({});
    h.Cancel();
    TweenHandle empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Cancel();
    EXPECT_EQ(f.completions, 1);
}
