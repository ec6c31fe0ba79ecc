// The head's turn in a whole headless level: the aiming drag turns it too, and once
// the shot sticks (the active part changes) it eases back to where it started.

#include <cmath>

#include "engine/math/math_util.h"
#include "game/aim/shoot_aim.h"
#include "game/aim/slingshot_controller.h"
#include "game/data/face_parts_type.h"
#include "game/face/face.h"
#include "game/face/face_base.h"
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

// The aim's angles of a point, as the judge reads them from the correct place.
Vec2 AnglesOf(engine::Vec3 fromCentre) {
    const engine::Vec3 n = fromCentre.Normalized();
    return {std::asin(n.x) * engine::kRad2Deg, std::atan(n.y / -n.z) * engine::kRad2Deg};
}

// Puts the turn on the object the fixed parts ride on (the one that turns with the
// head); null when the level has no such face.
game::FaceInput* TurnThePartsCarrier(game::Face* face) {
    if (!face || !face->faceBase || !face->faceBase->surfaceCollider) return nullptr;
    engine::SceneObject* carrier = face->faceBase->surfaceCollider->Owner().Parent();
    return carrier ? &carrier->AddComponent<game::FaceInput>() : nullptr;
}

// The same drag that aims turns the head, so a part is shot while the head stands
// turned. The aim follows the head's turn: a perfect shot sticks on the part's own
// place of the head and stays there once the head has eased back; the level scores 100.
TEST_F(LevelFixture, PerfectShotsAtATurnedHeadLandOnTheirPlacesAndStayThere) {
    BuildLevel(0);
    game::Face* face = controller_->face.Get();
    game::FaceInput* turned = TurnThePartsCarrier(face);
    ASSERT_NE(turned, nullptr);
    game::FaceInput& turn = *turned;
    engine::SceneObject* carrier = &turn.Owner();
    // The face's centre in the head's frame (the head is at rest here).
    const engine::Vec3 centre =
        carrier->GetTransform().ToLocal(face->faceBase->surfaceCollider->GetTransform().Position());
    const Vec2 velocity{-120.0f / kScreenW, -270.0f / kScreenH};
    int shots = 0;
    while (WaitForActivePart()) {
        game::FaceParts* part = ActivePart();
        SCOPED_TRACE(game::FacePartsTypeName(part->partsType));
        engine::Ref<game::FaceParts> shot(part);
        const Vec2 angles = part->CloneInput()->CorrectAngles();
        const Vec2 start{540.0f, 1300.0f};
        const Vec2 end = start + Vec2(angles.x / velocity.x, angles.y / velocity.y);
        Touch(TouchPhase::Began, start);
        Touch(TouchPhase::Moved, end);
        // A part off the middle turns the head on the way.
        const bool isAimed = angles != Vec2(0, 0);  // a drag of nothing leaves the clone be
        if (std::abs(angles.x) > 1.0f) {
            EXPECT_GT(std::abs(turn.RotAngles().x), 1.0f);
        }
        Touch(TouchPhase::Ended, end);
        Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->status, game::PartsStatus::Fixed);
        Seconds(2.0f);  // the head eases back, unless that was the last part
        const bool isOver = gm_->state == game::GameManager::GameState::End;
        if (!isOver) {
            EXPECT_FALSE(turn.IsReturning());
        }
        if (isAimed) {
            // In the head's own frame, which is the world's once it is back at rest.
            const engine::Vec3 onHead =
                carrier->GetTransform().ToLocal(shot->GetTransform().Position());
            const Vec2 landed = AnglesOf(onHead - centre);
            EXPECT_NEAR(landed.x, angles.x, 0.05f);
            EXPECT_NEAR(landed.y, angles.y, 0.05f);
        }
        ++shots;
        if (isOver) break;
    }
    EXPECT_EQ(shots, 6);
    EXPECT_EQ(score_->score, 100);
}

// The next part comes up while the head still eases back from the last shot: its clone
// rides on the head, and the aim marker stays on the clone before any aim move.
TEST_F(LevelFixture, WhileTheHeadEasesBackTheAimMarkerStaysOnTheClone) {
    BuildLevel(0);
    game::FaceInput* turned = TurnThePartsCarrier(controller_->face.Get());
    ASSERT_NE(turned, nullptr);
    game::FaceInput& turn = *turned;
    auto* sling = scene_.FindFirst<game::SlingshotController>();
    ASSERT_NE(sling, nullptr);
    engine::SceneObject& marker = scene_.CreateObject("Marker");
    sling->aim = &marker.AddComponent<game::ShootAim>();

    ASSERT_TRUE(WaitForActivePart());
    AimAndRelease({-20.0f, 10.0f});  // sideways: the head turns 20 degrees
    ASSERT_TRUE(WaitForActivePart());
    ASSERT_TRUE(turn.IsReturning());
    game::PartsInput* clone = ActivePart()->CloneInput();
    ASSERT_NE(clone, nullptr);
    int followed = 0;
    for (; turn.IsReturning() && followed < 120; ++followed) {
        Frames(1);
        const engine::Vec3 gap =
            marker.GetTransform().Position() - clone->GetTransform().Position();
        ASSERT_LT(gap.Magnitude(), 1e-5f) << "frame " << followed;
    }
    EXPECT_GT(followed, 3);
    EXPECT_FALSE(turn.IsReturning());
}
