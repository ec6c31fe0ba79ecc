// The music and effect managers on the null audio backend, which keeps a device's
// timing by the game clock, against the saved sound setting.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/sound_manager.h"
#include "tests/game/game_test_support.h"

using engine::AudioClip;
using engine::AudioSource;
using game::BgmManager;
using game::SoundManager;

namespace {

// Members are destroyed in reverse order of declaration: the driver, then the backend, then the
// scene. So the scene still stands when the backend that reads its clock goes, but the sources in
// the scene outlive the backend, which is why the destructor takes the service away first.
class AudioManagersTest : public ::testing::Test {
  protected:
    // Call it before a manager is made: the managers take the setting over when they are
    // initialised, and a later save does not reach them by itself.
    void SaveSound(bool on) { prefs.Store().SetInt("SETTING_SOUND", on ? 1 : 0); }

    // Music: three 10 s tracks and a 3 s jingle on the manager's own source.
    BgmManager& MakeBgm() {
        engine::SceneObject& o = scene.CreateObject("Bgm");
        o.SetActive(false);  // fields first: activation initialises the manager
        o.AddComponent<AudioSource>();
        BgmManager& bgm = o.AddComponent<BgmManager>();
        for (const char* name : {"track0", "track1", "track2"})
            bgm.bgmAudioClips.emplace_back(AudioClip::Silent(name, 10.0f));
        // The jingle is kept apart from the numbered tracks, so no PlayBgm id reaches it; valid
        // ids here are 0 to 2.
        bgm.successAudioClip.Set(AudioClip::Silent("success", 3.0f));
        o.SetActive(true);
        return bgm;
    }

    // The names and the clip count are given separately so that a test can make the two lists
    // disagree. Clips are called clip0, clip1 and so on by their index, which lets a test tell
    // which entry a source was built from.
    SoundManager& MakeSounds(std::vector<std::string> names, size_t clipCount) {
        engine::SceneObject& o = scene.CreateObject("Sounds");
        o.SetActive(false);
        SoundManager& se = o.AddComponent<SoundManager>();
        for (size_t i = 0; i < clipCount; ++i)
            se.seAudioClips.emplace_back(AudioClip::Silent("clip" + std::to_string(i), 1.0f));
        se.seAudioNames = std::move(names);
        o.SetActive(true);
        return se;
    }

    // A missing source or clip gives an empty name, so a failed lookup shows up as a failed
    // comparison and not as a null dereference.
    static std::string ClipName(const AudioSource* s) {
        return s && s->Clip() ? s->Clip()->Name() : "";
    }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    // Playback advances with the scene's clock, so a clip moves on only while the driver runs
    // frames; the scene must be declared above this line.
    engine::NullAudioBackend backend{engine::NullAudioBackendDesc{&scene.Clock()}};
    engine::FrameDriver driver{scene};

  public:
    AudioManagersTest() { scene.SetService<engine::AudioBackend>(&backend); }
    // The backend goes before the scene: its sources must not reach it then.
    ~AudioManagersTest() override { scene.SetService<engine::AudioBackend>(nullptr); }
};

TEST_F(AudioManagersTest, BothManagersStartFromTheSavedSetting) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SaveSound(on);
        // A new scene for each pass, because a manager reads the setting once, as it starts. It is
        // destroyed at the end of the pass, while the fixture's backend still exists.
        engine::Scene local;
        local.SetService<engine::AudioBackend>(&backend);
        engine::SceneObject& o = local.CreateObject("Audio");
        // This object is active from the start, so each component is initialised as it is added;
        // the source has to be there before the music manager looks for it.
        o.AddComponent<AudioSource>();
        EXPECT_EQ(o.AddComponent<BgmManager>().IsSoundActive(), on);
        EXPECT_EQ(o.AddComponent<SoundManager>().IsSoundActive(), on);
    }
    // A missing setting reads as on and is written.
    prefs.Store().DeleteKey("SETTING_SOUND");
    EXPECT_TRUE(MakeBgm().IsSoundActive());
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND"), 1);
}

// With sound off PlayBgm still puts the clip on the source, and that stored clip is what switching
// on starts.
TEST_F(AudioManagersTest, MusicWithSoundOffIsOnlySelectedUntilSwitchedOn) {
    SaveSound(false);
    BgmManager& bgm = MakeBgm();
    bgm.PlayBgm(2);
    driver.RunSeconds(1.0f);
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    EXPECT_EQ(ClipName(bgm.Source()), "track2");
    bgm.ResumeBgm();  // sound off: nothing
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    bgm.SwitchSoundActive(true);
    EXPECT_TRUE(bgm.Source()->IsPlaying());
    // One second has passed since the track was selected, yet it begins at 0: a track selected in
    // silence does not run on unheard.
    EXPECT_EQ(bgm.Source()->Time(), 0.0f);
    // Switching never saves the setting.
    EXPECT_EQ(prefs.Store().GetInt("SETTING_SOUND"), 0);
}

// Covers the first id past the end (3, with three tracks), a negative one and one far out. Each is
// ignored without a log line, and PlayBgm without an argument means track 0.
TEST_F(AudioManagersTest, AnOutOfRangeTrackKeepsTheCurrentOnePlaying) {
    BgmManager& bgm = MakeBgm();
    bgm.PlayBgm();
    driver.RunSeconds(1.0f);
    for (int id : {3, -1, 100}) {
        bgm.PlayBgm(id);
        EXPECT_TRUE(bgm.Source()->IsPlaying()) << id;
        EXPECT_EQ(ClipName(bgm.Source()), "track0") << id;
    }
    EXPECT_GT(bgm.Source()->Time(), 0.9f);  // not restarted either
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagersTest, PauseAndResumeContinueWhereTheTrackWas) {
    BgmManager& bgm = MakeBgm();
    bgm.PlayBgm(1);
    driver.RunSeconds(2.0f);
    bgm.PauseBgm();
    const float pausedAt = bgm.Source()->Time();
    driver.RunSeconds(3.0f);
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    // Exact equality holds because a paused source does not advance at all, however long the game
    // runs on.
    EXPECT_EQ(bgm.Source()->Time(), pausedAt);
    bgm.ResumeBgm();
    EXPECT_TRUE(bgm.Source()->IsPlaying());
    driver.RunSeconds(1.0f);
    // The tolerance leaves room for time moving in whole frames.
    EXPECT_NEAR(bgm.Source()->Time(), pausedAt + 1.0f, 0.02f);
}

// Follows the clip on the source through the switches: the jingle is cut off, track 1 replaces it
// while sound is off, and switching on starts track 1 from 0 and not the jingle.
TEST_F(AudioManagersTest, SwitchingMusicOffStopsAndOnRestartsTheCurrentClip) {
    BgmManager& bgm = MakeBgm();
    bgm.PlaySuccessBgm();
    driver.RunSeconds(1.0f);
    bgm.SwitchSoundActive(false);
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    bgm.PlayBgm(1);  // selected while off
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    // Repeating the current state must not drop the selection made in between.
    bgm.SwitchSoundActive(false);  // no change
    bgm.SwitchSoundActive(true);
    EXPECT_TRUE(bgm.Source()->IsPlaying());
    EXPECT_EQ(ClipName(bgm.Source()), "track1");
    EXPECT_EQ(bgm.Source()->Time(), 0.0f);
    driver.RunSeconds(0.5f);
    bgm.SwitchSoundActive(true);  // already on: no restart
    EXPECT_GT(bgm.Source()->Time(), 0.4f);
}

TEST_F(AudioManagersTest, SwitchingOnWithNothingSelectedStaysQuiet) {
    SaveSound(false);
    BgmManager& bgm = MakeBgm();
    bgm.SwitchSoundActive(true);
    EXPECT_FALSE(bgm.Source()->IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

// The source would start on its own when the object is activated, without any PlayBgm call, so the
// manager has to silence it itself. The frame gives a late start the chance to show.
TEST_F(AudioManagersTest, AMusicSourceThatPlaysByItselfObeysSoundOff) {
    SaveSound(false);
    engine::SceneObject& o = scene.CreateObject("Bgm");
    o.SetActive(false);
    AudioSource& source = o.AddComponent<AudioSource>();
    source.playWhenEnabled = true;
    source.SetClip(engine::AudioClipHandle(AudioClip::Silent("intro", 10.0f)));
    o.AddComponent<BgmManager>();
    o.SetActive(true);
    driver.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioManagersTest, MusicWithoutASourceWarnsOnceAndStaysSilent) {
    engine::SceneObject& o = scene.CreateObject("Bgm");
    o.SetActive(false);
    BgmManager& bgm = o.AddComponent<BgmManager>();
    // A valid clip is listed, so the missing source is the only reason for the silence.
    bgm.bgmAudioClips.emplace_back(AudioClip::Silent("track0", 1.0f));
    o.SetActive(true);
    driver.RunFrames(1);
    bgm.PlayBgm(0);
    bgm.PlaySuccessBgm();
    bgm.PauseBgm();
    bgm.ResumeBgm();
    bgm.SwitchSoundActive(false);
    bgm.SwitchSoundActive(true);
    // The count is taken after all six calls, so it also proves that none of them repeats the
    // warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no AudioSource on the object"), 1);
    EXPECT_EQ(bgm.Source(), nullptr);
}

// Names and clips pair by index: shoot takes clip0 and hit clip1, the second shoot is skipped
// along with clip2, and extra at index 3 has no clip left. That leaves two sources out of four
// names.
TEST_F(AudioManagersTest, OneSourcePerNameWithTheFirstClipListed) {
    SoundManager& se = MakeSounds({"shoot", "hit", "shoot", "extra"}, 3);
    EXPECT_EQ(se.SourceCount(), 2u);  // "extra" has no clip
    EXPECT_EQ(ClipName(se.SourceOf("shoot")), "clip0");
    EXPECT_EQ(ClipName(se.SourceOf("hit")), "clip1");
    EXPECT_EQ(se.SourceOf("extra"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "3 clips but 4 names"), 1);
    // Different effects sound at the same time.
    se.RingSoundEffect("shoot");
    se.RingSoundEffect("hit");
    EXPECT_TRUE(se.SourceOf("shoot")->IsPlaying());
    EXPECT_TRUE(se.SourceOf("hit")->IsPlaying());
}

// Only ringing reports an unknown name. Stopping one is silent, and with sound off ringing is
// silent too, so the log stays empty after the clear.
TEST_F(AudioManagersTest, AnUnknownEffectIsReportedOnlyWhileSoundIsOn) {
    SoundManager& se = MakeSounds({"shoot"}, 1);
    se.RingSoundEffect("boing");
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Sound boing is not found!"));
    log.Clear();
    se.StopSoundEffect("boing");
    se.SwitchSoundActive(false);
    se.RingSoundEffect("boing");
    se.RingSoundEffect("shoot");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(se.SourceOf("shoot")->IsPlaying());
}

// A pitch of 1 means "leave it as it is", not "reset it": after 1.5 the effect keeps 1.5 even when
// rung with 1.0.
TEST_F(AudioManagersTest, APitchOtherThanOneSticksToTheEffect) {
    SoundManager& se = MakeSounds({"shoot"}, 1);
    se.RingSoundEffect("shoot", false, 1.5f);
    EXPECT_EQ(se.SourceOf("shoot")->Pitch(), 1.5f);
    // This ring also restarts the clip, so the times below count from here: 1 s / 1.5 is about
    // 0.67 s, still playing at 0.6 s and over at 0.7 s.
    se.RingSoundEffect("shoot", false, 1.0f);
    EXPECT_EQ(se.SourceOf("shoot")->Pitch(), 1.5f);
    // At 1.5 the 1 s clip ends after two thirds of a second.
    driver.RunSeconds(0.6f);
    EXPECT_TRUE(se.SourceOf("shoot")->IsPlaying());
    driver.RunSeconds(0.1f);
    EXPECT_FALSE(se.SourceOf("shoot")->IsPlaying());
}

// An effect has a single source, so even with overlap a second ring starts it again from 0 and
// does not layer a second copy.
TEST_F(AudioManagersTest, RingingAgainRestartsTheEffectWithOrWithoutOverlap) {
    SoundManager& se = MakeSounds({"shoot"}, 1);
    for (bool overlap : {false, true}) {
        SCOPED_TRACE(overlap);
        se.RingSoundEffect("shoot");
        driver.RunSeconds(0.5f);
        se.RingSoundEffect("shoot", overlap);
        EXPECT_TRUE(se.SourceOf("shoot")->IsPlaying());
        EXPECT_EQ(se.SourceOf("shoot")->Time(), 0.0f);
        // The next pass must begin from silence, or its first ring would already be a restart.
        se.StopAllSoundEffects();
    }
}

TEST_F(AudioManagersTest, SwitchingEffectsOffStopsThemAllAndOnPlaysNothing) {
    SoundManager& se = MakeSounds({"shoot", "hit"}, 2);
    se.RingSoundEffect("shoot");
    se.RingSoundEffect("hit");
    se.SwitchSoundActive(false);
    EXPECT_FALSE(se.SourceOf("shoot")->IsPlaying());
    EXPECT_FALSE(se.SourceOf("hit")->IsPlaying());
    // Unlike music, effects are not picked up again when sound returns; hit has to be rung anew.
    se.SwitchSoundActive(true);
    EXPECT_FALSE(se.SourceOf("shoot")->IsPlaying());
    se.RingSoundEffect("hit");
    EXPECT_TRUE(se.SourceOf("hit")->IsPlaying());
    se.StopSoundEffect("hit");
    EXPECT_FALSE(se.SourceOf("hit")->IsPlaying());
}

// Here the silence comes from the saved setting alone, with no call to SwitchSoundActive.
TEST_F(AudioManagersTest, TheEffectManagerStartsSilentWithSoundSavedOff) {
    SaveSound(false);
    SoundManager& se = MakeSounds({"shoot"}, 1);
    se.RingSoundEffect("shoot");
    EXPECT_FALSE(se.SourceOf("shoot")->IsPlaying());
}

}  // namespace

// A tap that reloads the scene at once: the effect rung through the load keeps sounding
// after the manager and its sources are gone, for the clip's length, and its voice is
// freed afterwards. Sound off and unknown names follow the usual rules.
TEST_F(AudioManagersTest, AnEffectRungThroughALoadOutlivesTheManager) {
    SoundManager& se = MakeSounds({"button"}, 1);  // a 1 s clip
    se.RingSoundEffectThroughLoad("button");
    // The voice belongs to the backend and not to a source in the scene, which is why destroying
    // the manager cannot cut it off.
    EXPECT_EQ(backend.PlayingOneShotCount(), 1u);
    EXPECT_FALSE(se.SourceOf("button")->IsPlaying()) << "not on the manager's own source";
    scene.Destroy(se.Owner());  // what a scene load does to it
    driver.RunSeconds(0.9f);
    EXPECT_EQ(backend.PlayingOneShotCount(), 1u) << "heard in full";
    // 0.9 s + 0.2 s = 1.1 s, just past the 1 s clip.
    driver.RunSeconds(0.2f);
    EXPECT_EQ(backend.PlayingOneShotCount(), 0u);
    // A finished voice no longer counts as playing but is still held until the next PlayOneShot
    // call, so the count is taken before that call.
    const size_t voices = backend.VoiceCount();
    backend.PlayOneShot(nullptr);  // frees the finished voice, plays nothing
    EXPECT_EQ(backend.VoiceCount(), voices - 1);

    // The first manager has been destroyed and its reference must not be used any more, so the
    // remaining rules are checked on a new one.
    SoundManager& again = MakeSounds({"button"}, 1);
    again.RingSoundEffectThroughLoad("nothing");
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Sound nothing is not found!"));
    again.SwitchSoundActive(false);
    again.RingSoundEffectThroughLoad("button");
    EXPECT_EQ(backend.PlayingOneShotCount(), 0u);
}
