// Frame pacing: frames that finish early wait out the rest of their sixtieth, a late
// frame is not followed by a burst, and the beat holds over many frames.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/frame_pacer.h"

namespace engine {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, WaitsOutTheRestOfEachFrame) {
    struct Case {
        const char* name;
        std::vector<double> work;   // seconds each frame takes before it asks
        std::vector<double> waits;  // what it is told to wait
    };
    const Case cases[] = {
        {"an instant frame waits a whole period", {0.0}, {kPeriod}},
        {"a 4 ms frame waits the rest", {0.004}, {kPeriod - 0.004}},
        {"a frame as long as the period waits nothing", {kPeriod}, {0.0}},
        // 50 ms behind: the next frame starts at once and then keeps time from there.
        {"after a late frame, no burst",
         {0.05, 0.004, 0.004},
         {0.0, kPeriod - 0.004, kPeriod - 0.004}},
        {"uneven frames keep the beat",
         {0.002, 0.010, 0.006},
         {kPeriod - 0.002, kPeriod - 0.010, kPeriod - 0.006}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(60.0);
        double now = 100.0;
        pacer.WaitAfterFrame(now);  // the frame before: sets the beat
        now += pacer.Period();
        for (size_t i = 0; i < c.work.size(); ++i) {
            now += c.work[i];
            double wait = pacer.WaitAfterFrame(now);
            EXPECT_NEAR(wait, c.waits[i], 1e-9) << c.name << ", frame " << i;
            now += wait;
        }
    }
}

TEST(FramePacer, SixtyFramesLastASecond) {
    for (double fps : {60.0, 144.0}) {
        FramePacer pacer(fps);
        double now = 0.0;
        for (int frame = 0; frame < static_cast<int>(fps); ++frame) {
            now += 0.001;  // each frame's own work
            now += pacer.WaitAfterFrame(now);
        }
        EXPECT_NEAR(now, 1.0 + 0.001, 1e-6) << fps;
    }
}

TEST(FramePacer, RefusesRatesThatCannotBe) {
    EXPECT_NEAR(FramePacer(0.0).Period(), 1.0, 1e-12);
    EXPECT_NEAR(FramePacer(-5.0).Period(), 1.0, 1e-12);
    EXPECT_NEAR(FramePacer(1e9).Period(), 0.001, 1e-12);
}

}  // namespace
}  // namespace engine
