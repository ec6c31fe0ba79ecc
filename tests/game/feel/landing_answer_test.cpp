// What a landing shows: the grade and text of its points, the burst at the landing
// point, the part's squash that settles back, the rising text that goes away, and
// the head's shake on a duplicate that ends where it began. Played through real
// touches on the test face.
#include "game/feel/landing_answer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/particle_renderer.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/face/level_play_fixture.h"

namespace {

using game::LandingGrade;

// The table fixes an order of precedence. A duplicate is graded first, whatever it cost: -48
// points still give Duplicate and "x". Next, a part after a duplicate is Lost even on its place
// with 0 points. Then negative points mean Lost on or off the place, and only from 0 points up
// does the place choose between Reached and Partly.
TEST(LandingGradeTest, GradeAndTextFollowThePointsAndThePlace) {
    struct Case {
        bool isDuplicate, isAfterDuplicate, isAtCorrectPosition;
        int points;
        LandingGrade grade;
        const char* text;
    } cases[] = {
        {false, false, true, 12, LandingGrade::Reached, "+12"},
        {false, false, false, 5, LandingGrade::Partly, "+5"},
        {false, false, false, 0, LandingGrade::Partly, "+0"},
        {false, false, true, 0, LandingGrade::Reached, "+0"},
        {false, false, false, -7, LandingGrade::Lost, "-7"},
        {false, false, true, -2, LandingGrade::Lost, "-2"},  // a place reached can cost points
        {true, false, true, -48, LandingGrade::Duplicate, "x"},
        {true, false, false, 0, LandingGrade::Duplicate, "x"},
        {true, true, true, 0, LandingGrade::Duplicate, "x"},  // a second duplicate
        // Once a duplicate lost the level, a part on its place earns nothing.
        {false, true, true, 0, LandingGrade::Lost, "+0"},
        {false, true, false, 0, LandingGrade::Lost, "+0"},
    };
    for (const Case& c : cases) {
        const LandingGrade grade =
            game::GradeLanding(c.isDuplicate, c.isAfterDuplicate, c.isAtCorrectPosition, c.points);
        EXPECT_EQ(grade, c.grade) << c.text;
        EXPECT_EQ(game::LandingText(grade, c.points), c.text);
    }
}

// Tests call BuildLevel first, then AddAnswer, and only then aim a part, so the answer is already
// in the scene when the first part lands. The pointers below are null until AddAnswer has run, and
// the objects they point to belong to the scene.
class LandingAnswerTest : public game_test::LevelFixture {
  protected:
    // The answer with its burst, its text template on a canvas and both cameras.
    void AddAnswer() {
        engine::SceneObject& worldCam = scene_.CreateObject("Camera");
        worldCam.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        auto& world = worldCam.AddComponent<engine::Camera>();
        engine::SceneObject& uiCam = scene_.CreateObject("UiCamera");
        auto& ui = uiCam.AddComponent<engine::Camera>();
        ui.projection = engine::CameraProjection::Orthographic;

        engine::SceneObject& canvas = scene_.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        engine::SceneObject& text = scene_.CreateObject("PointsText", &canvas);
        text.AddComponent<engine::UiRect>();
        auto& label = text.AddComponent<engine::Text>();
        // The template stays inactive, so ShownTexts, which takes active children only, counts the
        // copies and not the template itself.
        text.SetActive(false);

        engine::SceneObject& burstObject = scene_.CreateObject("Burst");
        auto& emitter = burstObject.AddComponent<engine::ParticleEmitter>();
        // With no play on enabling, no loop and a zero rate, the emitter makes nothing by itself,
        // so a particle counted in a test comes from a landing. The lifetime of 0.5 s lets the
        // burst die out before the first landing test ends.
        emitter.playWhenEnabled = false;
        emitter.looping = false;
        emitter.emissionRate = 0.0f;
        emitter.startLifetime = 0.5f;
        burstObject.AddComponent<engine::ParticleRenderer>();

        engine::SceneObject& o = scene_.CreateObject("Answer");
        // The object is inactive while its component is added and wired, so the answer first
        // becomes active with all four references set.
        o.SetActive(false);
        answer_ = &o.AddComponent<game::LandingAnswer>();
        answer_->burst = &emitter;
        answer_->pointsText = &label;
        answer_->worldCamera = &world;
        answer_->uiCamera = &ui;
        o.SetActive(true);
        canvas_ = &canvas;
        emitter_ = &emitter;
    }

    // The copies of the text template that are on screen now.
    std::vector<engine::Text*> ShownTexts() const {
        // Copies come back in child order. Tests with several landings take the last one as the
        // newest, which holds as long as new copies are added at the end of the canvas. Children
        // without a text, such as the top bar of a later test, are passed over.
        std::vector<engine::Text*> out;
        for (size_t i = 0; i < canvas_->ChildCount(); ++i) {
            engine::SceneObject& child = canvas_->Child(i);
            if (child.ActiveSelf())
                if (auto* t = child.GetComponent<engine::Text>()) out.push_back(t);
        }
        return out;
    }

    game::LandingAnswer* answer_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
    engine::ParticleEmitter* emitter_ = nullptr;
};

TEST_F(LandingAnswerTest, APerfectLandingBurstsSquashesAndShowsItsPointsInGreen) {
    BuildLevel(0);
    AddAnswer();
    ASSERT_TRUE(WaitForActivePart());
    game::FaceParts* part = ActivePart();
    engine::SceneObject* mesh = part->mesh.Get();
    ASSERT_NE(mesh, nullptr);
    // The resting scale and the score are read before the shot, because the landing changes both.
    const engine::Vec3 rest = mesh->GetTransform().LocalScale();
    const int before = score_->score;

    AimAndRelease(part->CloneInput()->CorrectAngles());
    // The loop stops on the very frame the part becomes Fixed, within 60 frames at most, so the
    // checks that follow see the burst and the text at their start and not partway through.
    for (int i = 0; i < 60 && part->status != game::PartsStatus::Fixed; ++i) Frames(1);
    ASSERT_EQ(part->status, game::PartsStatus::Fixed);

    EXPECT_EQ(answer_->LandingCount(), 1);
    EXPECT_EQ(answer_->LastGrade(), LandingGrade::Reached);
    // The points shown must be what the score really gained: a score going from 0 to 12 has to
    // give 12 here and "+12" in the text.
    EXPECT_EQ(answer_->LastPoints(), score_->score - before);
    EXPECT_GT(answer_->LastPoints(), 0);
    EXPECT_GT(emitter_->ParticleCount(), 0);
    EXPECT_LT((emitter_->GetTransform().Position() - mesh->GetTransform().Position()).Magnitude(),
              1e-4f)
        << "the burst starts where the part landed";
    const auto texts = ShownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), "+" + std::to_string(answer_->LastPoints()));
    EXPECT_EQ(texts[0]->color.g, answer_->reachedColor.g);
    const float startY = texts[0]->GetTransform().Position().y;

    Frames(4);  // the impact squashes the mesh, not the part
    EXPECT_NE(mesh->GetTransform().LocalScale(), rest);
    EXPECT_EQ(part->GetTransform().LocalScale(), engine::Vec3(1.0f, 1.0f, 1.0f));

    // Both phases of the squash and a margin of 0.05 s have passed here, so the scale is compared
    // exactly: a mesh left slightly off its size would fail.
    Seconds(answer_->squashSeconds + answer_->settleSeconds + 0.05f);
    EXPECT_EQ(mesh->GetTransform().LocalScale(), rest) << "it settles back to its own size";
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_GT(ShownTexts()[0]->GetTransform().Position().y, startY) << "the points rise";

    // A whole textSeconds is added to the time already run since the landing, so the text has
    // outlived its time whatever the squash settings are.
    Seconds(answer_->textSeconds);
    EXPECT_TRUE(ShownTexts().empty()) << "the text goes away";
    EXPECT_EQ(emitter_->ParticleCount(), 0) << "and so does the burst";
}

// With the top bar's lower edge right at the landing point, the points still climb
// their whole way, from lower down, and their top never passes the bar.
TEST_F(LandingAnswerTest, ThePointsClimbUnderTheTopBar) {
    BuildLevel(0);
    AddAnswer();
    ASSERT_TRUE(WaitForActivePart());
    game::FaceParts* part = ActivePart();
    // The landing point goes from the world to the screen through one camera and from the screen
    // to the canvas through the other, which gives its height in the units the bar and the texts
    // are placed in.
    const engine::Vec3 onScreen = answer_->worldCamera->ToScreen(part->correctPosition);
    const float landingY = answer_->uiCamera->FromScreen({onScreen.x, onScreen.y, 0.0f}).y;
    engine::SceneObject& barObject = scene_.CreateObject("TopBar", canvas_);
    auto& bar = barObject.AddComponent<engine::UiRect>();
    bar.SetSizeBeyondAnchors({600.0f, 100.0f});
    // The bar is 100 high and placed by its centre, so its lower edge lies 50 below its position.
    // With a landing at 200 the centre is at 250 and the bar covers 200 to 300.
    barObject.GetTransform().SetPosition({0.0f, landingY + 50.0f, 0.0f});
    ASSERT_NEAR(bar.GetWorldRect().y, landingY, 1e-3f);
    answer_->ceilingBar = &bar;

    AimAndRelease(part->CloneInput()->CorrectAngles());
    for (int i = 0; i < 60 && answer_->LandingCount() == 0; ++i) Frames(1);
    ASSERT_EQ(answer_->LandingCount(), 1);
    ASSERT_EQ(ShownTexts().size(), 1u);
    // This transform is read only before the loop below, since the copy goes away during it. Later
    // checks use the saved numbers.
    const engine::Transform& text = ShownTexts()[0]->GetTransform();
    const float startY = text.Position().y;
    float highestTop = -1e9f;
    float highestY = startY;
    // The text is followed through its whole life, and its highest top and position are kept, so a
    // bar crossed for a single frame is noticed too.
    while (!ShownTexts().empty()) {
        const engine::Rect r =
            ShownTexts()[0]->Owner().GetComponent<engine::UiRect>()->GetWorldRect();
        // A rect's y is its lower edge, so the top is y plus height: a text at 180 that is 15 high
        // reaches 195.
        highestTop = std::max(highestTop, r.y + r.height);
        highestY = std::max(highestY, ShownTexts()[0]->GetTransform().Position().y);
        Frames(1);
    }
    EXPECT_LE(highestTop, landingY + 1e-3f) << "the points crossed the bar";
    EXPECT_GT(highestTop, landingY - 5.0f) << "they climb up to it";
    // Stopping short at the bar would pass the two checks above. This one asks for over 95 of a
    // rise of 100, so the start has to move down instead.
    EXPECT_GT(highestY - startY, answer_->textRise * 0.95f) << "the whole way";
}

// The three landings build on each other in one level: the copy counts as a duplicate only because
// a nose has landed, and the last part is graded Lost only because a duplicate came before it.
TEST_F(LandingAnswerTest, AMissedPlaceShowsAmberADuplicateShakesTheHeadWithARedXAndAfterIt) {
    BuildLevel(2);  // parts 0..5 the defaults, 6 a nose copy
    AddAnswer();
    ASSERT_TRUE(WaitForActivePart());
    // The nose well off its place: points for nothing, or few.
    AimAndRelease(ActivePart()->CloneInput()->CorrectAngles() + engine::Vec2(6.0f, 0.0f));
    Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    ASSERT_EQ(answer_->LandingCount(), 1);
    EXPECT_EQ(answer_->LastGrade(), LandingGrade::Partly);
    EXPECT_EQ(ShownTexts().back()->color.r, answer_->partlyColor.r);

    tray_->Button_OnClicked(6);
    ASSERT_TRUE(WaitForActivePart());
    // The rotation is saved before the duplicate is shot, as the shake starts with its landing.
    engine::Transform& head = controller_->face->GetTransform();
    const engine::Quat rest = head.LocalRotation();
    AimAndRelease(ActivePart()->CloneInput()->CorrectAngles());
    bool hasTurned = false;
    for (int i = 0; i < 60 && answer_->LandingCount() < 2; ++i) Frames(1);
    ASSERT_EQ(answer_->LandingCount(), 2);
    EXPECT_EQ(answer_->LastGrade(), LandingGrade::Duplicate);
    EXPECT_EQ(ShownTexts().back()->GetText(), "x");
    EXPECT_EQ(ShownTexts().back()->color.r, answer_->lostColor.r);
    // The turn is looked for over ten frames, because a shaking head passes through its resting
    // angle and a single frame could catch it there.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        hasTurned = hasTurned || engine::Quat::Angle(head.LocalRotation(), rest) > 1.0f;
    }
    EXPECT_TRUE(hasTurned) << "the head shakes";
    Seconds(answer_->shakeSeconds);
    EXPECT_LT(engine::Quat::Angle(head.LocalRotation(), rest), 1e-3f) << "and ends where it began";

    // The level is lost now: a part on its own place is not shown as a good shot.
    tray_->Button_OnClicked(1);
    ASSERT_TRUE(WaitForActivePart());
    AimAndRelease(ActivePart()->CloneInput()->CorrectAngles());
    for (int i = 0; i < 60 && answer_->LandingCount() < 3; ++i) Frames(1);
    ASSERT_EQ(answer_->LandingCount(), 3);
    EXPECT_EQ(answer_->LastGrade(), LandingGrade::Lost);
    EXPECT_EQ(ShownTexts().back()->color.r, answer_->lostColor.r);
}

}  // namespace
