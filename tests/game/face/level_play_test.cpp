/*
 * Plays whole levels without a display: a test builds a saved level through the fixture, drives it
 * with simulated touches, tray presses and stretches of frame time, then checks what the
 * controller, score, preferences and face hold. A typical shot waits for a part in its Aim state,
 * drags and releases, and lets the flight time pass. The wait has to come first, because a new
 * part hears touches only after its first frame. Tests that look only at the parts list leave the
 * tray out and run no frames, since the face is already loaded when the level is built.
 */
#include <cmath>

#include "game/face/face.h"
#include "tests/game/face/level_play_fixture.h"

using engine::Vec2;
using engine::Vec3;
using game::FacePartsType;
using game::PartsStatus;
using game_test::LevelFixture;

namespace {

// Projects `through` onto the sphere around `centre`; the two must differ, or there is no
// direction to normalise. With centre (0, 0, 0), radius 1 and through (0, 0, -20) the result is
// (0, 0, -1).
Vec3 SurfacePointTowards(Vec3 centre, float radius, Vec3 through) {
    return centre + (through - centre).Normalized() * radius;
}

}  // namespace

TEST_F(LevelFixture, DefaultPartsRegisterInTypeOrderWhateverTheChildOrder) {
    BuildLevel(1, false);  // row 1: the toon test face, parts listed out of order
    game::Face* face = controller_->face.Get();
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(controller_->partsList.size(), 6u);
    // The slot number is compared with the numeric value of the part's type, so the array can be
    // indexed by type.
    for (int t = 0; t < 6; ++t) {
        game::FaceParts* def = face->defaultPartsArr[static_cast<size_t>(t)].Get();
        ASSERT_NE(def, nullptr) << t;
        EXPECT_EQ(static_cast<int>(def->partsType), t);
    }
}

TEST_F(LevelFixture, ExtraPartsAreCopiesAtTheDefaultsCorrectPlace) {
    BuildLevel(2, false);  // row 2: one extra nose, two extra mouths
    // Six defaults plus one nose and two mouths make nine. The extras are appended, so they take
    // indices 6, 7 and 8, and index 6 is also the number a tray press uses for the nose copy.
    ASSERT_EQ(controller_->partsList.size(), 9u);
    game::Face* face = controller_->face.Get();
    const Vec3 nose = face->defaultPartsArr[0]->correctPosition;
    const Vec3 mouth = face->defaultPartsArr[1]->correctPosition;
    EXPECT_EQ(controller_->partsList[6]->partsType, FacePartsType::Nose);
    EXPECT_EQ(controller_->partsList[6]->correctPosition, nose);
    EXPECT_EQ(controller_->partsList[6]->partsIndex, 6);
    for (size_t i : {7u, 8u}) {
        EXPECT_EQ(controller_->partsList[i]->partsType, FacePartsType::Mouth);
        EXPECT_EQ(controller_->partsList[i]->correctPosition, mouth);
    }
}

// A release without a drag is judged at angles (0, 0), so it lands straight ahead of
// the face's centre, not on the line towards the start position below it.
TEST_F(LevelFixture, ReleaseWithoutDragLandsStraightAheadWhereItsAnglesAreJudged) {
    BuildLevel(0);
    ASSERT_TRUE(WaitForActivePart());
    game::FaceParts* part = ActivePart();
    const Vec3 start = controller_->StartPosition();
    EXPECT_EQ(part->GetTransform().Position(), start);
    // Press and release share one point, so the drag is zero and both angles stay 0.
    Touch(engine::TouchPhase::Began, {540, 1300});
    Touch(engine::TouchPhase::Ended, {540, 1300});
    EXPECT_EQ(part->status, PartsStatus::Shoot);
    // This has to outlast the flight, or the part would still be in its Shoot state.
    Seconds(0.4f);
    EXPECT_EQ(part->status, PartsStatus::Fixed);
    // The direction point has x = y = 0 instead of the real start position, which gives (0, 0,
    // -1). A landing on the line towards the lower start would have a negative y and fail the
    // distance check.
    const Vec3 expected = SurfacePointTowards({0, 0, 0}, 1.0f, {0, 0, -20});
    EXPECT_LT(Vec3::Distance(part->GetTransform().Position(), expected), 1e-3f);
    EXPECT_EQ(part->rotationAngles, Vec2(0, 0));
    EXPECT_EQ(part->Clone(), nullptr);
}

TEST_F(LevelFixture, SixPerfectShotsWinWithFullScoreAndSaveTheNextLevel) {
    BuildLevel(0);
    for (int shot = 0; shot < 6; ++shot) {
        ASSERT_TRUE(WaitForActivePart()) << "shot " << shot;
        ShootActivePerfectly();
    }
    EXPECT_EQ(gm_->state, game::GameManager::GameState::End);
    EXPECT_EQ(score_->score, 100);
    EXPECT_EQ(score_->stars, 3);
    EXPECT_EQ(prefs_.Store().GetInt("LEVEL"), 1);
    // Nothing else comes up by itself after the end.
    Seconds(1.0f);
    // An index of -1 means that no part is being aimed; the fixture's wait relies on the same
    // convention.
    EXPECT_EQ(controller_->ActiveIndex(), -1);
    for (auto& part : controller_->partsList) EXPECT_EQ(part->status, PartsStatus::Fixed);
}

TEST_F(LevelFixture, FixingADuplicateFailsZeroesTheScoreAndRecoloursLater) {
    BuildLevel(2);  // nine parts: 0..5 the defaults, 6 a nose copy, 7 and 8 mouth copies
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();  // the nose
    // One nose must already be attached, as that is what turns the copy into a duplicate.
    ASSERT_EQ(controller_->AttachedCount(FacePartsType::Nose), 1);
    // Pick the nose copy from the tray before the automatic press.
    tray_->Button_OnClicked(6);
    ASSERT_TRUE(WaitForActivePart());
    ASSERT_EQ(controller_->ActiveIndex(), 6);
    EXPECT_TRUE(ActivePart()->isIncorrectParts);
    ShootActivePerfectly();
    // Nose comes before the missing mouth: the score is gone at once.
    EXPECT_EQ(score_->score, 0);
    // The score manager is switched off too, and the perfect shots that follow must leave the
    // score at 0.
    EXPECT_FALSE(score_->IsEnabled());
    // The number of remaining shots is left open. The assertion on the wait ends the test if no
    // further part comes up, so the loop cannot spin forever.
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        ShootActivePerfectly();
    }
    EXPECT_EQ(score_->score, 0);
    EXPECT_EQ(prefs_.Store().GetInt("LEVEL"), 2);  // a failure saves nothing
    game::Face* face = controller_->face.Get();
    ASSERT_NE(face->faceColorChanger.Get(), nullptr);
    // The shot's wait left the clock a few frames past the end.
    EXPECT_FALSE(face->faceColorChanger->IsChanging());
    // The two waits bracket the delay: no change has begun after 0.35 s, and the goal colour is
    // set by 0.5 s.
    Seconds(0.35f);
    EXPECT_FALSE(face->faceColorChanger->IsChanging());
    Seconds(0.15f);
    EXPECT_EQ(face->faceColorChanger->GoalHsv(), Vec3(0.05f, 1.0f, 0.7f));
}

TEST_F(LevelFixture, OrbitAlwaysHasTenPointsStrictlyBetweenSlingAndLanding) {
    BuildLevel(0);
    ASSERT_TRUE(WaitForActivePart());
    game::FaceParts* part = ActivePart();
    // Offsets are taken from the press point, so each replaces the one before instead of adding to
    // it. The last reaches y = 1300 + 900 = 2200, beyond the 1920 high screen.
    const Vec2 drags[] = {{0, 0}, {40, -30}, {-200, 150}, {300, 400}, {-500, -300}, {5, 900}};
    Touch(engine::TouchPhase::Began, {540, 1300});
    for (Vec2 d : drags) {
        Touch(engine::TouchPhase::Moved, Vec2{540, 1300} + d);
        const auto& points = part->OrbitPoints();
        ASSERT_EQ(points.size(), 10u);
        // Both ends are read again for every drag, because the landing preview follows the aim.
        const Vec3 from = part->GetTransform().Position();
        const Vec3 to = part->Clone()->GetTransform().Position();
        const Vec3 line = to - from;
        float last = 0.0f;
        for (const Vec3& p : points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // Projects the dot onto the straight line: t is 0 at the sling and 1 at the landing,
            // so a rising t below 1 proves order and bounds together.
            float t = Vec3::Dot(p - from, line) / line.SqrMagnitude();
            EXPECT_GT(t, last);
            EXPECT_LT(t, 1.0f);
            last = t;
        }
    }
}

TEST_F(LevelFixture, TrayPressDuringAFlightIsIgnoredAndThePartLandsOnce) {
    BuildLevel(0);
    ASSERT_TRUE(WaitForActivePart());
    game::FaceParts* first = ActivePart();
    Touch(engine::TouchPhase::Began, {540, 1300});
    Touch(engine::TouchPhase::Ended, {540, 1300});
    ASSERT_EQ(first->status, PartsStatus::Shoot);
    // Pressed while part 0 is still flying; the active index must not jump to 3.
    tray_->Button_OnClicked(3);
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    Seconds(0.4f);
    EXPECT_EQ(first->status, PartsStatus::Fixed);
    EXPECT_EQ(controller_->AttachedCount(first->partsType), 1);
    // The tray carries on with the next part as usual.
    ASSERT_TRUE(WaitForActivePart());
    EXPECT_EQ(controller_->ActiveIndex(), 1);
}

TEST_F(LevelFixture, MissingFaceTemplateEndsTheLevelAsFailedWithAClearError) {
    // Replaced before the level is built, because building it registers the resources and loads
    // the face straight away.
    resources_ =
        engine::Resources(std::filesystem::path(FACESLING_TEST_DATA_DIR) / "nowhere", &Registry());
    BuildLevel(0);
    EXPECT_TRUE(
        log_.Has(engine::LogLevel::Error, "Face template could not be loaded: Prefabs/Faces/abby"));
    // No shot is fired here: the level has to reach its end from the failed load alone.
    Seconds(0.3f);
    EXPECT_EQ(gm_->state, game::GameManager::GameState::End);
    EXPECT_EQ(prefs_.Store().GetInt("LEVEL"), 0);
}
