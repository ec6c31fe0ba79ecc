/*
 * Checks the mixer and the noise generator at tiny sample rates, where the expected sample indices
 * can be worked out by hand.
 */
#include "tools/asset_baker/audio/mix_buffer.h"
#include "tools/asset_baker/audio/noise_source.h"

#include <gtest/gtest.h>

namespace baker {
namespace {

// A note that rings past the end of a loop carries on at its start; a one-shot sound
// just ends.
TEST(MixBuffer, LoopWrapsNotesPastTheEndToTheStart) {
    struct Case {
        bool isLoop;
        float expectedAtStart;
    };
    for (const Case c : {Case{true, 0.5f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.isLoop ? "loop" : "one-shot");
        MixBuffer mix(1.0f, 100, c.isLoop);
        // At 100 Hz the note covers indices 90 to 109. A loop writes 100 to 109 into 0 to 9, so
        // sample 5 sounds and 15 does not; a one-shot drops them.
        mix.Add(0.9f, 0.2f, [](float) { return 0.5f; });
        const auto& samples = mix.Samples();
        ASSERT_EQ(samples.size(), 100u);
        EXPECT_FLOAT_EQ(samples[95], 0.5f);
        EXPECT_FLOAT_EQ(samples[5], c.expectedAtStart);
        EXPECT_FLOAT_EQ(samples[15], 0.0f);
    }
}

TEST(MixBuffer, NormaliseScalesThePeakAndLeavesSilenceAlone) {
    MixBuffer mix(1.0f, 10, false);
    // Samples 0 to 2 hold 2 and samples 3 and 4 hold -4. The peak is found by magnitude, so the
    // gain is 0.8 / 4 = 0.2 and the sign survives.
    mix.Add(0.0f, 0.5f, [](float t) { return t < 0.25f ? 2.0f : -4.0f; });
    mix.Normalise(0.8f);
    EXPECT_FLOAT_EQ(mix.Samples()[0], 0.4f);
    EXPECT_FLOAT_EQ(mix.Samples()[4], -0.8f);

    MixBuffer silence(1.0f, 10, false);
    silence.Normalise(0.8f);
    for (float s : silence.Samples()) EXPECT_EQ(s, 0.0f);
}

TEST(NoiseSource, SameSeedGivesTheSameStreamWithinRange) {
    NoiseSource a(7), b(7), c(8);
    bool differsFromOtherSeed = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        differsFromOtherSeed |= x != c.Next();
    }
    EXPECT_TRUE(differsFromOtherSeed);
}

}  // namespace
}  // namespace baker
