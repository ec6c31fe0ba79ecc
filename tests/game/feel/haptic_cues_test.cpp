// When the game asks the device to vibrate: a short buzz per landing, a long one for
// the loss (once), none with sound and effects off, and nothing breaks without a
// vibrating device.
#include "game/feel/haptic_cues.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/user_data.h"
#include "tests/game/face/level_play_fixture.h"

namespace {

class RecordingHaptics final : public engine::Haptics {
  public:
    bool Vibrate(int milliseconds) override {
        pulses.push_back(milliseconds);
        return true;
    }
    std::vector<int> pulses;
};

class HapticCuesTest : public game_test::LevelFixture {
  protected:
    ~HapticCuesTest() override { scene_.SetService<engine::Haptics>(nullptr); }

    void AddCues(bool withDevice = true) {
        if (withDevice) scene_.SetService<engine::Haptics>(&device_);
        cues_ = &scene_.CreateObject("Haptics").AddComponent<game::HapticCues>();
    }
    int Short() const { return cues_->landingMilliseconds; }
    int Long() const { return cues_->lossMilliseconds; }

    RecordingHaptics device_;
    game::HapticCues* cues_ = nullptr;
};

TEST_F(HapticCuesTest, EveryLandingBuzzesShortlyAndOnlyWhenItSticks) {
    BuildLevel(0);
    AddCues();
    ASSERT_TRUE(WaitForActivePart());
    AimAndRelease(ActivePart()->CloneInput()->CorrectAngles());
    Frames(2);
    EXPECT_TRUE(device_.pulses.empty()) << "the shot in flight is quiet";
    Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME);
    EXPECT_EQ(device_.pulses, std::vector<int>{Short()});
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        ShootActivePerfectly();
    }
    EXPECT_EQ(device_.pulses, std::vector<int>(6, Short())) << "a won level: one per part";
}

TEST_F(HapticCuesTest, ALossBuzzesLongOnceAtTheDuplicate) {
    BuildLevel(2);  // 6 is a nose copy
    AddCues();
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    tray_->Button_OnClicked(6);
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    EXPECT_EQ(device_.pulses, (std::vector<int>{Short(), Long()}));
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        ShootActivePerfectly();
    }
    // The rest of the parts buzz short; the end of the lost level adds no second long one.
    int longs = 0;
    for (int p : device_.pulses) longs += p == Long() ? 1 : 0;
    EXPECT_EQ(longs, 1);
    EXPECT_EQ(device_.pulses.back(), Short());
}

TEST_F(HapticCuesTest, ALevelLostWithoutADuplicateEndsOnOneLongBuzz) {
    BuildLevel(0);
    AddCues();
    while (gm_->state != game::GameManager::GameState::End) {
        ASSERT_TRUE(WaitForActivePart());
        AimAndRelease(ActivePart()->CloneInput()->CorrectAngles() + engine::Vec2(30.0f, 30.0f));
        Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    }
    ASSERT_EQ(prefs_.Store().GetInt("LEVEL"), 0) << "the level was lost";
    ASSERT_EQ(device_.pulses.size(), 6u) << "five landings and the loss";
    EXPECT_EQ(device_.pulses.back(), Long()) << "the last landing's short buzz gives way";
}

TEST_F(HapticCuesTest, SoundAndEffectsOffMeansNoBuzz) {
    game::UserData::SetSettingSound(false);
    BuildLevel(2);
    AddCues();
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    tray_->Button_OnClicked(6);  // the duplicate that loses the level
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    EXPECT_TRUE(device_.pulses.empty());
}

}  // namespace
