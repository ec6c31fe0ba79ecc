// The sound cues of a played level: the shot, the part sticking, each star lighting
// and the result, through real touches on the test face.
#include "game/audio/game_sound_cues.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_manager.h"
#include "game/judge/progressbar.h"
#include "tests/game/face/level_play_fixture.h"

namespace {

// The scene belongs to the base fixture and so outlives backend_, which is a member of this class.
// The destructor therefore takes the service away before backend_ is destroyed. Tests build the
// level first and add the sounds to it afterwards.
class GameSoundCuesTest : public game_test::LevelFixture {
  protected:
    GameSoundCuesTest() { scene_.SetService<engine::AudioBackend>(&backend_); }
    ~GameSoundCuesTest() override { scene_.SetService<engine::AudioBackend>(nullptr); }

    // Effects of 5 s, so a rung effect is still playing when the test looks.
    void AddSounds() {
        engine::SceneObject& o = scene_.CreateObject("Sounds");
        // Inactive until both lists are filled, because the manager builds its sources from them
        // on activation.
        o.SetActive(false);
        se_ = &o.AddComponent<game::SoundManager>();
        for (const char* name : {"shoot", "stick", "star", "success", "fail"}) {
            // Clip and name are added together, so they share an index and each cue name gets the
            // clip of the same name.
            se_->seAudioClips.emplace_back(engine::AudioClip::Silent(name, 5.0f));
            se_->seAudioNames.emplace_back(name);
        }
        o.AddComponent<game::GameSoundCues>();
        o.SetActive(true);
    }

    // A 600-pixel progress bar with its template star, driven by the score keeper.
    void AddProgressbar() {
        engine::SceneObject& barObject = scene_.CreateObject("Progressbar");
        barObject.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({600.0f, 40.0f});
        barObject.AddComponent<engine::Slider>();
        bar_ = &barObject.AddComponent<game::Progressbar>();
        engine::SceneObject& star = scene_.CreateObject("Star", &barObject);
        star.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({60.0f, 60.0f});
        // The star is the bar's template, kept inactive; the bar needs it set before its first
        // frame runs.
        bar_->star = &star.AddComponent<engine::Image>();
        star.SetActive(false);
        // Without this link AddScore would change the score but never reach the bar, and no star
        // would light.
        score_->progressbar = bar_;
    }

    // Needs AddSounds first, since se_ is null until then. A name without a source counts as not
    // playing.
    bool IsPlaying(const std::string& name) const {
        engine::AudioSource* s = se_->SourceOf(name);
        return s && s->IsPlaying();
    }
    // The 5 s clips go on sounding across steps, so a test silences them before it checks that a
    // new cue rings or stays away.
    void StopAll() { se_->StopAllSoundEffects(); }

    engine::NullAudioBackend backend_{engine::NullAudioBackendDesc{&scene_.Clock()}};
    game::SoundManager* se_ = nullptr;
    game::Progressbar* bar_ = nullptr;
};

TEST_F(GameSoundCuesTest, AShotRingsWhenItLeavesAndAgainWhenItSticks) {
    BuildLevel(0);
    AddSounds();
    ASSERT_TRUE(WaitForActivePart());
    Frames(5);
    EXPECT_FALSE(IsPlaying("shoot")) << "aiming alone is quiet";

    game::FaceParts* part = ActivePart();
    ASSERT_NE(part, nullptr);
    // Aims at the part's own correct angles, so the shot is sure to be a good one.
    AimAndRelease(part->CloneInput()->CorrectAngles());
    Frames(1);
    EXPECT_EQ(part->status, game::PartsStatus::Shoot);
    EXPECT_TRUE(IsPlaying("shoot"));
    EXPECT_FALSE(IsPlaying("stick"));

    // The flight time plus a small margin, so that the part has landed and the stick cue has been
    // rung.
    Seconds(game::FaceParts::FACE_PARTS_SHOOT_TIME + 0.05f);
    EXPECT_EQ(part->status, game::PartsStatus::Fixed);
    EXPECT_TRUE(IsPlaying("stick"));

    // The next part comes up by itself; putting it up rings nothing.
    StopAll();
    ASSERT_TRUE(WaitForActivePart());
    Frames(3);
    EXPECT_FALSE(IsPlaying("shoot"));
    EXPECT_FALSE(IsPlaying("stick"));
}

// The points added come to 60, then 95, then 5: one star lit, then all three, then none. All stars
// share one source, so its pitch is that of the star rung last and has to be read between the
// steps.
TEST_F(GameSoundCuesTest, EachLitStarRingsHigherThanTheLast) {
    BuildLevel(0);
    AddSounds();
    AddProgressbar();
    Frames(2);
    score_->AddScore(60);  // past the first star
    Frames(1);
    ASSERT_EQ(bar_->LitStarCount(), 1);
    EXPECT_TRUE(IsPlaying("star"));
    const float firstPitch = se_->SourceOf("star")->Pitch();

    StopAll();
    score_->AddScore(35);  // past the other two; they light 0.35 s apart
    Frames(1);
    EXPECT_TRUE(IsPlaying("star"));
    const float secondPitch = se_->SourceOf("star")->Pitch();
    EXPECT_GT(secondPitch, firstPitch);
    // The second star lit at once and the third follows one step later; the margin carries the run
    // past that moment.
    Seconds(game::Progressbar::kStarStepSeconds + 0.05f);
    EXPECT_EQ(bar_->LitStarCount(), 3);
    EXPECT_GT(se_->SourceOf("star")->Pitch(), secondPitch);

    // Stars going out are silent.
    StopAll();
    score_->AddScore(-90);
    // Longer than three steps of 0.35 s (1.05 s), so a cue from any star going out would have been
    // heard.
    Seconds(1.2f);
    EXPECT_EQ(bar_->LitStarCount(), 0);
    EXPECT_FALSE(IsPlaying("star"));
}

// No frame runs between EndGame and the checks, so the cue has to ring within the call itself.
TEST_F(GameSoundCuesTest, AWonLevelRingsSuccess) {
    BuildLevel(0);
    AddSounds();
    Seconds(0.3f);  // play has begun
    gm_->EndGame(true);
    EXPECT_TRUE(IsPlaying("success"));
    EXPECT_FALSE(IsPlaying("fail"));
}

TEST_F(GameSoundCuesTest, ALostLevelRingsFail) {
    BuildLevel(0);
    AddSounds();
    Seconds(0.3f);
    gm_->EndGame(false);
    EXPECT_TRUE(IsPlaying("fail"));
    EXPECT_FALSE(IsPlaying("success"));
}

// Only the cue component exists here. A shot, a landing and a win all pass through it, and none of
// them may log an error about the manager that is not there.
TEST_F(GameSoundCuesTest, WithoutASoundManagerTheLevelPlaysOnQuietly) {
    BuildLevel(0);
    scene_.CreateObject("Cues").AddComponent<game::GameSoundCues>();
    ASSERT_TRUE(WaitForActivePart());
    ShootActivePerfectly();
    gm_->EndGame(true);
    Frames(2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "is nothing"), 0);
}

}  // namespace
