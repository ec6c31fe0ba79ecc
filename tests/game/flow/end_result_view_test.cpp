// What the end screen says: the headline by stars or by what lost the level, the line
// under a failure, a slot for every star (earned or missed), and the tray put away so
// the face is seen. Whole levels played through real touches on the test face.
#include "game/flow/end_result_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/image.h"

#include "game/flow/end_ui.h"
#include "tests/game/face/level_play_fixture.h"

namespace {

using game::EndCause;

TEST(EndCauseTest, TheResultIsWordedByStarsOrByWhatLostIt) {
    struct Case {
        bool success;
        int stars;
        bool hasDuplicate;
        EndCause cause;
        const char* title;
        const char* hint;
    } cases[] = {
        {true, 3, false, EndCause::ThreeStars, "Perfect face!", ""},
        {true, 2, false, EndCause::TwoStars, "Great face!", ""},
        {true, 1, false, EndCause::OneStar, "Nice face!", ""},
        {false, 0, true, EndCause::DuplicatePart, "Two of the same part!",
         "Each part goes on only once"},
        // A duplicate zeroes the score, so whatever the bar showed it is the cause.
        {false, 2, true, EndCause::DuplicatePart, "Two of the same part!",
         "Each part goes on only once"},
        {false, 0, false, EndCause::NoStar, "Not quite: try again", "Aim each part at its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const EndCause cause = game::JudgeEndCause(c.success, c.stars, c.hasDuplicate);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(game::EndTitle(cause), c.title);
        EXPECT_EQ(game::EndHint(cause), c.hint);
    }
}

class EndResultViewTest : public game_test::LevelFixture {
  protected:
    // An end screen the game manager shows at the end, and a tray object to put away.
    void AddEndScreen() {
        engine::SceneObject& end = scene_.CreateObject("EndScreen");
        end.SetActive(false);
        endUi_ = &end.AddComponent<game::EndUi>();
        endUi_->successText =
            &scene_.CreateObject("SuccessText", &end).AddComponent<engine::Text>();
        endUi_->failText = &scene_.CreateObject("FailText", &end).AddComponent<engine::Text>();
        view_ = &end.AddComponent<game::EndResultView>();
        view_->successText = endUi_->successText;
        view_->failText = endUi_->failText;
        view_->failHint = &scene_.CreateObject("FailHint", &end).AddComponent<engine::Text>();
        slots_ = &scene_.CreateObject("Slots", &end);
        engine::SceneObject& slot = scene_.CreateObject("Slot", slots_);
        view_->starSlot = &slot.AddComponent<engine::Image>();
        slot.SetActive(false);
        trayBar_ = &scene_.CreateObject("TrayBar");
        view_->hideAtEnd = trayBar_;
        gm_->endUi = endUi_;
    }

    void PlayToTheEnd(const std::function<void(int shot)>& shoot) {
        for (int shot = 0; gm_->state != game::GameManager::GameState::End && shot < 20; ++shot) {
            ASSERT_TRUE(WaitForActivePart());
            shoot(shot);
        }
        Seconds(0.6f);  // the end screen shows half a second after the end
    }

    int ShownSlots() const {
        int shown = 0;
        for (size_t i = 0; i < slots_->ChildCount(); ++i) shown += slots_->Child(i).ActiveSelf();
        return shown;
    }

    game::EndUi* endUi_ = nullptr;
    game::EndResultView* view_ = nullptr;
    engine::SceneObject* slots_ = nullptr;
    engine::SceneObject* trayBar_ = nullptr;
};

TEST_F(EndResultViewTest, AWonLevelSaysHowGoodAndShowsEverySlot) {
    BuildLevel(0);
    AddEndScreen();
    PlayToTheEnd([this](int) { ShootActivePerfectly(); });
    ASSERT_TRUE(endUi_->Owner().ActiveSelf());
    EXPECT_EQ(view_->Cause(), EndCause::ThreeStars);
    EXPECT_EQ(endUi_->successText->GetText(), "Perfect face!");
    EXPECT_EQ(ShownSlots(), 3);
    EXPECT_FALSE(trayBar_->ActiveSelf()) << "the empty tray is put away";
}

TEST_F(EndResultViewTest, ADuplicateSaysTwoOfTheSamePart) {
    BuildLevel(2);  // 6 is a nose copy
    AddEndScreen();
    PlayToTheEnd([this](int shot) {
        if (shot == 1) {
            tray_->Button_OnClicked(6);
            ASSERT_TRUE(WaitForActivePart());
        }
        ShootActivePerfectly();
    });
    ASSERT_TRUE(endUi_->Owner().ActiveSelf());
    EXPECT_EQ(view_->Cause(), EndCause::DuplicatePart);
    EXPECT_EQ(endUi_->failText->GetText(), "Two of the same part!");
    EXPECT_EQ(view_->failHint->GetText(), "Each part goes on only once");
    EXPECT_EQ(ShownSlots(), 3) << "three empty slots: every star was missed";
    EXPECT_FALSE(trayBar_->ActiveSelf());
}

TEST_F(EndResultViewTest, EveryPartOnButNoStarSaysTryAgain) {
    BuildLevel(0);
    AddEndScreen();
    PlayToTheEnd([this](int) {
        AimAndRelease(ActivePart()->CloneInput()->CorrectAngles() + engine::Vec2(30.0f, 30.0f));
        Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    });
    ASSERT_TRUE(endUi_->Owner().ActiveSelf());
    EXPECT_EQ(view_->Cause(), EndCause::NoStar);
    EXPECT_EQ(endUi_->failText->GetText(), "Not quite: try again");
    EXPECT_EQ(view_->failHint->GetText(), "Aim each part at its place");
}

}  // namespace
