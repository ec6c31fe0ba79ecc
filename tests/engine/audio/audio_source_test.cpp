/*
 * Checks AudioSource's play, pause and stop states, its limits on pitch and volume, and its ties
 * to its owner's life, without a sound device. Most tests share a fixture whose null backend reads
 * the scene's clock, so playback moves on only when frames are run. With 0.1 s frames and a 1 s
 * clip, each expected position is a count of frames times the pitch. The last two tests do without
 * the fixture, to leave out the backend and to create the component by name.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/register_audio_components.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// A scene with a null backend on its clock and one source holding a 1 s clip. The
// backend is declared first so it outlives the scene, whose sources stop on teardown.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : frames(scene, 0.1f) {
        // The backend needs the address of the scene's clock, yet is declared before the scene.
        // The optional reserves its place in that order and lets it be built here, once the scene
        // exists.
        backend.emplace(NullAudioBackendDesc{.clock = &scene.Clock()});
        scene.SetService<AudioBackend>(&*backend);
        source = &scene.CreateObject("Music").AddComponent<AudioSource>();
        source->SetClip(AudioClipHandle(AudioClip::Silent("tune", 1.0f)));
    }

    std::optional<NullAudioBackend> backend;
    Scene scene;
    FrameDriver frames;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseResumeStopSequenceOnTheNullBackend) {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    frames.RunFrames(4);  // 0.4 s in
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Twenty frames are 2 s, twice the clip's length, so a pause that let time run on would end
    // the play.
    frames.RunFrames(20);  // paused time does not count
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    frames.RunFrames(5);  // 0.9 s in
    EXPECT_TRUE(source->IsPlaying());
    frames.RunFrames(2);  // past the end
    EXPECT_FALSE(source->IsPlaying());
    source->Resume();  // a finished source does not come back by resuming
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    frames.RunFrames(3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Stop rewinds to zero, unlike Pause, which kept 0.4 s above.
    EXPECT_EQ(source->Time(), 0.0f);
    source->Resume();  // nor does a stopped one
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // play after stop starts from the beginning
    EXPECT_NEAR(source->Time(), 0.0f, 1e-6f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndPitchShortensThePlay) {
    source->Play();
    frames.RunFrames(5);
    source->Play();  // restart from the top
    EXPECT_NEAR(source->Time(), 0.0f, 1e-6f);
    source->SetPitch(2.0f);
    // Four frames at pitch 2 cover 0.8 s of the clip, so it still plays; two more would reach 1.2
    // s, past its end.
    frames.RunFrames(4);
    EXPECT_TRUE(source->IsPlaying());
    frames.RunFrames(2);  // 1 s clip at pitch 2 lasts 0.5 s
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopedSourceKeepsPlaying) {
    source->SetLoop(true);
    source->Play();
    frames.RunFrames(35);
    EXPECT_TRUE(source->IsPlaying());
    // 35 frames are 3.5 s: three whole passes and 0.5 s into the fourth, so Time gives the place
    // within the clip, not the total played.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PitchIsClampedAtZeroAndNanRefused) {
    LogCapture log;
    source->SetPitch(-2.0f);
    EXPECT_EQ(source->Pitch(), 0.0f);
    source->SetPitch(1.5f);
    // NaN must leave the last good pitch in place; 1.5 is set first so that a reset to 0 or 1
    // would show.
    source->SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source->Pitch(), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "pitch NaN refused"), 1);
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysWhenEnabled) {
    source->Play();
    source->Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    SceneObject& other = scene.CreateObject("Ambience");
    other.SetActive(false);
    auto& ambient = other.AddComponent<AudioSource>();
    // The flag and the clip are set while the object is inactive, so that activating it is what
    // starts the play.
    ambient.playWhenEnabled = true;
    ambient.SetClip(AudioClipHandle(AudioClip::Silent("wind", 1.0f)));
    EXPECT_FALSE(ambient.IsPlaying());
    other.SetActive(true);
    EXPECT_TRUE(ambient.IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsVoice) {
    source->Play();
    EXPECT_EQ(backend->VoiceCount(), 1u);
    scene.Destroy(source->Owner());
    // No frame runs after Destroy, so the voice must be freed within that call, not at a later
    // step.
    EXPECT_EQ(backend->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndStaysSilent) {
    LogCapture log;
    source->SetClip({});
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "AudioSource on 'Music': no clip to play"), 1);
}

// No backend is set as a service on this scene. Two Play calls must give one warning between them,
// and pausing and unpausing must not start anything.
TEST(AudioSourceWithoutBackend, IsSilentNeverPlaysAndWarnsOnce) {
    LogCapture log;
    Scene scene;
    auto& source = scene.CreateObject("Sfx").AddComponent<AudioSource>();
    source.SetClip(AudioClipHandle(AudioClip::Silent("pop", 1.0f)));
    source.Play();
    source.Play();
    source.Pause();
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "no audio backend"), 1);
}

TEST(AudioSourceRegistry, RegistersAudioSource) {
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    auto c = registry.Create("AudioSource");
    // An assert rather than an expect, because the next line dereferences the component.
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->TypeName(), "AudioSource");
}

}  // namespace
}  // namespace engine
