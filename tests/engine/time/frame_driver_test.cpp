/*
 * Checks that RunSeconds counts scaled game time in whole frames and gives up when that time
 * stands still.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"

using namespace engine;

TEST(FrameDriver, RunsWholeFramesOfGameTime) {
    struct Case {
        float step, timeScale, seconds;
        std::int64_t frames;
    };
    // At step 0.125 and scale 0.5 a frame adds 0.0625 s, so 1 s takes 16 frames; at 0.1 the third
    // frame passes 0.25 s.
    for (Case c : {Case{1.0f / 60, 1, 1, 60}, Case{0.125f, 0.5f, 1, 16}, Case{0.1f, 1, 0.25f, 3},
                   Case{1.0f, 1, 1, 3}}) {  // 1 s frames are capped at 1/3 s
        Scene scene;
        scene.Clock().timeScale = c.timeScale;
        FrameDriver(scene, c.step).RunSeconds(c.seconds);
        EXPECT_EQ(scene.Clock().frameCount, c.frames) << c.step << " x" << c.timeScale;
        // The margin absorbs rounding from adding many small steps.
        EXPECT_GE(scene.Clock().time, c.seconds - 1e-4f);
    }
}

TEST(FrameDriver, APausedClockStopsRunSecondsInsteadOfHanging) {
    Scene scene;
    scene.Clock().timeScale = 0.0f;
    LogCapture log;
    FrameDriver(scene).RunSeconds(1.0f);
    EXPECT_EQ(scene.Clock().frameCount, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "game time is not advancing"), 1);
}
