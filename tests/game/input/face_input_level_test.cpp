// The head's turn in a whole headless level: the aiming drag turns it too, and once
// the shot sticks (the active part changes) it eases back to where it started.

#include "game/effects/face_base.h"
#include "game/face/face.h"
#include "game/input/face_input.h"
#include "tests/game/face/level_play_fixture.h"

using engine::TouchPhase;
using engine::Vec2;
using game_test::LevelFixture;

TEST_F(LevelFixture, TheAimingDragTurnsTheHeadAndTheNextPartBringsItBack) {
    BuildLevel(0);
    game::Face* face = controller_->face.Get();
    ASSERT_NE(face, nullptr);
    game::FaceInput& turn = face->faceBase->Owner().AddComponent<game::FaceInput>();
    ASSERT_TRUE(WaitForActivePart());
    Touch(TouchPhase::Began, {540, 1300});
    Touch(TouchPhase::Moved, {630, 1300});  // 90 px: 10 degrees
    EXPECT_NEAR(turn.RotAngles().x, 10.0f, 1e-3f);
    Touch(TouchPhase::Ended, {630, 1300});
    Seconds(0.4f);  // the part sticks: the parts change
    EXPECT_TRUE(turn.IsReturning());
    Seconds(2.0f);
    EXPECT_FALSE(turn.IsReturning());
    EXPECT_EQ(turn.RotAngles(), Vec2(0, 0));
    EXPECT_EQ(face->faceBase->GetTransform().LocalRotation(), engine::Quat{});
}
