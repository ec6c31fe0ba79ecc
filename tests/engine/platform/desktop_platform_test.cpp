// DesktopPlatform runs: offscreen screenshots at a game time, the exit codes for a
// missing display and a screenshot time never reached, a short windowed run, and the
// frame callbacks handed the window's pointer and screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/log/log.h"
#include "engine/platform/desktop_platform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/device_required.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

bool HasDisplay() {
    // An unset DISPLAY and an empty one both count as no display.
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// A camera over a red background that turns green from game time 0.5 s on.
class TurnsGreen final : public Component {
    FACESLING_COMPONENT(TurnsGreen)
  protected:
    // The colour is set again on later frames too, but to the same value, so the picture changes
    // only once. The drawn-frame counts below depend on that.
    void EveryFrame() override {
        if (GetScene()->Clock().time >= 0.5f)
            GetComponent<Camera>()->backgroundColor = Color::Green();
    }
};

// Both components sit on one object because TurnsGreen looks up the Camera through its own
// GetComponent.
void BuildScene(Scene& scene) {
    auto& cam = scene.CreateObject("Camera");
    cam.AddComponent<Camera>().backgroundColor = Color::Red();
    cam.AddComponent<TurnsGreen>();
}

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

// Frames that only step the scene, as an engine-only caller would.
FrameCallbacks Stepping(Scene& scene) {
    FrameCallbacks c;
    // The scene is captured by reference, so it has to outlive the callbacks and the run that uses
    // them.
    c.frame = [&scene](float dt) { scene.Step(dt); };
    return c;
}

// Run is reached only after Open succeeds; otherwise the caller gets Open's own exit code and no
// frame runs.
ExitCode OpenAndRun(DesktopPlatform& platform, Scene& scene, FrameCallbacks callbacks) {
    ExitCode opened = platform.Open();
    if (opened != ExitCode::Ok) return opened;
    return platform.Run(scene, std::move(callbacks));
}

TEST(DesktopPlatform, HeadlessScreenshotShowsTheFrameAtThatGameTime) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    struct Case {
        float at;
        bool isGreen;
    };
    // The two times lie on either side of the change at 0.5 s, so a screenshot taken at the wrong
    // moment shows the wrong colour in one of them.
    for (Case c : {Case{0.25f, false}, Case{0.75f, true}}) {
        Scene scene;
        BuildScene(scene);
        DesktopDesc desc;
        desc.isOffscreen = true;
        desc.width = 90;
        desc.height = 160;
        desc.maxFrames = 60;
        desc.screenshotFile = TempFile("shot.png");
        desc.screenshotAt = c.at;
        // Both cases write the same file name. Without this, a picture left by the first case or
        // by an earlier run could be read as the new one.
        std::filesystem::remove(desc.screenshotFile);
        DesktopPlatform platform(desc);
        ASSERT_EQ(OpenAndRun(platform, scene, Stepping(scene)), ExitCode::Ok);
        EXPECT_EQ(platform.FramesRun(), 60);  // went on after the screenshot
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives RGBA whatever the file holds, so pixels[0] and pixels[1] are
        // the red and green of the top left pixel.
        unsigned char* pixels = stbi_load(desc.screenshotFile.string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 90);
        EXPECT_EQ(h, 160);
        EXPECT_EQ(pixels[1] > 200, c.isGreen) << "at " << c.at;
        EXPECT_EQ(pixels[0] > 200, !c.isGreen) << "at " << c.at;
        stbi_image_free(pixels);
    }
}

TEST(DesktopPlatform, ScreenshotTimeNeverReachedFails) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    Scene scene;
    BuildScene(scene);
    DesktopDesc desc;
    desc.isOffscreen = true;
    desc.width = 32;
    desc.height = 32;
    // Three frames end the run long before the 10 s asked for, so the screenshot never falls due
    // and the run must report that as a failure.
    desc.maxFrames = 3;
    desc.screenshotFile = TempFile("never.png");
    desc.screenshotAt = 10.0f;
    // The capture is made before the platform, so it is already listening when the run logs its
    // error.
    LogCapture log;
    DesktopPlatform platform(desc);
    EXPECT_EQ(OpenAndRun(platform, scene, Stepping(scene)), ExitCode::ScreenshotFailed);
    EXPECT_EQ(log.Count(LogLevel::Error, "ended before game time"), 1);
}

TEST(DesktopPlatform, WindowedRunStepsTheSceneAndDraws) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    Scene scene;
    BuildScene(scene);
    DesktopDesc desc;
    desc.maxFrames = 5;
    // Five steps of 0.2 s should bring the clock to 1.0 s; the comparison below leaves room for
    // float rounding in the sum.
    desc.fixedStep = 0.2f;
    DesktopPlatform platform(desc);
    std::vector<FrameInput> inputs;
    FrameCallbacks callbacks = Stepping(scene);
    callbacks.input = [&](const FrameInput& in) { inputs.push_back(in); };
    EXPECT_EQ(OpenAndRun(platform, scene, callbacks), ExitCode::Ok);
    EXPECT_EQ(scene.Clock().frameCount, 5);
    EXPECT_NEAR(scene.Clock().time, 1.0f, 1e-4f);
    // An assertion rather than an expectation, because the lines below index the first entry.
    ASSERT_EQ(inputs.size(), 5u);
    EXPECT_GT(inputs[0].screen.width, 0);
    EXPECT_GT(inputs[0].screen.height, 0);
    EXPECT_NE(inputs[0].pointer, nullptr) << "a window hands over its mouse";
}

TEST(DesktopPlatform, DrawsOnlyFramesWithSomethingNew) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    struct Case {
        // Frames run and frames drawn differ: 20 frames reach only 0.33 s, so just the first is
        // drawn, while 45 frames reach 0.75 s and add one more for the change, leaving 43 skipped.
        const char* name;
        bool isWindow;
        int frames, drawn;
    };
    // The background turns green once, half a second (30 frames) in.
    for (Case c : {Case{"window, before the change", true, 20, 1},
                   Case{"window, across the change", true, 45, 2},
                   Case{"offscreen, across the change", false, 45, 2}}) {
        Scene scene;
        BuildScene(scene);
        DesktopDesc desc;
        desc.isOffscreen = !c.isWindow;
        desc.width = desc.height = 32;
        desc.maxFrames = c.frames;
        desc.fixedStep = 1.0f / 60.0f;
        desc.paceFps = 1000.0;  // a test need not wait for the display
        DesktopPlatform platform(desc);
        EXPECT_EQ(OpenAndRun(platform, scene, Stepping(scene)), ExitCode::Ok) << c.name;
        EXPECT_EQ(platform.FramesDrawn(), c.drawn) << c.name;
        // A frame is counted either as drawn or as skipped, so the two counts add up to the frames
        // run.
        EXPECT_EQ(platform.FramesSkipped(), c.frames - c.drawn) << c.name;
    }
}

TEST(DesktopPlatform, TheGamesInputStepPlaysAndDoneStopsTheRun) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    Scene scene;
    BuildScene(scene);
    ScriptedTouchSource script;
    script.Tap({10, 20});
    // The script feeds the scene's touches from the input hook, which the scene runs as part of
    // its own step; the platform's input callback plays no part in it.
    scene.SetInputHook([&](Scene& s) { script.NextFrame(s.Touches()); });
    DesktopDesc desc;
    desc.isOffscreen = true;
    desc.width = desc.height = 32;
    std::vector<TouchPhase> phases;
    std::vector<ScreenSize> screens;
    FrameCallbacks callbacks = Stepping(scene);
    callbacks.input = [&](const FrameInput& in) { screens.push_back(in.screen); };
    // Runs after the scene has stepped, so it sees the touches that the hook supplied for this
    // same frame.
    callbacks.afterFrame = [&] {
        for (const Touch& t : scene.Touches().Touches()) phases.push_back(t.phase);
    };
    // No maxFrames is set here, so this is the condition meant to end the run. It is asked after a
    // frame has finished, which is why exactly four frames are counted.
    callbacks.done = [&] { return scene.Clock().frameCount >= 4; };
    DesktopPlatform platform(desc);
    EXPECT_EQ(OpenAndRun(platform, scene, callbacks), ExitCode::Ok);
    EXPECT_EQ(platform.FramesRun(), 4);
    // Four frames yield just two entries, so the tap is over after its Ended phase and the
    // remaining frames hold no touches.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens[0].width, 32) << "offscreen frames are the description's size";
    EXPECT_EQ(screens[0].height, 32);
}

TEST(DesktopPlatform, OpensASoundDeviceOnlyWhenAsked) {
    if (!HasDisplay()) FACESLING_SKIP_WITHOUT_DEVICE("needs a display (run through ctest)");
    for (bool withSound : {false, true}) {
        GameClock clock;
        DesktopDesc desc;
        desc.isOffscreen = true;
        desc.width = desc.height = 16;
        desc.withSound = withSound;
        DesktopPlatform platform(desc);
        ASSERT_EQ(platform.Open(), ExitCode::Ok);
        // Ownership moves to the caller. The second call below must therefore return null even
        // when sound was asked for.
        std::unique_ptr<AudioBackend> sound = platform.TakeSound(&clock);
        EXPECT_EQ(sound != nullptr, withSound) << "withSound " << withSound;
        if (sound) {
            EXPECT_TRUE(sound->HasDevice()) << "the test's OpenAL null driver opens";
        }
        EXPECT_EQ(platform.TakeSound(&clock), nullptr) << "handed over once";
    }
}

TEST(DesktopPlatform, NoDisplayGivesAClearMessageAndItsExitCode) {
    // The value is copied before unsetenv, since the pointer from getenv may not survive a change
    // to the environment.
    std::string saved = HasDisplay() ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LogCapture log;
    DesktopPlatform platform;
    ExitCode code = platform.Open();
    // DISPLAY is put back before the expectations, so later tests in this process find it whether
    // or not these pass. If it was unset or empty, it stays unset.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(code, ExitCode::NoDisplay);
    EXPECT_EQ(log.Count(LogLevel::Error, "No display"), 1);
}

}  // namespace
}  // namespace engine
