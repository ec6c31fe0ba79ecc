/*
 * Checks how sound clips are made from raw samples and shared through handles. Clips come from
 * 16-bit samples, from floats or as silence of a given length, and their length is measured in
 * frames. A handle pairs a clip with its path, and the two must not disagree.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/audio_clip_handle.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Two channels of 44100 samples make 44100 frames, which is 1 s at 44100 Hz and not 2 s.
TEST(AudioClip, LengthCountsFramesNotSamples) {
    AudioClip stereo("s", std::vector<std::int16_t>(44100 * 2), 2, 44100);
    EXPECT_EQ(stereo.FrameCount(), 44100);
    EXPECT_FLOAT_EQ(stereo.Length(), 1.0f);
    EXPECT_NEAR(AudioClip::Silent("q", 0.25f, 8000)->Length(), 0.25f, 1e-6f);
}

// The channel count of 0 is the bad part; the length must still be answerable, as 0.
TEST(AudioClip, BadFormatGivesAnEmptyClipAndAWarning) {
    LogCapture log;
    AudioClip bad("broken", std::vector<std::int16_t>(100), 0, 44100);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.Length(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "AudioClip 'broken'"), 1);
}

// Full scale is 32767 both ways, so -1 gives -32767 and not -32768. 2 and -3 are clamped to the
// same limits, and NaN becomes 0.
TEST(AudioClip, FloatSamplesAreClampedAndNonFiniteSilenced) {
    const float in[] = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    auto clip = AudioClip::FromFloat("f", in, 1, 100);
    const std::vector<std::int16_t> expected = {0, 32767, -32767, 32767, -32767, 0};
    EXPECT_EQ(clip->Samples(), expected);
}

TEST(AudioClipHandle, CopiesShareTheClipAndANewPathDropsTheOldClip) {
    auto clip = AudioClip::Silent("beep", 0.1f);
    clip->SetPath("Audio/beep");
    AudioClipHandle a(clip);
    EXPECT_EQ(a.Path(), "Audio/beep");
    AudioClipHandle b;
    b.CopyFrom(a);
    EXPECT_EQ(b.Get(), clip);
    EXPECT_EQ(b.Path(), "Audio/beep");
    // The new path empties only b; a still holds the clip they shared.
    b.SetPath("Audio/other");
    EXPECT_FALSE(b);
    EXPECT_EQ(a.Get(), clip);
}

}  // namespace
}  // namespace engine
