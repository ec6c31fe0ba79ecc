// DesktopApp runs: headless screenshots at a game time, the exit codes for a missing
// display and a screenshot time never reached, and a short windowed run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/scripted_touch_source.h"
#include "engine/log/log.h"
#include "engine/platform/desktop_app.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {
namespace {

// An empty DISPLAY counts as no display. WAYLAND_DISPLAY is not looked at, so a session that sets
// only that one skips the tests that ask here.
bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// A camera over a red background that turns green from game time 0.5 s on.
class TurnsGreen final : public Component {
    FACESLING_COMPONENT(TurnsGreen)
  protected:
    void Update() override {
        // From 0.5 s on this assigns the same green every frame, so the picture changes once and
        // then stays as it is. The camera is looked up on this component's own object, which is
        // why BuildScene puts both on one object.
        if (GetScene()->Clock().time >= 0.5f)
            GetComponent<Camera>()->backgroundColor = Color::Green();
    }
};

void BuildScene(Scene& scene) {
    auto& cam = scene.CreateObject("Camera");
    cam.AddComponent<Camera>().backgroundColor = Color::Red();
    cam.AddComponent<TurnsGreen>();
}

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

TEST(DesktopApp, HeadlessScreenshotShowsTheFrameAtThatGameTime) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run through ctest)";
    struct Case {
        float at;
        bool isGreen;
    };
    // The two times lie on either side of the colour change at 0.5 s, so a picture taken at the
    // wrong moment shows the wrong colour in at least one case. Both must fall within the 60
    // frames, or the run would end with ScreenshotFailed.
    for (Case c : {Case{0.25f, false}, Case{0.75f, true}}) {
        Scene scene;
        BuildScene(scene);
        DesktopAppDesc desc;
        desc.isHeadless = true;
        desc.width = 90;
        desc.height = 160;
        desc.maxFrames = 60;
        desc.screenshotFile = TempFile("shot.png");
        desc.screenshotAt = c.at;
        // Both cases write to the same path, so a picture left by the earlier case or by an
        // earlier run could otherwise be read as this one's.
        std::filesystem::remove(desc.screenshotFile);
        DesktopApp app(desc);
        ASSERT_EQ(app.Run(scene), ExitCode::Ok);
        EXPECT_EQ(app.FramesRun(), 60);  // went on after the screenshot
        int w = 0, h = 0, n = 0;
        // The last argument asks for four channels whatever the file holds, so pixels[0] and
        // pixels[1] are the red and green of the top left pixel. One pixel is enough because the
        // scene draws nothing but the background.
        unsigned char* pixels = stbi_load(desc.screenshotFile.string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 90);
        EXPECT_EQ(h, 160);
        EXPECT_EQ(pixels[1] > 200, c.isGreen) << "at " << c.at;
        EXPECT_EQ(pixels[0] > 200, !c.isGreen) << "at " << c.at;
        stbi_image_free(pixels);
    }
}

TEST(DesktopApp, ScreenshotTimeNeverReachedFails) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run through ctest)";
    Scene scene;
    BuildScene(scene);
    DesktopAppDesc desc;
    desc.isHeadless = true;
    desc.width = 32;
    desc.height = 32;
    desc.maxFrames = 3;
    desc.screenshotFile = TempFile("never.png");
    desc.screenshotAt = 10.0f;
    // The capture has to exist before the run for the error logged during it to be counted.
    LogCapture log;
    DesktopApp app(desc);
    // The three frames end long before 10 s of game time, so the picture is never taken, and the
    // exit code says so instead of Ok.
    EXPECT_EQ(app.Run(scene), ExitCode::ScreenshotFailed);
    EXPECT_EQ(log.Count(LogLevel::Error, "ended before game time"), 1);
}

TEST(DesktopApp, WindowedRunStepsTheSceneAndDraws) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run through ctest)";
    Scene scene;
    BuildScene(scene);
    DesktopAppDesc desc;
    desc.maxFrames = 5;
    // Five frames of 0.2 s add up to the 1.0 s of game time checked below, however long the frames
    // really take.
    desc.fixedStep = 0.2f;
    DesktopApp app(desc);
    EXPECT_EQ(app.Run(scene), ExitCode::Ok);
    EXPECT_EQ(scene.Clock().frameCount, 5);
    EXPECT_NEAR(scene.Clock().time, 1.0f, 1e-4f);
    // This test sets no touch source, so a width above 0 means the run itself gave the scene its
    // screen size.
    EXPECT_GT(scene.Touches().Screen().width, 0);
}

TEST(DesktopApp, DrawsOnlyFramesWithSomethingNew) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run through ctest)";
    // The first frame has to be drawn, and after that a frame counts as new only when the
    // background changes. 20 frames of 1/60 s reach 0.33 s, before the change, so 1 is drawn and
    // 19 are skipped; 45 frames reach 0.75 s, so 2 are drawn and 43 skipped.
    struct Case {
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
        DesktopAppDesc desc;
        desc.isHeadless = !c.isWindow;
        desc.width = desc.height = 32;
        desc.maxFrames = c.frames;
        desc.fixedStep = 1.0f / 60.0f;
        desc.paceFps = 1000.0;  // a test need not wait for the display
        DesktopApp app(desc);
        EXPECT_EQ(app.Run(scene), ExitCode::Ok) << c.name;
        EXPECT_EQ(app.FramesDrawn(), c.drawn) << c.name;
        // A frame is either drawn or skipped, so the two counts add up to the frames run.
        EXPECT_EQ(app.FramesSkipped(), c.frames - c.drawn) << c.name;
    }
}

TEST(DesktopApp, ScriptedTouchesReplaceTheMouseAndAfterFrameCanStop) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run through ctest)";
    Scene scene;
    BuildScene(scene);
    ScriptedTouchSource script;
    script.Tap({10, 20});
    DesktopAppDesc desc;
    desc.isHeadless = true;
    desc.width = desc.height = 32;
    desc.touchSource = [&](Scene& s) { script.NextFrame(s.Touches()); };
    std::vector<TouchPhase> phases;
    // Returning false ends the run. No maxFrames is set here, so it is the fourth frame's false
    // that the FramesRun check relies on.
    desc.afterFrame = [&](Scene& s) {
        for (const Touch& t : s.Touches().Touches()) phases.push_back(t.phase);
        return s.Clock().frameCount < 4;
    };
    DesktopApp app(desc);
    EXPECT_EQ(app.Run(scene), ExitCode::Ok);
    EXPECT_EQ(app.FramesRun(), 4);
    // The tap takes two frames, Began in one and Ended in a later one. The remaining frames add
    // nothing, so the touch is gone once it has ended.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(DesktopApp, NoDisplayGivesAClearMessageAndItsExitCode) {
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once the variable is unset.
    std::string saved = HasDisplay() ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Scene scene;
    LogCapture log;
    DesktopApp app;
    ExitCode code = app.Run(scene);
    // DISPLAY is put back right after the run, before the results are checked, so that later tests
    // in the same process still find it.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(code, ExitCode::NoDisplay);
    EXPECT_EQ(log.Count(LogLevel::Error, "No display"), 1);
}

}  // namespace
}  // namespace engine
