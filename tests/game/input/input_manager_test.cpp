/*
 * Plays scripted touches through a real scene, one frame at a time, and compares the events raised
 * by InputManager with a list of expected strings. The fixture subscribes a recorder to each of
 * six events, and all six append to one shared vector, so order across events is checked too. The
 * manager keeps its touch state between Play calls, which is why the table test releases touches
 * after a case and why the switch-off test can spread one touch over several calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "game/input/input_manager.h"

using engine::Touch;
using engine::TouchPhase;
using engine::Vec3;
using game::InputManager;

namespace {

using Frame = std::vector<Touch>;

// An empty component that serves as the owner of a subscription, so a test can destroy it.
class Listener : public engine::Component {
    FACESLING_COMPONENT(Listener)
};

Touch T(int id, float x, float y, TouchPhase phase) {
    return Touch{id, {x, y}, {}, phase};
}

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Cancelled;

// Drops z. The expected strings rely on whole floats printing without decimals, so 10.0f gives
// "10".
std::string P(Vec3 p) {
    return fmt::format("({},{})", p.x, p.y);
}

// Steps one frame per entry and writes down every event raised, in order.
class InputManagerTest : public ::testing::Test {
  protected:
    // The "2" prefix marks the two-finger events. The end of a two-finger touch carries one point,
    // unlike its began and moved.
    InputManagerTest() {
        InputManager& in = input;
        in.onTouchBegan.Add([this](Vec3 p) { events.push_back("began" + P(p)); });
        in.onTouchMoved.Add([this](Vec3 p) { events.push_back("moved" + P(p)); });
        in.onTouchEnded.Add([this](Vec3 p) { events.push_back("ended" + P(p)); });
        in.onTouchesBegan.Add([this](Vec3 a, Vec3 b) { events.push_back("2began" + P(a) + P(b)); });
        in.onTouchesMoved.Add([this](Vec3 a, Vec3 b) { events.push_back("2moved" + P(a) + P(b)); });
        in.onTouchesEnded.Add([this](Vec3 p) { events.push_back("2ended" + P(p)); });
    }
    // The result holds the events of this call alone, because the record is cleared first. An
    // empty entry in the script is a frame with no touch.
    std::vector<std::string> Play(const std::vector<Frame>& script) {
        events.clear();
        for (const Frame& f : script) {
            // The touches must be in place before the step that reads them.
            scene.Touches().SetFrameTouches(f);
            scene.Step(1.0f / 60);
        }
        // Keeps the last frame's touches from being read again by a later step.
        scene.Touches().ClearTouches();
        return events;
    }

    // Must be declared before input, whose initializer creates an object in this scene.
    engine::Scene scene;
    InputManager& input = scene.CreateObject("input").AddComponent<InputManager>();
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(InputManagerTest, FiltersTheFramesTouchesIntoEvents) {
    struct Case {
        const char* name;
        std::vector<Frame> script;
        Events expected;
    };
    // In "two fingers" the second finger's end is sent in two frames but gives a single "2ended",
    // at the remaining finger's point (2,1). In "held still" a Moved phase at an unchanged point
    // raises nothing.
    const std::vector<Case> cases = {
        {"tap", {{T(0, 10, 20, B)}, {T(0, 10, 20, E)}}, {"began(10,20)", "ended(10,20)"}},
        {"held still",
         {{T(0, 1, 2, B)}, {T(0, 1, 2, S)}, {T(0, 1, 2, M)}, {T(0, 1, 2, E)}},
         {"began(1,2)", "ended(1,2)"}},
        {"drag",
         {{T(0, 1, 2, B)}, {T(0, 5, 2, M)}, {T(0, 5, 2, M)}, {T(0, 9, 3, M)}, {T(0, 9, 3, E)}},
         {"began(1,2)", "moved(5,2)", "moved(9,3)", "ended(9,3)"}},
        {"began while touching", {{T(0, 1, 1, B)}, {T(0, 4, 4, B)}}, {"began(1,1)"}},
        {"ended without began", {{T(0, 3, 3, E)}}, {}},
        {"two fingers",
         {{T(0, 1, 1, B)},
          {T(0, 1, 1, S), T(1, 8, 8, B)},
          {T(0, 2, 1, M), T(1, 9, 8, M)},
          {T(0, 2, 1, S), T(1, 9, 8, E)},
          {T(0, 2, 1, S), T(1, 9, 8, E)},
          {T(0, 2, 1, E)}},
         {"began(1,1)", "2began(1,1)(8,8)", "2moved(2,1)(9,8)", "2ended(2,1)", "ended(2,1)"}},
        {"first finger lifts while the second moves",
         {{T(0, 1, 1, B)},
          {T(0, 1, 1, S), T(1, 8, 8, B)},
          {T(0, 1, 1, E), T(1, 7, 7, M)},
          {T(1, 7, 7, E)}},
         {"began(1,1)", "2began(1,1)(8,8)", "ended(7,7)"}},
        {"three fingers",
         {{T(0, 1, 1, B), T(1, 2, 2, B), T(2, 3, 3, B)},
          {T(0, 1, 1, E), T(1, 2, 2, E), T(2, 3, 3, E)}},
         {}},
        {"a cancelled touch is no release, and the next touch is heard from its began",
         {{T(0, 1, 1, B)},
          {T(0, 3, 1, M)},
          {T(0, 3, 1, C)},
          {},
          {T(0, 5, 5, B)},
          {T(0, 6, 5, M)},
          {T(0, 6, 5, E)}},
         {"began(1,1)", "moved(3,1)", "began(5,5)", "moved(6,5)", "ended(6,5)"}},
        {"after a cancel the next touch may start where the last one stood",
         {{T(0, 3, 3, B)}, {T(0, 3, 3, C)}, {T(0, 3, 3, B)}, {T(0, 4, 3, M)}},
         {"began(3,3)", "began(3,3)", "moved(4,3)"}},
        {"a cancel without a reported began raises nothing",
         {{T(0, 1, 1, C)}, {T(0, 2, 2, B)}},
         {"began(2,2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT lets the loop go on after a mismatch, so the release below still runs.
        EXPECT_EQ(Play(c.script), c.expected);
        // Leave no touch in progress for the next case.
        input.OnTouchEnded({0, 0, 0});
        // Whatever these two calls record is dropped, since Play clears the events before the next
        // case.
        input.OnTouchesEnded({0, 0, 0});
    }
}

// The end at (3,1) falls in the disabled stretch, so after SetEnable the began at (5,5) is
// swallowed. The move and end at (6,6) are then heard, and the began at (7,7) is reported again.
TEST_F(InputManagerTest, SwitchedOffReadsNothingAndLosesTheEnd) {
    EXPECT_EQ(Play({{T(0, 1, 1, B)}}), (Events{"began(1,1)"}));
    input.SetDisable();
    EXPECT_EQ(Play({{T(0, 3, 1, M)}, {T(0, 3, 1, E)}, {T(0, 4, 4, B)}}), Events{});
    input.SetEnable();
    // The touch that ended while off still counts as in progress.
    EXPECT_EQ(Play({{T(0, 5, 5, B)}, {T(0, 6, 6, M)}, {T(0, 6, 6, E)}, {T(0, 7, 7, B)}}),
              (Events{"moved(6,6)", "ended(6,6)", "began(7,7)"}));
}

// Both coordinates are exact in binary floating point, so the text shows no rounding.
TEST_F(InputManagerTest, MovesAreReportedWithoutABeganAndPointsKeepPixels) {
    EXPECT_EQ(Play({{T(0, 1079.5f, 1919.25f, M)}}), (Events{"moved(1079.5,1919.25)"}));
}

TEST_F(InputManagerTest, DestroyedListenersAreSkipped) {
    engine::SceneObject& o = scene.CreateObject("listener");
    Listener& other = o.AddComponent<Listener>();
    int calls = 0;
    // Tied to the component, unlike the fixture's recorders, which have no owner and must still
    // hear the touch after the destroy.
    input.onTouchBegan.Add(other, [&](Vec3) { ++calls; });
    scene.Destroy(o);
    Play({{T(0, 1, 1, B)}});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(events, (Events{"began(1,1)"}));
}
