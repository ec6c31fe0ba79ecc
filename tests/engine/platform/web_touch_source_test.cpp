// WebTouchSource: browser pointer events become per-frame touches with small finger
// ids and one phase per frame, whatever the browser packed between two frames.
#include "engine/platform/web_touch_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The parts of a touch that ExpectFrame compares; deltaPosition is checked directly in the drag
// test.
struct Seen {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
};

class WebTouchSourceTest : public ::testing::Test {
  protected:
    // Each call moves on by one frame and hands the events queued since the last call to input, so
    // calling it twice gives two different frames.
    std::vector<Seen> Frame() {
        source.NextFrame(input);
        std::vector<Seen> out;
        for (const Touch& t : input.Touches()) out.push_back({t.fingerId, t.phase, t.position});
        return out;
    }
    static void ExpectFrame(const std::vector<Seen>& got, const std::vector<Seen>& want,
                            const std::string& where) {
        // The ASSERT leaves only this helper, before the loop could index past the end of got; the
        // calling test goes on.
        ASSERT_EQ(got.size(), want.size()) << where;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].fingerId, want[i].fingerId) << where << " touch " << i;
            EXPECT_EQ(got[i].phase, want[i].phase) << where << " touch " << i;
            EXPECT_EQ(got[i].position, want[i].position) << where << " touch " << i;
        }
    }

    WebTouchSource source;
    TouchInput input;
};

TEST_F(WebTouchSourceTest, OneDragGivesEveryPhaseOnItsOwnFrame) {
    source.OnPress(7, {10, 20});
    ExpectFrame(Frame(), {{0, TouchPhase::Began, {10, 20}}}, "press");
    ExpectFrame(Frame(), {{0, TouchPhase::Stationary, {10, 20}}}, "held");
    source.OnMove(7, {15, 20});
    source.OnMove(7, {30, 40});  // two moves in one frame: the last one counts
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{30, 40}));
    // The delta runs from the last frame's position, (30, 40) - (10, 20), and not from the move to
    // (15, 20) in between, which no frame saw.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{20, 20}));
    source.OnRelease(7, {31, 41});
    ExpectFrame(Frame(), {{0, TouchPhase::Ended, {31, 41}}}, "release");
    ExpectFrame(Frame(), {}, "after");
}

// A touch has one phase per frame, so the end is held back for the second frame. The first shows
// the press position; the move to (50, 60) never shows, as the release has a later position.
TEST_F(WebTouchSourceTest, PressAndReleaseBetweenFramesStillBeginsThenEnds) {
    source.OnPress(3, {5, 5});
    source.OnMove(3, {50, 60});
    source.OnRelease(3, {55, 65});
    ExpectFrame(Frame(), {{0, TouchPhase::Began, {5, 5}}}, "first frame");
    ExpectFrame(Frame(), {{0, TouchPhase::Ended, {55, 65}}}, "second frame");
    ExpectFrame(Frame(), {}, "third frame");
}

TEST_F(WebTouchSourceTest, FingersGetTheLowestFreeIdsWhateverTheBrowserCallsThem) {
    source.OnPress(1000, {1, 1});
    source.OnPress(2000, {2, 2});
    ExpectFrame(Frame(), {{0, TouchPhase::Began, {1, 1}}, {1, TouchPhase::Began, {2, 2}}},
                "two down");
    // The lifted finger keeps id 0 for the frame that reports its end; only after that can a new
    // press take it. The finger with id 1 keeps its id throughout.
    source.OnRelease(1000, {1, 1});
    ExpectFrame(Frame(), {{0, TouchPhase::Ended, {1, 1}}, {1, TouchPhase::Stationary, {2, 2}}},
                "first up");
    source.OnPress(3000, {3, 3});  // id 0 is free again
    ExpectFrame(Frame(), {{0, TouchPhase::Began, {3, 3}}, {1, TouchPhase::Stationary, {2, 2}}},
                "third down");
    EXPECT_EQ(source.FingersDown(), 2);
}

// Id 0 is still needed to report the end, so the new press gets id 1. From then on browser id 0
// must lead to the new finger and not to the one that ended.
TEST_F(WebTouchSourceTest, ReusedBrowserIdInOneFrameIsANewFinger) {
    source.OnPress(0, {1, 1});
    Frame();
    source.OnRelease(0, {1, 1});
    source.OnPress(0, {9, 9});  // Chrome hands out 0 again at once
    ExpectFrame(Frame(), {{0, TouchPhase::Ended, {1, 1}}, {1, TouchPhase::Began, {9, 9}}},
                "release and press");
    source.OnMove(0, {10, 10});
    ExpectFrame(Frame(), {{1, TouchPhase::Moved, {10, 10}}}, "move goes to the new finger");
}

TEST_F(WebTouchSourceTest, CancelsAndStrayEvents) {
    // Events for fingers never pressed are ignored.
    source.OnMove(42, {1, 1});
    source.OnRelease(42, {1, 1});
    source.OnCancel(42);
    ExpectFrame(Frame(), {}, "stray");

    source.OnPress(1, {4, 4});
    // The mouse has a key of its own and takes a finger id like any touch.
    source.OnPress(WebTouchSource::kMouseKey, {6, 6});
    // This frame reports both as Began, so the next one is free to report the cancel.
    Frame();
    source.CancelAll();
    ExpectFrame(Frame(), {{0, TouchPhase::Cancelled, {4, 4}}, {1, TouchPhase::Cancelled, {6, 6}}},
                "cancel all");
    EXPECT_EQ(source.FingersDown(), 0);

    // A second press with a key still down cancels the first (its end was lost).
    source.OnPress(5, {1, 1});
    Frame();
    // The cancelled finger holds id 0 for one more frame, so the new press shows up beside it as
    // id 1.
    source.OnPress(5, {2, 2});
    ExpectFrame(Frame(), {{0, TouchPhase::Cancelled, {1, 1}}, {1, TouchPhase::Began, {2, 2}}},
                "lost end");
}

// The three presses over the limit give no touch and don't push out the earlier ones.
TEST_F(WebTouchSourceTest, FingersBeyondTheLimitAreIgnored) {
    for (int i = 0; i < WebTouchSource::kMaxFingers + 3; ++i)
        source.OnPress(i, {static_cast<float>(i), 0});
    EXPECT_EQ(static_cast<int>(Frame().size()), WebTouchSource::kMaxFingers);
}

}  // namespace
}  // namespace engine
