// The head's turn under a drag: screen-size scaling, the 30-degree limits, the gate
// on play, and the eased return, driven through real touches at a fixed step.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/flow/game_manager.h"
#include "game/input/face_input.h"
#include "game/input/input_manager.h"
#include "tests/game/game_test_support.h"

using engine::TouchPhase;
using engine::Vec2;
using game::FaceInput;

namespace {

class FaceInputTest : public ::testing::Test {
  protected:
    void Build(engine::ScreenSize screen = {1080, 1920}, engine::Vec3 startEuler = {}) {
        scene.Touches().SetScreen(screen);
        scene.CreateObject("Input").AddComponent<game::InputManager>();
        gm = &scene.CreateObject("Game").AddComponent<game::GameManager>();
        engine::SceneObject& head = scene.CreateObject("Head");
        head.GetTransform().SetLocalEulerAngles(startEuler);
        face = &head.AddComponent<FaceInput>();
    }
    void Play() {
        driver.RunSeconds(0.2f);
        ASSERT_EQ(gm->state, game::GameManager::GameState::Play);
    }
    void Touch(TouchPhase phase, Vec2 at) {
        scene.Touches().SetFrameTouches({engine::Touch{0, at, {}, phase}});
        driver.RunFrames(1);
        scene.Touches().ClearTouches();
    }
    void Drag(Vec2 from, Vec2 to) {
        Touch(TouchPhase::Began, from);
        Touch(TouchPhase::Moved, to);
    }
    // The head's local angles as (turn about y, tilt about x), in (-180, 180].
    Vec2 HeadAngles() const {
        engine::Vec3 e = face->GetTransform().LocalEulerAngles();
        auto norm = [](float a) { return a > 180.0f ? a - 360.0f : a; };
        return {norm(e.y), norm(e.x)};
    }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver driver{scene};
    game::GameManager* gm = nullptr;
    FaceInput* face = nullptr;
};

struct DragCase {
    Vec2 delta;     // pixels on a 1080 x 1920 screen
    Vec2 expected;  // (turn, tilt) degrees
};

TEST_F(FaceInputTest, DragTurnsAndTiltsWithinThirtyDegrees) {
    const DragCase cases[] = {
        {{90, 0}, {10, 0}},   // 120 degrees per screen width
        {{300, 0}, {30, 0}},  // stops at the limit
        {{-540, 0}, {-30, 0}},
        {{0, -160}, {0, 15}},  // down the screen tilts forward, 180 per height
        {{0, 640}, {0, -30}},  // up the screen: negative tilt, down to -30
        {{45, 32}, {5, -3}},
    };
    Build();
    Play();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.delta.x << ", " << c.delta.y);
        face->StartReturn();
        driver.RunSeconds(3.0f);
        ASSERT_EQ(face->RotAngles(), Vec2(0, 0));
        Drag({540, 960}, Vec2{540, 960} + c.delta);
        EXPECT_NEAR(face->RotAngles().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(face->RotAngles().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(HeadAngles().x, c.expected.x, 1e-2f);
        EXPECT_NEAR(HeadAngles().y, c.expected.y, 1e-2f);
        Touch(TouchPhase::Ended, Vec2{540, 960} + c.delta);
    }
}

TEST_F(FaceInputTest, RateFollowsTheScreenSize) {
    Build({540, 960});
    Play();
    EXPECT_NEAR(face->RotVelocity().x, 120.0f / 540.0f, 1e-6f);
    EXPECT_NEAR(face->RotVelocity().y, -180.0f / 960.0f, 1e-6f);
    Drag({100, 100}, {145, 100});
    EXPECT_NEAR(face->RotAngles().x, 10.0f, 1e-3f);
}

TEST_F(FaceInputTest, AnUnusableScreenSizeFallsBackToTheReferenceWithAWarning) {
    Build({0, 0});
    Play();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "screen size 0x0 is not usable"), 1);
    Drag({0, 0}, {90, 0});
    EXPECT_NEAR(face->RotAngles().x, 10.0f, 1e-3f);
}

TEST_F(FaceInputTest, TouchesOutsidePlayLeaveTheHeadAlone) {
    Build();
    driver.RunFrames(1);
    face->Input_OnTouchBegan({0, 0, 0});  // straight to the handlers: input is off
    face->Input_OnTouchMoved({300, 300, 0});
    EXPECT_EQ(face->RotAngles(), Vec2(0, 0));
    Play();
    Drag({540, 960}, {630, 960});
    ASSERT_NEAR(face->RotAngles().x, 10.0f, 1e-3f);
    gm->EndGame(true);
    face->Input_OnTouchBegan({0, 0, 0});
    face->Input_OnTouchMoved({300, 300, 0});
    driver.RunSeconds(1.0f);
    // Ended: no turn and no return; the head keeps its angles for the end pose.
    EXPECT_NEAR(face->RotAngles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(HeadAngles().x, 10.0f, 1e-2f);
    EXPECT_FALSE(face->IsTurnEnabled());
}

TEST_F(FaceInputTest, ReturnEasesAtRateThreeAndSnapsWithinOneDegree) {
    Build({1080, 1920}, {0, 0, 7});
    Play();
    Drag({540, 960}, {810, 960});  // 30 degrees of turn
    ASSERT_NEAR(face->RotAngles().x, 30.0f, 1e-3f);
    face->StartReturn();
    driver.RunFrames(1);
    // Each frame closes dt * 3 = 5 % of the way.
    EXPECT_NEAR(face->RotAngles().x, 30.0f * 0.95f, 1e-3f);
    float expected = 30.0f * 0.95f;
    int frames = 1;
    while (face->IsReturning() && frames < 600) {
        driver.RunFrames(1);
        expected *= 0.95f;
        ++frames;
    }
    // 30 * 0.95^n <= 1 first at n = 67; then exactly the default.
    EXPECT_EQ(frames, 67);
    EXPECT_EQ(face->RotAngles(), Vec2(0, 0));
    EXPECT_NEAR(face->GetTransform().LocalEulerAngles().z, 7.0f, 1e-3f);  // z is kept
}

TEST_F(FaceInputTest, AStartedReturnMeasuresTheNextMoveFromTheOrigin) {
    Build();
    Play();
    Drag({540, 960}, {549, 960});  // 1 degree
    face->StartReturn();
    Touch(TouchPhase::Moved, {45, 960});  // measured from (0, 0): +5 degrees
    // The same frame's return step then pulls 5 % of the way back.
    EXPECT_NEAR(face->RotAngles().x, (1.0f + 5.0f) * 0.95f, 1e-3f);
    // Moves that do not move change nothing.
    const Vec2 before = face->RotAngles();
    face->Input_OnTouchMoved({45, 960, 0});
    EXPECT_EQ(face->RotAngles(), before);
}

TEST_F(FaceInputTest, DefaultAnglesAreReadIntoTheSignedRange) {
    Build({1080, 1920}, {350, 340, 0});  // tilt -10, turn -20
    driver.RunFrames(1);
    EXPECT_NEAR(face->DefaultAngles().x, -20.0f, 1e-3f);
    EXPECT_NEAR(face->DefaultAngles().y, -10.0f, 1e-3f);
    Play();
    Drag({540, 960}, {585, 960});  // +5: -15, not clamped to the +30 limit
    EXPECT_NEAR(face->RotAngles().x, -15.0f, 1e-3f);
}

}  // namespace
