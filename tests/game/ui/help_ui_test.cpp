/*
 * Steps the looping tutorial through a headless scene and judges it by what each frame leaves on
 * screen. Build makes the objects, Record advances the clock and takes a pose after every frame,
 * and FirstTime searches those poses for the moment a condition first holds. The tests then
 * compare such moments with the expected beat, or compare two poses to show that the loop has
 * stopped. Build has to run first, because the sampling reads through the helpUi pointer it sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/input/input_manager.h"
#include "game/ui/help_ui.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Off zero and off scale 1, so a return to the pointer's own rest pose cannot be mistaken for a
// return to defaults. Its lowest y is 100 - 400 = -300.
constexpr float kPointerY = 100.0f;
constexpr float kPointerScale = 2.0f;

struct Pose {
    float time;  // game time at the end of the frame
    float fingerY, fingerScale, pointerY, pointerScale;
};

// A touch dispatcher and the tutorial: finger at local y 0, pointer at 100, scale 2.
class HelpUiTest : public ::testing::Test {
  protected:
    // No frame runs in here, so finger and pointer are assigned before the tutorial is first
    // stepped.
    void Build(bool hasPointer = true) {
        scene.CreateObject("Input").AddComponent<game::InputManager>();
        SceneObject& help = scene.CreateObject("Help");
        SceneObject& finger = scene.CreateObject("Finger", &help);
        SceneObject* pointer = nullptr;
        if (hasPointer) {
            pointer = &scene.CreateObject("Pointer", &help);
            pointer->GetTransform().SetLocalPosition({0, kPointerY, 0});
            pointer->GetTransform().SetLocalScale({kPointerScale, kPointerScale, 1});
        }
        helpUi = &help.AddComponent<game::HelpUi>();
        helpUi->finger = &finger.AddComponent<engine::Image>();
        if (pointer) helpUi->pointer = &pointer->AddComponent<engine::Image>();
    }
    Pose Now() const {
        Pose p{scene.Clock().time, 0, 0, 0, 0};
        const engine::Transform& f = helpUi->finger->GetTransform();
        p.fingerY = f.LocalPosition().y;
        p.fingerScale = f.LocalScale().x;
        // Without a pointer its two fields stay 0.
        if (engine::Image* pointer = helpUi->pointer.Get()) {
            p.pointerY = pointer->GetTransform().LocalPosition().y;
            p.pointerScale = pointer->GetTransform().LocalScale().x;
        }
        return p;
    }
    // Samples after stepping, so the pose before the first frame is not recorded and the last one
    // may lie just past the end. A duration of 0 gives an empty list, on which front() must not be
    // called.
    std::vector<Pose> Record(float seconds) {
        std::vector<Pose> out;
        const float end = scene.Clock().time + seconds;
        while (scene.Clock().time < end) {
            frames.RunFrames(1);
            out.push_back(Now());
        }
        return out;
    }

    engine::Scene scene;
    engine::FrameDriver frames{scene};
    game::HelpUi* helpUi = nullptr;
};

bool Near(float a, float b) {
    return std::abs(a - b) < 1e-3f;
}

// The time of the first recorded pose at or after `after` that matches.
float FirstTime(const std::vector<Pose>& poses, float after,
                const std::function<bool(const Pose&)>& matches) {
    // Poses are in time order, so the first match is the earliest. The -1 for no match lies below
    // every expected time, so the callers' checks fail on it.
    for (const Pose& p : poses)
        if (p.time >= after && matches(p)) return p.time;
    return -1.0f;
}

}  // namespace

TEST_F(HelpUiTest, OneCycleKeepsItsBeat) {
    Build();
    std::vector<Pose> poses = Record(2.6f);
    EXPECT_EQ(poses.front().pointerScale, 0.0f);  // invisible until the press pulse

    struct Milestone {
        const char* what;
        // Skips earlier moments that meet the same condition: the press pulse also lifts the scale
        // above 1, so the release pulse is sought only from 0.96 s.
        float after;  // look from this time on
        float expected;
        std::function<bool(const Pose&)> reached;
    };
    // The times add up along the chain: drag from 0.45 to 0.95, release pulse at 1.1, pointer back
    // from 1.25 to 1.625, pointer gone at 1.775, finger up at 2.275, where the next cycle begins.
    const Milestone milestones[] = {
        {"press pulse starts", 0.0f, 0.0f, [](auto& p) { return p.fingerScale > 1.0f; }},
        {"pointer starts to grow", 0.0f, 0.15f, [](auto& p) { return p.pointerScale > 0; }},
        {"pointer at full size", 0.0f, 0.3f,
         [](auto& p) { return Near(p.pointerScale, kPointerScale); }},
        {"finger back to its scale", 0.1f, 0.3f, [](auto& p) { return Near(p.fingerScale, 1); }},
        {"drag starts", 0.0f, 0.45f, [](auto& p) { return p.fingerY < 0; }},
        {"finger down", 0.0f, 0.95f, [](auto& p) { return Near(p.fingerY, -400); }},
        {"pointer down with it", 0.0f, 0.95f,
         [](auto& p) { return Near(p.pointerY, kPointerY - 400); }},
        {"release pulse", 0.96f, 1.1f, [](auto& p) { return p.fingerScale > 1.0f; }},
        {"pointer starts back", 0.96f, 1.25f,
         [](auto& p) { return p.pointerY > kPointerY - 400 + 1e-3f; }},
        {"pointer back", 0.96f, 1.625f, [](auto& p) { return Near(p.pointerY, kPointerY); }},
        {"pointer shrinks", 1.5f, 1.625f,
         [](auto& p) { return p.pointerScale < kPointerScale - 1e-3f; }},
        {"pointer gone", 1.5f, 1.775f, [](auto& p) { return p.pointerScale == 0.0f; }},
        {"finger starts up", 1.0f, 1.775f, [](auto& p) { return p.fingerY > -400 + 1e-3f; }},
        {"finger up", 1.2f, 2.275f, [](auto& p) { return Near(p.fingerY, 0); }},
        {"next press pulse", 2.0f, 2.275f, [](auto& p) { return p.fingerScale > 1.0f; }},
    };
    // Each chained step may start up to a frame late; six links in a cycle.
    const float tolerance = 6.5f / 60.0f;
    for (const Milestone& m : milestones) {
        SCOPED_TRACE(m.what);
        float t = FirstTime(poses, m.after, m.reached);
        ASSERT_GE(t, 0.0f) << "never reached";
        // Lateness is allowed but earliness is not, beyond rounding: finger down may come from
        // 0.95 to about 1.058 s.
        EXPECT_GE(t, m.expected - 1e-4f);
        EXPECT_LE(t, m.expected + tolerance);
    }
}

TEST_F(HelpUiTest, LoopRepeatsWithoutTheFingerGrowing) {
    Build();
    // With a cycle of 2.275 s the finger reaches the bottom near 0.95, 3.225 and 5.5 s; a fourth
    // time, near 7.775 s, falls outside.
    std::vector<Pose> poses = Record(7.0f);  // three cycles
    int drags = 0;
    float maxScale = 0.0f;
    bool wasDown = false;
    for (const Pose& p : poses) {
        maxScale = std::max(maxScale, p.fingerScale);
        // Counts arrivals at the bottom, not the many frames spent resting there.
        if (!wasDown && Near(p.fingerY, -400)) ++drags;
        wasDown = Near(p.fingerY, -400);
        // Dragging happens at rest scale, every cycle.
        if (p.fingerY < -1 && p.fingerY > -399) {
            // The margin of 1 at both ends leaves out the pulses, which play while the finger
            // rests at 0 or -400.
            EXPECT_FLOAT_EQ(p.fingerScale, 1.0f) << p.time;
        }
    }
    EXPECT_EQ(drags, 3);
    EXPECT_LE(maxScale, 1.05f + 1e-5f);
}

TEST_F(HelpUiTest, FirstTouchHidesTheTutorialInAnyStep) {
    // One moment in each phase: press pulse, pointer growing, drag down, pointer going back,
    // pointer shrinking, finger going up.
    for (float at : {0.0f, 0.2f, 0.7f, 1.4f, 1.7f, 2.0f}) {
        SCOPED_TRACE(at);
        scene.DestroyAll();
        Build();
        frames.RunFrames(1);
        frames.RunSeconds(at);
        game::InputManager* input = game::InputManager::Instance();
        input->OnTouchBegan({500, 500, 0});
        EXPECT_FALSE(helpUi->Owner().ActiveSelf());
        // The finger and pointer are children of the tutorial's object, so they vanish with it.
        EXPECT_FALSE(helpUi->finger->Owner().ActiveInHierarchy());
        EXPECT_FALSE(helpUi->pointer->Owner().ActiveInHierarchy());
        Pose hiddenAt = Now();
        // 3 s is not a whole number of 2.275 s cycles, so a loop still running would end in a
        // different pose.
        frames.RunSeconds(3.0f);  // the hidden loop does not go on
        Pose later = Now();
        EXPECT_EQ(later.fingerY, hiddenAt.fingerY);
        EXPECT_EQ(later.pointerScale, hiddenAt.pointerScale);
        EXPECT_FALSE(helpUi->Owner().ActiveSelf());
    }
}

TEST_F(HelpUiTest, WithoutAPointerTheFingerKeepsLooping) {
    Build(/*hasPointer=*/false);
    std::vector<Pose> poses = Record(5.0f);
    // Each search starts at the previous hit, which keeps the three moments in order. The times
    // match those with a pointer, so its steps still take their time; the tolerance widens as late
    // frames add up.
    float down = FirstTime(poses, 0.0f, [](auto& p) { return Near(p.fingerY, -400); });
    float up = FirstTime(poses, down, [](auto& p) { return Near(p.fingerY, 0); });
    float downAgain = FirstTime(poses, up, [](auto& p) { return Near(p.fingerY, -400); });
    EXPECT_NEAR(down, 0.95f, 0.1f);
    EXPECT_NEAR(up, 2.275f, 0.15f);
    EXPECT_NEAR(downAgain, 2.275f + 0.95f, 0.2f);
}
