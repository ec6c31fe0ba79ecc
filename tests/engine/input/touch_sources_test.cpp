// Touch sources: scripted touches reach the frame in order with the right phases,
// the mouse becomes finger 0 without losing fast taps, and replays read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/mouse_touch_source.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_replay.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// Writes what a component sees in its EveryFrame, one text per frame.
class TouchLogger final : public engine::Component {
    FACESLING_COMPONENT(TouchLogger)
  public:
    // Gets one entry for each frame, an empty one when there are no touches, so the index of an
    // entry is the frame number.
    std::vector<std::string> seen;

  protected:
    // Positions are cut to whole numbers, and each touch ends with a space, which the expected
    // texts must include: "0:began@10,20 ".
    void EveryFrame() override {
        std::string line;
        auto& input = GetScene()->Touches();
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch& t = input.GetTouch(i);
            line += std::to_string(t.fingerId) + ":" + engine::TouchReplay::PhaseName(t.phase) +
                    "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y)) + " ";
        }
        seen.push_back(line);
    }
};

TEST(ScriptedTouchSource, TouchesReachComponentsInFrameOrderWithPhases) {
    engine::Scene scene;
    engine::ScriptedTouchSource source;
    // The hook puts one scripted frame into the scene's touches before components run, so the
    // logger sees it in that same frame. It holds the source by reference, and the source must
    // therefore be alive while frames run.
    scene.SetInputHook([&](engine::Scene& s) { source.NextFrame(s.Touches()); });
    auto& logger = scene.CreateObject("logger").AddComponent<TouchLogger>();

    source.Tap({10, 20});
    // Two moves between the ends make four frames, and the 30 pixels are split into three equal
    // parts: 100, 110, 120 and 130.
    source.Drag({100, 100}, {130, 100}, 2);
    source.Hold({5, 5}, 1, 3);
    source.PushFrame(
        {Touch{0, {1, 1}, {}, TouchPhase::Began}, Touch{1, {2, 2}, {}, TouchPhase::Began}});
    source.PushFrame({Touch{0, {1, 1}, {}, TouchPhase::Cancelled}});
    // The script fills 11 frames: 2 for the tap, 4 for the drag, 3 for the hold and 2 pushed
    // directly. The two extra frames show that a source that has run out gives no touches.
    engine::FrameDriver(scene).RunFrames(13);

    std::vector<std::string> expected = {
        "0:began@10,20 ",
        "0:ended@10,20 ",
        "0:began@100,100 ",
        "0:moved@110,100 ",
        "0:moved@120,100 ",
        "0:ended@130,100 ",
        "3:began@5,5 ",
        "3:stationary@5,5 ",
        "3:ended@5,5 ",
        "0:began@1,1 1:began@2,2 ",
        "0:cancelled@1,1 ",
        "",
        "",
    };
    EXPECT_EQ(logger.seen, expected);
    EXPECT_EQ(source.PendingFrames(), 0u);
}

TEST(ScriptedTouchSource, DragDeltasAddUpToTheMove) {
    engine::ScriptedTouchSource source;
    // Five moves and the release share the way in six steps of 15,5, which floats hold exactly, so
    // the sum can be compared without a tolerance. The release has to carry its own step or the
    // total would fall short.
    source.Drag({0, 0}, {90, 30}, 5);
    engine::TouchInput input;
    Vec2 sum;
    while (source.PendingFrames() > 0) {
        source.NextFrame(input);
        sum = sum + input.GetTouch(0).deltaPosition;
    }
    EXPECT_EQ(sum, Vec2(90, 30));
}

struct MouseCase {
    const char* name;
    std::vector<std::function<void(engine::MouseTouchSource&)>>
        perFrame;                       // events before each frame
    std::vector<std::string> expected;  // phase per frame, "-" for no touch
};

// Gives phase, position and, after the slash, the horizontal delta alone: "moved@15,10/5" is a
// move that came from x 10.
std::string Describe(const engine::TouchInput& input) {
    if (input.TouchCount() == 0) return "-";
    const Touch& t = input.GetTouch(0);
    return std::string(engine::TouchReplay::PhaseName(t.phase)) + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y)) + "/" +
           std::to_string(static_cast<int>(t.deltaPosition.x));
}

// Each case feeds its events before a frame and then takes that frame's touch. The release in the
// first case moves from 15 to 20, so its ended touch must carry a delta of 5. After a cancel, the
// late release must not produce another touch.
TEST(MouseTouchSource, ButtonAndMovesBecomeFingerZero) {
    using M = engine::MouseTouchSource;
    // The coordinates are captured by value, because the returned function runs long after this
    // call has ended.
    auto down = [](float x, float y) { return [=](M& m) { m.OnButton(true, {x, y}); }; };
    auto up = [](float x, float y) { return [=](M& m) { m.OnButton(false, {x, y}); }; };
    auto move = [](float x, float y) { return [=](M& m) { m.OnMove({x, y}); }; };
    auto none = [](M&) {};
    std::vector<MouseCase> cases = {
        {"press, hold, drag, release",
         {down(10, 10), none, move(15, 10), up(20, 10), none},
         {"began@10,10/0", "stationary@10,10/0", "moved@15,10/5", "ended@20,10/5", "-"}},
        {"press and release between two frames is still a tap",
         {[](M& m) {
              // A frame can show one phase for a finger, so the press is seen in the first frame
              // and the release has to wait for the second, though both came before either.
              m.OnButton(true, {3, 4});
              m.OnButton(false, {3, 4});
          },
          none, none},
         {"began@3,4/0", "ended@3,4/0", "-"}},
        {"a double click between frames gives two taps",
         {[](M& m) {
              // Four events arrive at once and come out one per frame in their order, so the last
              // one shows three frames later.
              m.OnButton(true, {1, 1});
              m.OnButton(false, {1, 1});
              m.OnButton(true, {2, 2});
              m.OnButton(false, {2, 2});
          },
          none, none, none, none},
         {"began@1,1/0", "ended@1,1/0", "began@2,2/0", "ended@2,2/0", "-"}},
        {"moves without a press give no touch", {move(5, 5), move(6, 6)}, {"-", "-"}},
        {"focus lost mid-press cancels",
         {down(7, 7), [](M& m) { m.OnCancel(); }, up(7, 7)},
         {"began@7,7/0", "cancelled@7,7/0", "-"}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source and input for each case keep waiting events from leaking into the next,
        // while within a case both live on from frame to frame.
        M mouse;
        engine::TouchInput input;
        std::vector<std::string> got;
        for (auto& events : c.perFrame) {
            events(mouse);
            mouse.NextFrame(input);
            got.push_back(Describe(input));
        }
        EXPECT_EQ(got, c.expected);
        if (input.TouchCount() > 0) {
            EXPECT_EQ(input.GetTouch(0).fingerId, 0);
        }
    }
}

TEST(TouchReplay, TextRoundTripsPositionsPhasesAndScreen) {
    engine::TouchReplay replay;
    replay.screen = {720, 1280};
    // The deltas are left empty here, because reading the replay back works them out from the
    // positions.
    replay.frames = {
        {Touch{0, {0.1f, 1919.75f}, {}, TouchPhase::Began}},
        {},
        {Touch{0, {12.5f, 1900}, {}, TouchPhase::Moved}, Touch{2, {3, 4}, {}, TouchPhase::Began}},
        {Touch{0, {12.5f, 1900}, {}, TouchPhase::Ended},
         Touch{2, {3, 4}, {}, TouchPhase::Cancelled}}};
    std::optional<engine::TouchReplay> back = engine::TouchReplay::Parse(replay.ToText(), "mem");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->screen.width, 720);
    EXPECT_EQ(back->screen.height, 1280);
    ASSERT_EQ(back->frames.size(), 4u);
    // An empty frame must survive the round trip, or the later touches would be played too early.
    EXPECT_TRUE(back->frames[1].empty());
    // 0.1 has no exact binary form, so the text must carry enough digits to give back the very
    // same float.
    EXPECT_EQ(back->frames[0][0].position.x, 0.1f) << "floats read back exactly";
    EXPECT_EQ(back->frames[0][0].position.y, 1919.75f);
    EXPECT_EQ(back->frames[2][1].fingerId, 2);
    EXPECT_EQ(back->frames[3][1].phase, TouchPhase::Cancelled);
    // The delta is taken from the finger's last known position, across the empty frame between:
    // 12.5 - 0.1 and 1900 - 1919.75.
    EXPECT_EQ(back->frames[2][0].deltaPosition, Vec2(12.4f, -19.75f));

    engine::ScriptedTouchSource source;
    source.PushReplay(*back);
    EXPECT_EQ(source.PendingFrames(), 4u);
}

TEST(TouchReplay, MalformedReplaysNameTheLineAndLoadNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "mem:1: expected the header \"facesling-touches 1\""},
        {"facesling-touches 2\n", "mem:1: unsupported version 2"},
        {"facesling-touches 1\nframe 0 1 2\n",
         "mem:2: a touch needs four values: id, x, y and phase"},
        {"facesling-touches 1\nframe\nframe 0 1 2 wiggled\n", "mem:3: unknown phase \"wiggled\""},
        {"facesling-touches 1\nframe 0 1,5 2 began\n", "mem:2: bad position \"1,5 2\""},
        {"facesling-touches 1\nframe 0 1e300 2 began\n", "mem:2: bad position \"1e300 2\""},
        {"facesling-touches 1\nframe 0 nan 2 began\n",
         "mem:2: the position \"nan 2\" is not a finite number"},
        {"facesling-touches 1\nframe\nframe 0 5 -inf moved\n",
         "mem:3: the position \"5 -inf\" is not a finite number"},
        {"facesling-touches 1\nframe 0 INF NaN began\n",
         "mem:2: the position \"INF NaN\" is not a finite number"},
        {"facesling-touches 1\nscreen 0 10\n",
         "mem:2: expected \"screen <width> <height>\" with positive sizes"},
        {"facesling-touches 1\ntouch 0 1 2 began\n", "mem:2: unknown line \"touch\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A capture for each case makes the count below that case's own: one malformed text must
        // log exactly one line.
        engine::LogCapture log;
        EXPECT_FALSE(engine::TouchReplay::Parse(c.text, "mem"));
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
