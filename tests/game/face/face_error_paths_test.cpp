// The face's and the parts controller's failure paths: broken face data, a copy of a
// part the face lacks, an index past the list, and a level that puts every type on
// the face without earning a star.
#include "game/face/face.h"
#include "game/face/face_parts.h"
#include "tests/game/face/level_play_fixture.h"

using engine::LogLevel;
using engine::Vec3;
using game::FacePartsType;
using game_test::LevelFixture;

namespace {

// A face built in code: its container holds one part per entry of `types`, in order.
game::Face& MakeFace(engine::Scene& scene, std::initializer_list<FacePartsType> types) {
    engine::SceneObject& root = scene.CreateObject("Broken face");
    root.SetActive(false);
    engine::SceneObject& container = scene.CreateObject("Parts", &root);
    for (FacePartsType type : types) {
        engine::SceneObject& partObject =
            scene.CreateObject(game::FacePartsTypeName(type), &container);
        auto& part = partObject.AddComponent<game::FaceParts>();
        part.partsType = type;
        engine::SceneObject& mesh = scene.CreateObject("Mesh", &partObject);
        mesh.GetTransform().SetPosition({0.1f * part.partsIndex, 0.2f, -1.0f});
        part.mesh = &mesh;
    }
    game::Face& face = root.AddComponent<game::Face>();
    face.facePartsContainer = &container;
    root.SetActive(true);
    return face;
}

}  // namespace

TEST_F(LevelFixture, AFaceWithTheSamePartTwiceWarnsAndKeepsTheFirstAsDefault) {
    BuildLevel(0);
    const size_t before = controller_->partsList.size();
    game::Face& face =
        MakeFace(scene_, {FacePartsType::Nose, FacePartsType::Mouth, FacePartsType::Nose});
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Face has the same parts."), 1);
    engine::SceneObject* container = face.facePartsContainer.Get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(face.defaultPartsArr[0].Get(), container->Child(0).GetComponent<game::FaceParts>());
    EXPECT_EQ(face.defaultPartsArr[1].Get(), container->Child(1).GetComponent<game::FaceParts>());
    // The second nose is still a part: it registered like the others.
    EXPECT_EQ(controller_->partsList.size(), before + 3);
    EXPECT_EQ(container->Child(2).GetComponent<game::FaceParts>()->partsIndex,
              static_cast<int>(before + 2));
}

TEST_F(LevelFixture, CopyingAPartTheFaceLacksWarnsAndAddsNothing) {
    BuildLevel(0);
    game::Face& face = MakeFace(scene_, {FacePartsType::Nose});
    const size_t before = controller_->partsList.size();
    face.CopyParts(FacePartsType::Eyebrow_Left);
    EXPECT_TRUE(log_.Has(LogLevel::Warning, "Cannot copy parts: face loses parts Eyebrow_Left"));
    EXPECT_EQ(controller_->partsList.size(), before);
    face.CopyParts(FacePartsType::Nose);  // the type it has still copies
    EXPECT_EQ(controller_->partsList.size(), before + 1);
}

TEST_F(LevelFixture, AnIndexPastThePartsListIsLoggedAndActivatesNothing) {
    BuildLevel(0, false);
    ASSERT_EQ(controller_->partsList.size(), 6u);
    EXPECT_EQ(controller_->GetParts(6), nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Info, "Wrong index: 6"));
    Seconds(0.2f);  // play begins; without a tray nothing is pressed
    controller_->ActivatePartsAtStartPosition(9);
    EXPECT_TRUE(log_.Has(LogLevel::Info, "Wrong index: 9"));
    for (const auto& ref : controller_->partsList) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->Owner().ActiveSelf()) << game::FacePartsTypeName(ref->partsType);
        EXPECT_EQ(ref->Clone(), nullptr);
    }
}

TEST_F(LevelFixture, EveryTypeFixedWithoutAStarFailsAndRecoloursTheFace) {
    BuildLevel(0);
    for (int shot = 0; shot < 6; ++shot) {
        ASSERT_TRUE(WaitForActivePart()) << "shot " << shot;
        AimAndRelease({40.0f, -12.0f});  // every part far off its place
        Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    }
    ASSERT_EQ(gm_->state, game::GameManager::GameState::End);
    EXPECT_LT(score_->score, 55);
    EXPECT_EQ(score_->stars, 0);
    EXPECT_EQ(prefs_.Store().GetInt("LEVEL"), 0);  // a failure saves nothing
    game::Face* face = controller_->face.Get();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->faceColorChanger.Get(), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(face->faceColorChanger->GoalHsv(), Vec3(0.05f, 1.0f, 0.7f));
}
