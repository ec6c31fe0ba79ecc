/*
 * Checks the backend that plays no sound but keeps time as if it did. Callers create a voice, play
 * a clip on it and ask for its state and position by voice id. Time comes from one of two sources:
 * the deltas given to Update, or a game clock if the backend was built with one. Ids of voices
 * that do not exist are accepted and do nothing.
 */
#include "engine/audio/null_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Both backends live inside the capture, so the total of one line shows that the plain one logged
// nothing and that creating, playing and updating did not repeat the warning.
TEST(NullAudioBackend, FallbackLogsTheNoDeviceWarningOnceAndOthersStayQuiet) {
    LogCapture log;
    NullAudioBackend fallback({.isFallback = true});
    NullAudioBackend plain;
    VoiceId v = fallback.CreateVoice();
    fallback.Play(v, AudioClip::Silent("a", 1.0f), 1.0f, 1.0f, false);
    fallback.Update(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, kNoSoundDeviceWarning), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(fallback.HasDevice());
}

// The expected position is in seconds of the clip, elapsed time times pitch, and goes back to 0
// once the clip has finished.
struct TimingCase {
    const char* name;
    float clipSeconds;
    float pitch;
    bool loop;
    float elapsed;
    bool expectPlaying;
    float expectPosition;
};

TEST(NullAudioBackend, PlaysForClipLengthOverPitchAndLoopsKeepGoing) {
    // At half pitch 3.5 s cover 1.75 s of the clip; a 2 s loop stands at 1 s after 5 s; at pitch 0
    // the position never moves, so the end is never reached.
    const TimingCase cases[] = {
        {"midway", 2.0f, 1.0f, false, 1.5f, true, 1.5f},
        {"finished at length", 2.0f, 1.0f, false, 2.0f, false, 0.0f},
        {"double pitch ends at half", 2.0f, 2.0f, false, 1.1f, false, 0.0f},
        {"double pitch before half", 2.0f, 2.0f, false, 0.9f, true, 1.8f},
        {"half pitch still playing", 2.0f, 0.5f, false, 3.5f, true, 1.75f},
        {"looped wraps", 2.0f, 1.0f, true, 5.0f, true, 1.0f},
        {"zero pitch never ends", 0.5f, 0.0f, false, 100.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NullAudioBackend backend;
        VoiceId v = backend.CreateVoice();
        backend.Play(v, AudioClip::Silent("c", c.clipSeconds), c.pitch, 1.0f, c.loop);
        // Several small steps, as frames would deliver them.
        for (float t = 0.0f; t < c.elapsed - 1e-4f; t += 0.05f)
            backend.Update(std::min(0.05f, c.elapsed - t));
        EXPECT_EQ(backend.IsPlaying(v), c.expectPlaying);
        EXPECT_NEAR(backend.PlaybackPosition(v), c.expectPosition, 1e-3f);
    }
}

TEST(NullAudioBackend, FollowsTheGameClockWhenGivenOne) {
    GameClock clock;
    NullAudioBackend backend({.clock = &clock});
    VoiceId v = backend.CreateVoice();
    backend.Play(v, AudioClip::Silent("c", 1.0f), 1.0f, 1.0f, false);
    // The clock alone moves the position; Update is not called before it is read.
    clock.Advance(0.3f);
    clock.Advance(0.3f);
    EXPECT_NEAR(backend.PlaybackPosition(v), 0.6f, 1e-4f);
    clock.timeScale = 0.0f;  // a frozen game keeps the sound where it is
    clock.Advance(0.3f);
    EXPECT_NEAR(backend.PlaybackPosition(v), 0.6f, 1e-4f);
    clock.timeScale = 1.0f;
    // 0.6 s plus two steps of 0.3 s is 1.2 s, past the 1 s clip.
    clock.Advance(0.3f);
    clock.Advance(0.3f);
    EXPECT_FALSE(backend.IsPlaying(v));
    backend.Update(10.0f);  // with a clock, Update's own delta is not counted twice
    backend.Play(v, AudioClip::Silent("c", 1.0f), 1.0f, 1.0f, false);
    // Ten seconds would finish the clip if this delta counted, but the clock has not moved since
    // Play.
    backend.Update(10.0f);
    EXPECT_TRUE(backend.IsPlaying(v));
}

TEST(NullAudioBackend, EmptyClipAndUnknownVoicesArePlayedAsNothing) {
    NullAudioBackend backend;
    VoiceId v = backend.CreateVoice();
    // Looping is on, yet a clip of no length must count as not playing instead of going round for
    // ever.
    backend.Play(v, AudioClip::Silent("empty", 0.0f), 1.0f, 1.0f, true);
    EXPECT_FALSE(backend.IsPlaying(v));
    backend.Play(v, nullptr, 1.0f, 1.0f, false);
    EXPECT_FALSE(backend.IsPlaying(v));

    // An id that CreateVoice never gave out.
    VoiceId bogus{999};
    backend.Play(bogus, AudioClip::Silent("c", 1.0f), 1.0f, 1.0f, false);
    backend.Pause(bogus);
    EXPECT_FALSE(backend.IsPlaying(bogus));
    backend.DestroyVoice(v);
    EXPECT_EQ(backend.VoiceCount(), 0u);
    backend.Play(v, AudioClip::Silent("c", 1.0f), 1.0f, 1.0f, false);
    EXPECT_FALSE(backend.IsPlaying(v));  // a destroyed voice stays gone
    // A new voice must not get the old id, or a caller still holding that id would control someone
    // else's sound.
    VoiceId reused = backend.CreateVoice();
    EXPECT_NE(reused, v);
}

}  // namespace
}  // namespace engine
