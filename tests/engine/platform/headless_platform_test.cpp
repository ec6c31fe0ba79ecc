// The headless port and the frame body every port shares: the callbacks' order within
// a frame, what the port hands the game, the two ways a run ends, and which frames a
// drawing port draws.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/frame_loop.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Every callback writes what it saw to one trace.
struct Trace {
    // Callback names in the order they ran, which shows the order within a frame and across
    // frames.
    std::vector<std::string> calls;
    std::vector<FrameInput> inputs;
    std::vector<float> steps;
    int doneAfter = -1;  // frames after which done() says yes; -1: never

    // The callbacks hold a pointer to this trace, so it must stay in place and outlive the loop or
    // platform that runs them.
    FrameCallbacks Callbacks() {
        FrameCallbacks c;
        c.input = [this](const FrameInput& in) {
            calls.push_back("input");
            inputs.push_back(in);
        };
        c.frame = [this](float seconds) {
            calls.push_back("frame");
            steps.push_back(seconds);
        };
        c.afterFrame = [this] { calls.push_back("after"); };
        // Counts finished frame callbacks. With doneAfter = 2 it says no after the first frame and
        // yes after the second; a negative doneAfter is checked first and never says yes.
        c.done = [this] { return doneAfter >= 0 && static_cast<int>(steps.size()) >= doneAfter; };
        return c;
    }
};

TEST(FrameLoop, EachFrameIsInputThenFrameThenAfterFrame) {
    Trace trace;
    FrameLoop loop(trace.Callbacks());
    // The inner braces are the screen size and the null is the pointer. A true result means the
    // run should go on.
    EXPECT_TRUE(loop.RunFrame({{10, 20}, nullptr}, 0.5f));
    EXPECT_TRUE(loop.RunFrame({{10, 20}, nullptr}, 0.25f));
    EXPECT_EQ(trace.calls,
              (std::vector<std::string>{"input", "frame", "after", "input", "frame", "after"}));
    EXPECT_EQ(trace.steps, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(loop.FramesRun(), 2);
}

TEST(FrameLoop, RunFrameSaysFalseOnceTheGameIsDone) {
    Trace trace;
    trace.doneAfter = 2;
    FrameLoop loop(trace.Callbacks());
    EXPECT_TRUE(loop.RunFrame({}, 0.1f));
    // The second frame is still run in full; false only tells the caller not to start another.
    EXPECT_FALSE(loop.RunFrame({}, 0.1f));
}

TEST(FrameLoop, OnlyTheFrameCallbackIsNeeded) {
    int frames = 0;
    // input, afterFrame and done stay empty. Calling an empty std::function throws, so the loop
    // has to check for them first.
    FrameCallbacks c;
    c.frame = [&](float) { ++frames; };
    FrameLoop loop(c);
    EXPECT_TRUE(loop.RunFrame({}, 0.1f));
    EXPECT_EQ(frames, 1);
}

TEST(FrameLoop, DrawsAFrameOnlyWhenItsPictureWouldChange) {
    enum class Then { Nothing, Recolour, Resize, Force, ForgetPicture, TickClock };
    struct Step {
        const char* what;
        Then then;
        bool isDrawn;
    };
    // The rows run in order against one scene and one loop, so a row's expected result depends on
    // those before it. Moving or inserting a row can change the ones that follow.
    const Step steps[] = {
        {"the first frame", Then::Nothing, true},
        {"the same picture", Then::Nothing, false},
        {"only the clock ran", Then::TickClock, false},
        {"the background turned green", Then::Recolour, true},
        {"green again", Then::Nothing, false},
        {"a new framebuffer size", Then::Resize, true},
        {"the same size again", Then::Nothing, false},
        {"a screenshot is due", Then::Force, true},
        {"the window lost its picture", Then::ForgetPicture, true},
        {"nothing after the redraw", Then::Nothing, false},
    };
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.backgroundColor = Color::Red();
    // No callbacks are needed, because only the drawing decision is asked for and RunFrame is not
    // called.
    FrameLoop loop(FrameCallbacks{});
    int width = 32;
    long long drawn = 0;
    for (const Step& s : steps) {
        // Reset for every row, so a forced draw lasts for one frame only.
        bool isForced = false;
        switch (s.then) {
            case Then::Recolour:
                camera.backgroundColor = Color::Green();
                break;
            case Then::Resize:
                width = 48;
                break;
            case Then::Force:
                isForced = true;
                break;
            case Then::ForgetPicture:
                loop.ForgetPicture();
                break;
            case Then::TickClock:
                // Moves game time on without touching anything visible, which must not count as a
                // new picture.
                scene.Step(0.5f);
                break;
            case Then::Nothing:
                break;
        }
        // The call also does the counting and remembers what was drawn, so it belongs exactly once
        // in a frame.
        EXPECT_EQ(loop.ShouldDraw(scene, width, 64, isForced), s.isDrawn) << s.what;
        if (s.isDrawn) ++drawn;
    }
    EXPECT_EQ(loop.FramesDrawn(), drawn);
    // Five of the ten rows are drawn, which leaves five skipped. The cast keeps the subtraction
    // signed.
    EXPECT_EQ(loop.FramesSkipped(), static_cast<long long>(std::size(steps)) - drawn);
}

TEST(HeadlessPlatform, RunsUntilMaxFramesOrDoneAtItsFixedStep) {
    struct Case {
        const char* name;
        long long maxFrames;
        int doneAfter;
        float fixedStep;
        size_t framesRun;
        float step;
    };
    // A fixedStep of 0 stands for the default of a sixtieth of a second. With both limits set, the
    // smaller one ends the run: 100 and 3 give 3 frames, 2 and 3 give 2. In the row without frames
    // the step is never compared.
    const Case cases[] = {
        {"frame limit", 7, -1, 0.0f, 7, 1.0f / 60.0f},
        {"done first", 100, 3, 0.0f, 3, 1.0f / 60.0f},
        {"limit first", 2, 3, 0.0f, 2, 1.0f / 60.0f},
        {"no frames", 0, -1, 0.0f, 0, 0.0f},
        {"own step", 4, -1, 0.5f, 4, 0.5f},
    };
    for (const Case& c : cases) {
        Trace trace;
        trace.doneAfter = c.doneAfter;
        PlatformDesc desc;
        desc.width = 30;
        desc.height = 40;
        desc.maxFrames = c.maxFrames;
        desc.fixedStep = c.fixedStep;
        HeadlessPlatform platform(desc);
        Scene scene;
        ASSERT_EQ(platform.Open(), ExitCode::Ok) << c.name;
        EXPECT_EQ(platform.Run(scene, trace.Callbacks()), ExitCode::Ok) << c.name;
        EXPECT_EQ(trace.steps.size(), c.framesRun) << c.name;
        // The platform's own count must agree with the number of times the game's frame callback
        // really ran.
        EXPECT_EQ(platform.FramesRun(), static_cast<long long>(c.framesRun)) << c.name;
        for (float s : trace.steps) EXPECT_FLOAT_EQ(s, c.step) << c.name;
        for (const FrameInput& in : trace.inputs) {
            EXPECT_EQ(in.screen.width, 30) << c.name;
            EXPECT_EQ(in.screen.height, 40) << c.name;
            EXPECT_EQ(in.pointer, nullptr) << c.name << ": no pointer without a window";
        }
    }
}

TEST(HeadlessPlatform, NeverOpensASoundDevice) {
    PlatformDesc desc;
    // Sound is asked for on purpose: Open still succeeds, and the null below is this port's normal
    // answer, which callers must be ready for.
    desc.withSound = true;
    HeadlessPlatform platform(desc);
    ASSERT_EQ(platform.Open(), ExitCode::Ok);
    GameClock clock;
    EXPECT_EQ(platform.TakeSound(&clock), nullptr);
}

}  // namespace
}  // namespace engine
