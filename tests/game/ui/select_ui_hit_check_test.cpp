// SelectUiHitCheck through real touches: a touch that begins on the tray never aims,
// and pressing a tray button, dragging out and letting go picks that part.

#include "game/ui/select_ui_hit_check.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/ui/tray_fixture.h"

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using game_test::TrayFixture;

namespace {

class TrayDragTest : public TrayFixture {
  protected:
    // The aim of the active part, which no tray touch may change.
    void ExpectAimUntouched() {
        game::PartsInput* input = ActivePart()->CloneInput();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->GetRotationAngles(), Vec2(0, 0));
        EXPECT_FALSE(input->IsTouchBegan());
    }
};

TEST_F(TrayDragTest, DragFromTheTrayActivatesThatPart) {
    BuildTrayLevel();
    StartPlay();
    game::FaceParts* first = ActivePart();
    game::PartsButton* button = Button(3);
    const Vec3 modelAt = button->mesh->GetTransform().Position();

    Touch(TouchPhase::Began, ButtonCentre(3));
    EXPECT_EQ(hitCheck_->PressedButton(), button);
    Touch(TouchPhase::Moved, ButtonCentre(3) + Vec2(0, 60));  // still inside the tray
    EXPECT_EQ(button->CloneMesh(), nullptr);
    Touch(TouchPhase::Moved, OverFace());  // leaves the tray: the preview appears in place
    engine::SceneObject* preview = button->CloneMesh();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ActiveInHierarchy());
    EXPECT_EQ(preview->GetTransform().Position(), modelAt);
    Touch(TouchPhase::Moved, {700, 1200});  // and then follows the finger in x and y
    EXPECT_EQ(preview->GetTransform().Position(), Vec3(700, 1200, modelAt.z));
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    Touch(TouchPhase::Ended, {700, 1200});

    EXPECT_EQ(controller_->ActiveIndex(), 3);
    EXPECT_EQ(tray_->CurrentIndex(), 3);
    EXPECT_EQ(ActivePart()->GetTransform().Position(), controller_->StartPosition());
    EXPECT_TRUE(IsDisabled(3));
    EXPECT_TRUE(IsEnabled(0));
    EXPECT_EQ(first->Clone(), nullptr);
    // The preview is back on the button's model and hidden.
    EXPECT_FALSE(preview->ActiveSelf());
    EXPECT_EQ(preview->GetTransform().Position(), modelAt);
    EXPECT_EQ(hitCheck_->PressedButton(), nullptr);
    EXPECT_FALSE(hitCheck_->IsDragSuccess());

    // Aiming starts with the next touch.
    ASSERT_TRUE(WaitForActivePart());
    Touch(TouchPhase::Began, {540, 1300});
    Touch(TouchPhase::Moved, {630, 1300});
    EXPECT_NEAR(ActivePart()->CloneInput()->GetRotationAngles().x, -10.0f, 1e-3f);
}

TEST_F(TrayDragTest, OnAHalfSizeWindowTheTrayAndThePreviewFollowScreenPixels) {
    BuildTrayLevel(0, {540, 960});  // the desktop window: the canvas scales by 0.5
    StartPlay();
    ASSERT_FLOAT_EQ(canvas_->ScaleFactor(), 0.5f);
    game::PartsButton* button = Button(5);
    EXPECT_TRUE(hitCheck_->CheckPointHitUi({539, 149}));
    EXPECT_FALSE(hitCheck_->CheckPointHitUi({539, 151}));
    Touch(TouchPhase::Began, ButtonCentre(5));
    EXPECT_EQ(hitCheck_->PressedButton(), button);
    Touch(TouchPhase::Moved, {270, 160});  // just above the tray's 150 pixels
    ASSERT_NE(button->CloneMesh(), nullptr);
    Touch(TouchPhase::Moved, {100, 700});
    const Vec3 at = button->CloneMesh()->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 700.0f);
    Touch(TouchPhase::Ended, {100, 700});
    EXPECT_EQ(controller_->ActiveIndex(), 5);
    // The aim also measures in this screen's pixels: 45 px right is -10 degrees.
    ASSERT_TRUE(WaitForActivePart());
    Touch(TouchPhase::Began, {270, 600});
    Touch(TouchPhase::Moved, {315, 600});
    EXPECT_NEAR(ActivePart()->CloneInput()->GetRotationAngles().x, -10.0f, 1e-3f);
}

TEST_F(TrayDragTest, ATouchThatBeginsOnTheTrayNeverAims) {
    BuildTrayLevel();
    StartPlay();
    const Vec3 cloneAt = ActivePart()->Clone()->GetTransform().Position();
    const Vec2 starts[] = {ButtonCentre(2), EmptyTraySpot(), ButtonCentre(0), {1079, 299}};
    for (Vec2 start : starts) {
        SCOPED_TRACE(testing::Message() << "from (" << start.x << ", " << start.y << ")");
        Touch(TouchPhase::Began, start);
        ExpectAimUntouched();
        Touch(TouchPhase::Moved, start + Vec2(0, 30));
        Touch(TouchPhase::Moved, OverFace());
        Touch(TouchPhase::Moved, OverFace() + Vec2(-300, 200));
        ExpectAimUntouched();
        EXPECT_EQ(ActivePart()->Clone()->GetTransform().Position(), cloneAt);
        Touch(TouchPhase::Ended, OverFace() + Vec2(-300, 200));
        ASSERT_TRUE(WaitForActivePart());
        ExpectAimUntouched();
        // Put part 0 back for the next start, so the same clone is measured.
        if (controller_->ActiveIndex() != 0) {
            Tap(ButtonCentre(0));
            ASSERT_TRUE(WaitForActivePart());
        }
    }
    // A point just above the tray aims as usual.
    Touch(TouchPhase::Began, {540, 301});
    EXPECT_TRUE(ActivePart()->CloneInput()->IsTouchBegan());
}

// A button of its own above the tray (the sound toggle) takes the touches that begin on
// it: they press it and never aim, so a tap on it shoots nothing. Switched off or
// hidden, it takes none.
TEST_F(TrayDragTest, ATouchThatBeginsOnAnotherButtonPressesItAndNeverAims) {
    BuildTrayLevel();
    engine::SceneObject& toggleObject = scene_.CreateObject("Toggle", &canvas_->Owner());
    auto& toggleRect = toggleObject.AddComponent<engine::UiRect>();
    toggleRect.SetPlacement({1, 1}, {1, 1}, {-90, -60}, {110, 110});
    auto& toggle = toggleObject.AddComponent<engine::Button>();
    int clicks = 0;
    toggle.onClick.Add(toggle, [&clicks] { ++clicks; });
    hitCheck_->otherButtons.push_back(&toggle);
    StartPlay();
    const Vec2 onToggle = OnScreen({1080 - 90, 1920 - 60});
    ASSERT_TRUE(hitCheck_->IsOnOtherButton(onToggle));
    EXPECT_FALSE(hitCheck_->IsOnOtherButton(OverFace()));

    Tap(onToggle);
    EXPECT_EQ(clicks, 1);
    ExpectAimUntouched();
    EXPECT_EQ(ActivePart()->status, game::PartsStatus::Aim) << "the tap shot the part";

    toggle.SetInteractable(false);
    Touch(TouchPhase::Began, onToggle);
    EXPECT_TRUE(ActivePart()->CloneInput()->IsTouchBegan()) << "a switched-off button";
    Touch(TouchPhase::Ended, onToggle);  // a shot, as from anywhere above the tray
    ASSERT_TRUE(WaitForActivePart());
    ASSERT_FALSE(ActivePart()->CloneInput()->IsTouchBegan());
    toggle.SetInteractable(true);
    toggleObject.SetActive(false);
    Touch(TouchPhase::Began, onToggle);
    EXPECT_TRUE(ActivePart()->CloneInput()->IsTouchBegan()) << "a hidden button";
}

TEST_F(TrayDragTest, ReleaseInsideTheTrayPressesNothing) {
    BuildTrayLevel();
    StartPlay();
    Drag(ButtonCentre(3), {ButtonCentre(3) + Vec2(0, 80), EmptyTraySpot()});
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_EQ(tray_->CurrentIndex(), 0);
    EXPECT_TRUE(IsEnabled(3));
    EXPECT_EQ(Button(3)->CloneMesh(), nullptr);
    EXPECT_FALSE(hitCheck_->IsDragSuccess());
    // A release back on the button it began on is the button's own tap.
    Drag(ButtonCentre(3), {ButtonCentre(3) + Vec2(30, 0), ButtonCentre(3)});
    EXPECT_EQ(controller_->ActiveIndex(), 3);
}

TEST_F(TrayDragTest, TheCurrentButtonGivesNoPreviewAndPressesNothing) {
    BuildTrayLevel();
    StartPlay();
    Drag(ButtonCentre(0), {OverFace(), {700, 1200}});
    EXPECT_EQ(Button(0)->CloneMesh(), nullptr);
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_TRUE(IsDisabled(0));
    ExpectAimUntouched();
}

TEST_F(TrayDragTest, ALaterTouchFromAnEmptySpotPressesNoButton) {
    BuildTrayLevel();
    StartPlay();
    Drag(ButtonCentre(4), {ButtonCentre(4) + Vec2(0, 60)});  // began on button 4, stayed inside
    Drag(EmptyTraySpot(), {OverFace(), {700, 1200}});
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_EQ(Button(4)->CloneMesh(), nullptr);
    EXPECT_TRUE(IsEnabled(4));
    ExpectAimUntouched();
}

TEST_F(TrayDragTest, ComingBackOverTheTrayStillPressesOnRelease) {
    BuildTrayLevel();
    StartPlay();
    int clicks = 0;
    Button(3)->UiButton()->onClick.Add([&clicks] { ++clicks; });
    Drag(ButtonCentre(3), {OverFace(), ButtonCentre(3)});
    EXPECT_EQ(controller_->ActiveIndex(), 3);
    EXPECT_EQ(clicks, 1);  // pressed once, not again as a tap on the button
    EXPECT_FALSE(Button(3)->CloneMesh()->ActiveSelf());
}

TEST_F(TrayDragTest, ACancelledDragHidesThePreviewAndTheNextTouchPressesNothing) {
    BuildTrayLevel();
    StartPlay();
    game::PartsButton* button = Button(3);
    const Vec3 modelAt = button->mesh->GetTransform().Position();
    Touch(TouchPhase::Began, ButtonCentre(3));
    Touch(TouchPhase::Moved, OverFace());
    Touch(TouchPhase::Moved, {700, 1200});
    ASSERT_TRUE(button->CloneMesh()->ActiveSelf());
    Touch(TouchPhase::Cancelled, {700, 1200});  // the system took the touch away
    EXPECT_FALSE(button->CloneMesh()->ActiveSelf());
    EXPECT_EQ(button->CloneMesh()->GetTransform().Position(), modelAt);
    EXPECT_EQ(hitCheck_->PressedButton(), nullptr);
    EXPECT_FALSE(hitCheck_->IsDragSuccess());
    // The next touch is not swallowed: a tap over the face shoots the active part,
    // and picks no part from the tray.
    Tap({540, 1300});
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_EQ(controller_->GetParts(0)->status, game::PartsStatus::Shoot);
    EXPECT_TRUE(IsEnabled(3));
    // And the tray works as before once that shot has landed.
    Seconds(1.0f);
    Drag(ButtonCentre(3), {OverFace()});
    EXPECT_EQ(controller_->ActiveIndex(), 3);
}

TEST_F(TrayDragTest, ThePreviewIsReusedFromTheModelOnALaterDrag) {
    BuildTrayLevel();
    StartPlay();
    game::PartsButton* button = Button(3);
    const Vec3 modelAt = button->mesh->GetTransform().Position();
    Drag(ButtonCentre(3), {OverFace(), {800, 1500}});
    engine::SceneObject* preview = button->CloneMesh();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitForActivePart());
    Drag(ButtonCentre(0), {OverFace()});  // part 0 back: button 3 is clickable again
    ASSERT_EQ(controller_->ActiveIndex(), 0);
    ASSERT_TRUE(WaitForActivePart());

    Touch(TouchPhase::Began, ButtonCentre(3));
    Touch(TouchPhase::Moved, OverFace());
    EXPECT_EQ(button->CloneMesh(), preview);
    EXPECT_TRUE(preview->ActiveSelf());
    EXPECT_EQ(preview->GetTransform().Position(), modelAt);
    Touch(TouchPhase::Moved, {200, 900});
    EXPECT_EQ(preview->GetTransform().Position(), Vec3(200, 900, modelAt.z));
    Touch(TouchPhase::Ended, {200, 900});
    EXPECT_EQ(controller_->ActiveIndex(), 3);
}

TEST_F(TrayDragTest, WhileNoPartIsActiveADragFromTheTrayDoesNothing) {
    BuildTrayLevel();
    StartPlay();
    ShootActivePerfectly();  // part 0 fixed; the next press is 0.5 s away
    ASSERT_EQ(controller_->ActiveIndex(), -1);
    Drag(ButtonCentre(4), {OverFace()});
    EXPECT_EQ(controller_->ActiveIndex(), -1);
    EXPECT_EQ(Button(4)->CloneMesh(), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(controller_->ActiveIndex(), 1);
}

TEST_F(TrayDragTest, WithoutTheTrayListTheTrayStillBlocksAimingButPressesNothing) {
    BuildTrayLevel();
    hitCheck_->partsSelectUi = nullptr;
    StartPlay();
    EXPECT_TRUE(hitCheck_->CheckPointHitUi(ButtonCentre(3)));
    EXPECT_EQ(hitCheck_->PressedButton(), nullptr);
    Touch(TouchPhase::Began, EmptyTraySpot());
    Touch(TouchPhase::Moved, OverFace());
    Touch(TouchPhase::Ended, OverFace());
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    ExpectAimUntouched();
}

TEST_F(TrayDragTest, WithoutATrayAreaOrCameraEveryTouchAims) {
    BuildTrayLevel();
    hitCheck_->uiCamera = nullptr;
    StartPlay();
    EXPECT_FALSE(hitCheck_->CheckPointHitUi(ButtonCentre(3)));
    Touch(TouchPhase::Began, ButtonCentre(3));
    EXPECT_TRUE(ActivePart()->CloneInput()->IsTouchBegan());
    EXPECT_EQ(hitCheck_->PressedButton(), nullptr);
}

}  // namespace
