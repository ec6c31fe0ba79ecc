// The sound button: a tap flips the saved setting, switches both audio managers and
// swaps the icon; it works with managers or the icon missing.
#include "game/ui/sound_toggle.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/sound_manager.h"
#include "tests/game/game_test_support.h"

namespace {

using engine::AudioClip;

// Tests call AddManagers and AddToggle as needed, after saving the setting, so each one decides
// what exists when the toggle starts.
class SoundToggleTest : public ::testing::Test {
  protected:
    SoundToggleTest() { scene.SetService<engine::AudioBackend>(&backend); }
    // The backend is declared after the scene and so is destroyed before it. Clearing the service
    // here keeps the scene from holding a dangling pointer during its own teardown.
    ~SoundToggleTest() override { scene.SetService<engine::AudioBackend>(nullptr); }

    void SaveSound(bool on) { prefs.Store().SetInt("SETTING_SOUND", on ? 1 : 0); }

    void AddManagers() {
        engine::SceneObject& music = scene.CreateObject("Music");
        // Both objects stay inactive until their clips are filled in, so nothing that runs on
        // activation sees a half-built manager.
        music.SetActive(false);
        music.AddComponent<engine::AudioSource>();
        bgm = &music.AddComponent<game::BgmManager>();
        bgm->bgmAudioClips.emplace_back(AudioClip::Silent("music", 10.0f));
        music.SetActive(true);
        // Called whatever the saved setting is. With sound saved as off, the music must still stay
        // silent.
        bgm->PlayBgm();

        engine::SceneObject& effects = scene.CreateObject("Effects");
        effects.SetActive(false);
        se = &effects.AddComponent<game::SoundManager>();
        se->seAudioClips.emplace_back(AudioClip::Silent("button", 1.0f));
        // Names and clips are matched by position: "button" names the first clip.
        se->seAudioNames = {"button"};
        effects.SetActive(true);
    }

    // The button with its icon child; `withIcon` false leaves the icon out.
    game::SoundToggle& AddToggle(bool withIcon = true) {
        engine::SceneObject& o = scene.CreateObject("SoundToggle");
        // Inactive until the icon and both sprites are set, so the toggle is complete when it
        // first becomes active.
        o.SetActive(false);
        button = &o.AddComponent<engine::Button>();
        auto& toggle = o.AddComponent<game::SoundToggle>();
        if (withIcon) {
            icon = &scene.CreateObject("Icon", &o).AddComponent<engine::Image>();
            toggle.icon = icon;
        }
        toggle.soundOnSprite.Set(onSprite, "Sprites/icon_sound_on");
        toggle.soundOffSprite.Set(offSprite, "Sprites/icon_sound_off");
        o.SetActive(true);
        return toggle;
    }

    // Needs AddManagers first, since bgm is null until then. The source itself may be missing,
    // which counts as not playing.
    bool IsMusicPlaying() const { return bgm->Source() && bgm->Source()->IsPlaying(); }
    bool IsClickPlaying() const {
        // Also needs AddManagers, which sets se.
        engine::AudioSource* s = se->SourceOf("button");
        return s && s->IsPlaying();
    }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    // Takes the address of the scene's clock, so scene has to be declared above it.
    engine::NullAudioBackend backend{engine::NullAudioBackendDesc{&scene.Clock()}};
    engine::FrameDriver driver{scene};
    // The sprites have no texture. The tests only compare pointers to see which of the two the
    // icon shows.
    std::shared_ptr<engine::Sprite> onSprite = std::make_shared<engine::Sprite>("on", nullptr);
    std::shared_ptr<engine::Sprite> offSprite = std::make_shared<engine::Sprite>("off", nullptr);
    game::BgmManager* bgm = nullptr;
    game::SoundManager* se = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(SoundToggleTest, TapsFlipTheSavedSettingBothManagersAndTheIcon) {
    SaveSound(true);
    AddManagers();
    AddToggle();
    driver.RunFrames(1);
    ASSERT_TRUE(IsMusicPlaying());
    EXPECT_EQ(icon->sprite.Get(), onSprite);

    ASSERT_TRUE(button->Click());
    // The fallback of -1 tells a setting that was never saved apart from a saved 0.
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND", -1), 0);
    EXPECT_FALSE(bgm->IsSoundActive());
    EXPECT_FALSE(se->IsSoundActive());
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_FALSE(IsClickPlaying()) << "sound off is silent";
    EXPECT_EQ(icon->sprite.Get(), offSprite);

    ASSERT_TRUE(button->Click());
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND", -1), 1);
    EXPECT_TRUE(bgm->IsSoundActive());
    EXPECT_TRUE(se->IsSoundActive());
    EXPECT_TRUE(IsMusicPlaying()) << "the music comes back";
    EXPECT_TRUE(IsClickPlaying()) << "switching on answers with a click";
    EXPECT_EQ(icon->sprite.Get(), onSprite);
}

TEST_F(SoundToggleTest, ShowsASavedSoundOffFromTheStart) {
    SaveSound(false);
    AddManagers();
    AddToggle();
    driver.RunFrames(1);
    EXPECT_EQ(icon->sprite.Get(), offSprite);
    EXPECT_FALSE(IsMusicPlaying());

    // Sound was off from the start, so this first click has to start music that has not been heard
    // before.
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(icon->sprite.Get(), onSprite);
}

TEST_F(SoundToggleTest, WithoutManagersOrIconStillSavesTheChoice) {
    SaveSound(true);
    // No managers and no icon: the choice must still be saved, and their absence must not be
    // logged as an error.
    AddToggle(false);
    driver.RunFrames(1);
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND", -1), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is nothing"), 0);
}

TEST_F(SoundToggleTest, ADisabledToggleIgnoresItsButtonUntilEnabledAgain) {
    SaveSound(true);
    auto& toggle = AddToggle();
    driver.RunFrames(1);
    // The button sits on the same object and goes inactive too, so the event is raised directly
    // instead of through Click().
    toggle.Owner().SetActive(false);
    button->onClick.Raise();  // a click that reaches the event while the toggle is away
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND", -1), 1);
    toggle.Owner().SetActive(true);
    ASSERT_TRUE(button->Click());
    // If switching back on added a second listener beside the first, one click would flip 1 to 0
    // and back to 1. A saved 0 shows that a single listener answered.
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND", -1), 0) << "one flip per click, not two";
}

}  // namespace
