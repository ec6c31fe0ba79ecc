// PartsSelectUi and PartsButton in a whole level: play start, taps, removal with the
// delayed automatic press, duplicates, and the tray outside play.

#include "game/ui/parts_select_ui.h"

#include "tests/game/ui/tray_fixture.h"

using engine::Vec2;
using engine::Vec3;
using game::PartsStatus;
using game_test::TrayFixture;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class PartsTrayTest : public TrayFixture {};

TEST_F(PartsTrayTest, BeforePlayEveryButtonIsUnclickableWithItsModelHidden) {
    BuildTrayLevel();
    ASSERT_EQ(tray_->buttons.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(IsDisabled(i)) << i;
        EXPECT_EQ(Button(i)->partsIndex, i);
        // Button i stands for entry i of the controller's part list, so the two must agree on the
        // type.
        EXPECT_EQ(Button(i)->partsType, controller_->partsList[static_cast<size_t>(i)]->partsType);
    }
    EXPECT_EQ(Button(0), tray_->partsButton.Get());  // the template is button 0 itself
    // A tap before play does nothing.
    Tap(ButtonCentre(2));
    // An index of -1 means that there is no current button and no active part.
    EXPECT_EQ(tray_->CurrentIndex(), -1);
    EXPECT_EQ(controller_->ActiveIndex(), -1);
}

TEST_F(PartsTrayTest, PlayStartEnablesEveryButtonAndPressesTheFirst) {
    BuildTrayLevel();
    StartPlay();
    EXPECT_EQ(tray_->CurrentIndex(), 0);
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_EQ(ActivePart()->GetTransform().Position(), controller_->StartPosition());
    // The pressed button becomes unclickable while its part is active, and the other five stay
    // open for a swap.
    EXPECT_TRUE(IsDisabled(0));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(IsEnabled(i)) << i;
}

TEST_F(PartsTrayTest, TappingAnotherButtonSwapsTheCurrentOne) {
    BuildTrayLevel();
    StartPlay();
    // Taken before the tap, because ActivePart() returns another part afterwards.
    game::FaceParts* first = ActivePart();
    Tap(ButtonCentre(2));
    EXPECT_EQ(tray_->CurrentIndex(), 2);
    EXPECT_EQ(controller_->ActiveIndex(), 2);
    EXPECT_TRUE(IsEnabled(0));
    EXPECT_TRUE(IsDisabled(2));
    EXPECT_EQ(ActivePart()->GetTransform().Position(), controller_->StartPosition());
    EXPECT_NE(ActivePart()->Clone(), nullptr);
    // The part put back is hidden and has no aiming clone any more.
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Clone(), nullptr);
    // Tapping the current one again does nothing: it is not clickable.
    Tap(ButtonCentre(2));
    EXPECT_EQ(tray_->CurrentIndex(), 2);
    Tap(ButtonCentre(0));
    EXPECT_EQ(controller_->ActiveIndex(), 0);
    EXPECT_TRUE(IsEnabled(2));
}

TEST_F(PartsTrayTest, AfterAFixedPartTheLowestRemainingButtonIsPressedHalfASecondLater) {
    BuildTrayLevel();
    StartPlay();
    ShootActivePerfectly();  // part 0 lands and is fixed
    ASSERT_EQ(controller_->partsList[0]->status, PartsStatus::Fixed);
    EXPECT_FALSE(Button(0)->Owner().ActiveSelf());
    // A removed button is no longer found by its index, although its entry stays in the map and
    // its object is only switched off.
    EXPECT_EQ(tray_->ButtonFor(0), nullptr);
    EXPECT_EQ(tray_->buttons.size(), 6u);  // the key stays
    EXPECT_EQ(tray_->CurrentIndex(), -1);
    EXPECT_TRUE(tray_->IsAutoPushScheduled());
    Seconds(0.5f);
    EXPECT_EQ(controller_->ActiveIndex(), 1);
    EXPECT_EQ(tray_->CurrentIndex(), 1);
    EXPECT_TRUE(IsDisabled(1));
    EXPECT_FALSE(tray_->IsAutoPushScheduled());
}

TEST_F(PartsTrayTest, TheAutomaticPressWaitsHalfASecondAfterTheLanding) {
    BuildTrayLevel();
    StartPlay();
    // Shoots by hand so that the loop below can stop on the very frame in which the part becomes
    // fixed. The delay is measured from there.
    AimAndRelease(ActivePart()->CloneInput()->CorrectAngles());
    game::FaceParts* part = controller_->partsList[0].Get();
    while (part->status != PartsStatus::Fixed) Frames(1);
    // At 0.45 s nothing is pressed yet; another 0.1 s makes 0.55 s, past the half second. The
    // margin of 0.05 s on both sides leaves room for whole frames.
    Seconds(0.45f);
    EXPECT_EQ(controller_->ActiveIndex(), -1);
    Seconds(0.1f);
    EXPECT_EQ(controller_->ActiveIndex(), 1);
}

TEST_F(PartsTrayTest, ATapWithinTheDelayWinsAndCancelsTheAutomaticPress) {
    BuildTrayLevel();
    StartPlay();
    ShootActivePerfectly();
    ASSERT_TRUE(tray_->IsAutoPushScheduled());
    Tap(ButtonCentre(2));  // no part is active: the button's own click still works
    EXPECT_EQ(tray_->CurrentIndex(), 2);
    EXPECT_EQ(controller_->ActiveIndex(), 2);
    EXPECT_FALSE(tray_->IsAutoPushScheduled());
    // Well past the half second. A press that was still pending would have picked button 1, the
    // lowest one left, so button 1 must still be clickable.
    Seconds(1.0f);
    EXPECT_EQ(controller_->ActiveIndex(), 2);
    EXPECT_TRUE(IsEnabled(1));
}

TEST_F(PartsTrayTest, RemovedButtonsStayRemovedAndAreSkipped) {
    BuildTrayLevel();
    StartPlay();
    ShootActivePerfectly();  // 0 fixed
    // Tapped within the delay, so part 2 is fixed before part 1 and leaves a gap in the order.
    Tap(ButtonCentre(2));
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();  // 2 fixed
    Seconds(0.5f);
    EXPECT_EQ(controller_->ActiveIndex(), 1);  // skips the empty 0
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();  // 1 fixed
    Seconds(0.5f);
    EXPECT_EQ(controller_->ActiveIndex(), 3);  // skips 0, 1 and 2
    ASSERT_EQ(tray_->buttons.size(), 6u);
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(tray_->ButtonFor(i), nullptr) << i;
        EXPECT_FALSE(Button(i)->Owner().ActiveSelf()) << i;
    }
    // A removed button cannot be removed twice or come back.
    log_.Clear();
    // Index 1 is still a key, so this second removal logs nothing, unlike an index that was never
    // added.
    tray_->RemoveButton(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Wrong index: "), 0);
    EXPECT_FALSE(Button(1)->Owner().ActiveSelf());
}

TEST_F(PartsTrayTest, DuplicateOrUnknownIndexLogsAndChangesNothing) {
    BuildTrayLevel();
    // Counted beforehand, so a template copy left behind by a refused add would show up.
    const size_t children = tray_->Owner().ChildCount();
    // Index 3 is taken. The first button must keep its own type, which is compared with the
    // controller's list below.
    tray_->AddButton(game::FacePartsType::Mouth, 3);
    EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Wrong index: 3"));
    EXPECT_EQ(tray_->buttons.size(), 6u);
    EXPECT_EQ(tray_->Owner().ChildCount(), children);
    EXPECT_EQ(Button(3)->partsType, controller_->partsList[3]->partsType);
    // The keys run from 0 to 5, so 17 was never added.
    tray_->RemoveButton(17);
    EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Wrong index: 17"));
    EXPECT_EQ(tray_->buttons.size(), 6u);
    // Without a template nothing can be added.
    tray_->partsButton = nullptr;
    // Index 6 is free, so only the missing template can be the reason that nothing is added.
    tray_->AddButton(game::FacePartsType::Nose, 6);
    EXPECT_EQ(tray_->buttons.size(), 6u);
    EXPECT_EQ(tray_->Owner().ChildCount(), children);
}

TEST_F(PartsTrayTest, AfterTheEndEveryRemainingButtonIsUnclickable) {
    BuildTrayLevel(2);  // nine parts; the copies 6, 7 and 8 stay unused
    StartPlay();
    // Plays through until the game ends by itself. If no part becomes active, the ASSERT leaves
    // the test, so the loop can't spin forever on that.
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        ShootActivePerfectly();
    }
    for (int i : {6, 7, 8}) EXPECT_TRUE(IsDisabled(i)) << i;
    // Longer than the half-second delay, so an automatic press left over from the last landing
    // would have picked a copy by now.
    Seconds(1.0f);
    EXPECT_EQ(controller_->ActiveIndex(), -1);
    EXPECT_EQ(tray_->CurrentIndex(), -1);
    // The end turned input off: a tap on a copy's button changes nothing.
    Tap(ButtonCentre(7));
    EXPECT_EQ(controller_->ActiveIndex(), -1);
}

TEST_F(PartsTrayTest, ClonePreviewMovesInXAndYOnly) {
    BuildTrayLevel();
    StartPlay();
    game::PartsButton* button = Button(3);
    button->ShowCloneMesh();
    engine::SceneObject* preview = button->CloneMesh();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ActiveSelf());
    const Vec3 at = preview->GetTransform().Position();
    EXPECT_EQ(at, button->mesh->GetTransform().Position());
    // The 30 is dropped: the preview keeps the depth at which it was created, next to the button's
    // model.
    button->SetCloneMeshPosition({10, 20, 30});
    EXPECT_EQ(preview->GetTransform().Position(), Vec3(10, 20, at.z));
    button->ResetCloneMeshPosition();
    EXPECT_EQ(preview->GetTransform().Position(), at);
    // Hiding only deactivates the preview, which is why the next show can return the same object.
    button->HideCloneMesh();
    EXPECT_FALSE(preview->ActiveSelf());
    button->ShowCloneMesh();
    EXPECT_EQ(button->CloneMesh(), preview);  // kept and reused
    EXPECT_TRUE(preview->ActiveSelf());
}

}  // namespace
