#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct SequenceFixture {
    Scene scene;
    FrameDriver frames{scene, 0.125f};  // exact in binary, so times add up exactly
    SceneObject& object = scene.CreateObject("object");
    SceneObject& helper = scene.CreateObject("helper");
    TweenManager& tweens = scene.Tweens();
    std::vector<std::string> events;
    float a = 0, b = 0, c = 0;

    TweenHandle Linear(float& into, float to, float duration, const char* name,
                       SceneObject* target = nullptr) {
        return tweens
            .Float(target ? *target : object, 0, to, duration, [&into](float v) { into = v; })
            .Curve(Ease::Linear)
            .Then([this, name] { events.push_back(std::string(name) + " done"); });
    }
    std::function<void()> Mark(const char* name) {
        return [this, name] { events.push_back(name); };
    }
};

}  // namespace

// Timeline: a [0, 1) joined by b [0, 0.5), a wait to 1.5, a callback, then c [1.5, 2.5).
TEST(Sequence, AppendJoinIntervalAndCallbackKeepTheirTimes) {
    SequenceFixture f;
    TweenHandle seq = f.tweens.Sequence(f.object)
                          .Append(f.Linear(f.a, 1, 1, "a"))
                          .WithPrevious(f.Linear(f.b, 1, 0.5f, "b"))
                          .Wait(0.5f)
                          .Call(f.Mark("call"))
                          .Append(f.Linear(f.c, 1, 1, "c"))
                          .Handle()
                          .Then(f.Mark("sequence done"));
    struct Sample {
        int frame;
        float a, b, c;
        std::vector<std::string> events;
    };
    const Sample samples[] = {
        {2, 0.25f, 0.5f, 0, {}},
        {4, 0.5f, 1, 0, {"b done"}},
        {8, 1, 1, 0, {"b done", "a done"}},
        {11, 1, 1, 0, {"b done", "a done"}},
        {12, 1, 1, 0, {"b done", "a done", "call"}},
        {16, 1, 1, 0.5f, {"b done", "a done", "call"}},
        {20, 1, 1, 1, {"b done", "a done", "call", "c done", "sequence done"}},
        {28, 1, 1, 1, {"b done", "a done", "call", "c done", "sequence done"}},
    };
    int at = 0;
    for (const Sample& s : samples) {
        f.frames.RunFrames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(f.a, s.a, 1e-5f) << "frame " << s.frame;
        EXPECT_NEAR(f.b, s.b, 1e-5f) << "frame " << s.frame;
        EXPECT_NEAR(f.c, s.c, 1e-5f) << "frame " << s.frame;
        EXPECT_EQ(f.events, s.events) << "frame " << s.frame;
    }
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(Sequence, EveryLoopReplaysItsTweensAndCallbacks) {
    struct Case {
        int loops;
        int frames;  // of 0.125 s; one loop is 0.5 s = 4 frames
        int calls;
        int doneCount;
        bool completes;
    };
    for (Case tc :
         {Case{3, 12, 3, 3, true}, Case{3, 40, 3, 3, true}, Case{-1, 40, 11, 10, false}}) {
        SequenceFixture f;
        int calls = 0, sequenceDone = 0;
        f.tweens.Sequence(f.object)
            .Call([&] { ++calls; })
            .Append(f.Linear(f.a, 1, 0.5f, "a"))
            .Handle()
            .Repeat(tc.loops)
            .Then([&] { ++sequenceDone; });
        f.frames.RunFrames(2);
        EXPECT_NEAR(f.a, 0.5f, 1e-5f);
        f.frames.RunFrames(4);  // half way through the second loop
        EXPECT_NEAR(f.a, 0.5f, 1e-5f) << "the tween restarts with each loop";
        f.frames.RunFrames(tc.frames - 6);
        EXPECT_EQ(calls, tc.calls) << tc.loops;
        EXPECT_EQ(static_cast<int>(f.events.size()), tc.doneCount) << tc.loops;
        EXPECT_EQ(sequenceDone, tc.completes ? 1 : 0) << tc.loops;
    }
}

TEST(Sequence, ALongFrameFinishesTheLoopsItJumpsOver) {
    SequenceFixture f;
    int calls = 0;
    f.tweens.Sequence(f.object)
        .Append(f.Linear(f.a, 1, 0.1f, "a"))
        .Call([&] { ++calls; })
        .Handle()
        .Repeat(-1);
    f.scene.Step(0.25f);  // 2.5 loops of 0.1 s
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f.events.size(), 2u);
    EXPECT_NEAR(f.a, 0.5f, 1e-4f);
}

TEST(Sequence, YoyoLoopsPlayTheTweensBackwards) {
    SequenceFixture f;
    f.tweens.Sequence(f.object)
        .Append(f.Linear(f.a, 1, 0.5f, "a"))
        .Append(f.Linear(f.b, 1, 0.5f, "b"))
        .Handle()
        .Repeat(-1, RepeatMode::BackAndForth);
    f.frames.RunFrames(8);
    EXPECT_NEAR(f.a, 1, 1e-5f);
    EXPECT_NEAR(f.b, 1, 1e-5f);
    f.frames.RunFrames(2);  // a quarter of the way back
    EXPECT_NEAR(f.a, 1, 1e-5f);
    EXPECT_NEAR(f.b, 0.5f, 1e-5f);
    f.frames.RunFrames(4);
    EXPECT_NEAR(f.a, 0.5f, 1e-5f);
    EXPECT_NEAR(f.b, 0, 1e-5f);
    f.frames.RunFrames(4);  // forward again
    EXPECT_NEAR(f.a, 0.5f, 1e-5f);
}

TEST(Sequence, ANestedTweenWhoseTargetDiesNeitherMovesNorCallsBack) {
    SequenceFixture f;
    f.tweens.Sequence(f.object)
        .Append(f.Linear(f.a, 1, 0.5f, "a", &f.helper))
        .Append(f.Linear(f.b, 1, 0.5f, "b"))
        .Handle()
        .Then(f.Mark("sequence done"));
    f.frames.RunFrames(2);
    f.scene.Destroy(f.helper);
    float frozen = f.a;
    f.frames.RunFrames(10);
    EXPECT_FLOAT_EQ(f.a, frozen);
    EXPECT_FLOAT_EQ(f.b, 1.0f) << "the rest of the sequence goes on";
    EXPECT_EQ(f.events, (std::vector<std::string>{"b done", "sequence done"}));
}

TEST(Sequence, KillingTheSequenceFromItsOwnCallbackStopsItThere) {
    SequenceFixture f;
    TweenHandle seq;
    seq = f.tweens.Sequence(f.object)
              .Call([&] {
                  f.events.push_back("first");
                  seq.Cancel();
              })
              .Call(f.Mark("second"))
              .Handle();
    f.frames.RunFrames(3);
    EXPECT_EQ(f.events, (std::vector<std::string>{"first"}));
}

TEST(Sequence, InsertPlacesItemsAtAbsoluteTimes) {
    SequenceFixture f;
    f.tweens.Sequence(f.object)
        .Wait(1.0f)
        .At(0.25f, f.Linear(f.a, 1, 0.25f, "a"))
        .CallAt(0.5f, f.Mark("at half"));
    f.frames.RunFrames(3);
    EXPECT_NEAR(f.a, 0.5f, 1e-5f);
    EXPECT_TRUE(f.events.empty());
    f.frames.RunFrames(1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"a done", "at half"}));
}

TEST(Sequence, KillByTargetReachesTweensInsideAnotherObjectsSequence) {
    SequenceFixture f;
    f.tweens.Sequence(f.object)
        .Append(f.Linear(f.a, 1, 0.5f, "a", &f.helper))
        .WithPrevious(f.Linear(f.b, 1, 0.5f, "b"))
        .Handle()
        .Then(f.Mark("sequence done"));
    f.frames.RunFrames(2);  // the nested tweens have left the manager's own list
    f.tweens.CancelAllOf(f.helper);
    f.frames.RunFrames(4);
    EXPECT_NEAR(f.a, 0.5f, 1e-5f);
    EXPECT_EQ(f.events, (std::vector<std::string>{"b done", "sequence done"}));
}

TEST(Sequence, ANestedTweensDelayHoldsItBackAndLengthensTheSequence) {
    SequenceFixture f;
    f.a = -1;
    f.tweens.Sequence(f.object)
        .Append(f.Linear(f.a, 1, 0.5f, "a").Delay(0.25f))
        .Call(f.Mark("after a"));
    f.frames.RunFrames(1);
    EXPECT_FLOAT_EQ(f.a, -1.0f) << "not started during its delay";
    f.frames.RunFrames(3);
    EXPECT_NEAR(f.a, 0.5f, 1e-5f);
    f.frames.RunFrames(1);
    EXPECT_TRUE(f.events.empty());
    f.frames.RunFrames(1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"a done", "after a"}));
}
