// Eye and lip expressions in a whole headless level: a wink or a smile as each part
// sticks, and the result's look once the level's end is reported.

#include <algorithm>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/face/eye.h"
#include "game/face/face.h"
#include "game/face/mouth.h"
#include "tests/game/face/level_play_fixture.h"

using game::FacePartsType;
using game_test::LevelFixture;

namespace {

// Adds expressions to a level that is already built. The three pointers stay null until
// AddExpressions() has run, and the weight readers follow them unchecked, so a test calls
// BuildLevel(), then AddExpressions(), then reads weights.
class ExpressionLevelTest : public LevelFixture {
  protected:
    // A blend shape carries one offset per vertex, so a single vertex with a single offset is the
    // smallest mesh that has a weight to read.
    engine::SkinnedMeshRenderer& AddShapeMesh(engine::SceneObject& part) {
        auto mesh = std::make_shared<engine::Mesh>("shape");
        mesh->SetPositions({{0, 0, 0}});
        mesh->AddBlendShape("shape0", {{0, 1, 0}});
        auto& renderer =
            scene_.CreateObject("Shape", &part).AddComponent<engine::SkinnedMeshRenderer>();
        renderer.SetSharedMesh(mesh);
        return renderer;
    }

    // Puts the expressions on the face's default eyes and lips, as a template would.
    void AddExpressions() {
        game::Face* face = controller_->face.Get();
        ASSERT_NE(face, nullptr);
        // The return type is spelled out because a lambda would otherwise deduce a plain object
        // and try to copy the part instead of referring to it.
        auto part = [&](FacePartsType t) -> engine::SceneObject& {
            return face->defaultPartsArr[static_cast<size_t>(t)]->Owner();
        };
        for (FacePartsType t : {FacePartsType::Eye_Left, FacePartsType::Eye_Right}) {
            engine::SceneObject& o = part(t);
            game::Eye& eye = o.AddComponent<game::Eye>();
            // The side decides both how the eye reacts to the result and which of the two pointers
            // below receives it.
            eye.isLeft = t == FacePartsType::Eye_Left;
            eye.eyelid = &AddShapeMesh(o);
            (eye.isLeft ? left_ : right_) = &eye;
        }
        engine::SceneObject& lips = part(FacePartsType::Mouth);
        mouth_ = &lips.AddComponent<game::Mouth>();
        mouth_->lip = &AddShapeMesh(lips);
    }

    // Index 0 is the one shape AddShapeMesh() puts on each mesh.
    float LeftWeight() const { return left_->eyelid->GetBlendShapeWeight(0); }
    float RightWeight() const { return right_->eyelid->GetBlendShapeWeight(0); }
    float LipWeight() const { return mouth_->lip->GetBlendShapeWeight(0); }

    game::Eye* left_ = nullptr;
    game::Eye* right_ = nullptr;
    game::Mouth* mouth_ = nullptr;
};

TEST_F(ExpressionLevelTest, EachPartReactsWhenItSticksAndTheFaceSmilesAtAWin) {
    BuildLevel(0);
    AddExpressions();
    float maxRight = 0.0f;
    float maxLip = 0.0f;
    for (int shot = 0; shot < 6; ++shot) {
        ASSERT_TRUE(WaitForActivePart()) << "shot " << shot;
        // Read before the shot, while this part is surely still the active one.
        const FacePartsType type = ActivePart()->partsType;
        ShootActivePerfectly();
        if (type == FacePartsType::Eye_Right) {
            EXPECT_EQ(right_->Status(), game::Eye::EyelidShapeStatus::Closing);
        }
        if (type == FacePartsType::Mouth) {
            EXPECT_EQ(mouth_->Status(), game::Mouth::LipShapeStatus::Raising);
        }
        // Goes one frame at a time so that the peaks are seen: a wink has come and gone by the
        // time the level is over. The loop stops early at the end of the level, leaving the
        // result's look to the checks below.
        for (int f = 0; f < 60 && gm_->state != game::GameManager::GameState::End; ++f) {
            Frames(1);
            maxRight = std::max(maxRight, RightWeight());
            maxLip = std::max(maxLip, LipWeight());
        }
    }
    ASSERT_EQ(gm_->state, game::GameManager::GameState::End);
    // Exact comparison works because a weight that reaches its target is set to it, not left a
    // rounding error away.
    EXPECT_EQ(maxRight, 100.0f);  // the right eye winked at its own landing
    EXPECT_EQ(maxLip, 100.0f);
    // Time for the end to be reported, 0.5 s later, and for the lids and lips to finish moving. On
    // a win the left eye stays shut and the right one open.
    Seconds(3.0f);
    EXPECT_EQ(LeftWeight(), 100.0f);
    EXPECT_EQ(RightWeight(), 0.0f);
    EXPECT_EQ(LipWeight(), 100.0f);
}

TEST_F(ExpressionLevelTest, AFailedLevelOpensBothEyesWideAndDropsTheLips) {
    BuildLevel(2);  // 6 is a nose copy: fixing it fails the level
    AddExpressions();
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    tray_->Button_OnClicked(6);
    // Shoots whatever part comes up until the level ends. If no part turns up, the assertion
    // leaves the test, so the loop cannot spin forever.
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        ShootActivePerfectly();
    }
    // Nothing shows before the parts controller reports the end, 0.5 s later.
    for (game::Eye* eye : {left_, right_}) {
        // Both the moving and the resting status are ruled out, since either would mean the eye
        // had reacted too early.
        EXPECT_NE(eye->Status(), game::Eye::EyelidShapeStatus::Spreading);
        EXPECT_NE(eye->Status(), game::Eye::EyelidShapeStatus::Spread);
    }
    Seconds(3.0f);
    // The lids and the lips have different failure targets. Even a lip at 100 has only 200 to
    // fall, about 1.3 s at 150 per second, so 3 s covers the delay and the move.
    EXPECT_EQ(LeftWeight(), -50.0f);
    EXPECT_EQ(RightWeight(), -50.0f);
    EXPECT_EQ(LipWeight(), -100.0f);
}

}  // namespace
