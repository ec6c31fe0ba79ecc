// The baker's Ogg Vorbis encoder, read back through the game's own decoder.

#include "tools/asset_baker/audio/ogg_vorbis_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_decoder.h"

namespace baker {
namespace {

// The phase grows as 300t + 400t², so the pitch is 300 + 800t Hz: 300 at the start and 1100 after
// one second. The default amplitude stays well inside full scale, so the encoder's clamp does not
// touch it.
std::vector<float> Tone(size_t count, int sampleRate, float amplitude = 0.5f) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // A rising sweep, so a shifted or stretched decode cannot line up by chance.
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * (300.0f * t + 400.0f * t * t));
    }
    return samples;
}

// Uses EXPECT because ASSERT needs a function returning void. A failed encode or decode therefore
// still returns, and callers must check the clip for null before reading it.
std::shared_ptr<engine::AudioClip> RoundTrip(const std::vector<float>& samples,
                                             const VorbisSettings& settings) {
    std::string error;
    const auto bytes = EncodeOggVorbis(samples, settings, error);
    EXPECT_FALSE(bytes.empty()) << error;
    auto clip = engine::DecodeOggVorbis(bytes, "t", error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

TEST(OggVorbisWriter, DecodesToExactlyTheSamplesGivenAtAnyLength) {
    struct Case {
        size_t count;
        int sampleRate;
    };
    // Lengths on and around the encoder's block and chunk sizes, and a loop-sized one.
    const Case cases[] = {{1, 44100},     {100, 44100},   {1023, 44100},  {1024, 44100},
                          {1025, 44100},  {2048, 44100},  {30870, 44100}, {3087, 22050},
                          {44100, 44100}, {220500, 22050}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " samples at " << c.sampleRate);
        const auto clip = RoundTrip(Tone(c.count, c.sampleRate), {c.sampleRate, 0.3f, 7});
        ASSERT_NE(clip, nullptr);
        // The codec works in blocks, so a stream whose end is not marked at the right sample would
        // decode to a rounded-up length. Equality here is what lets a baked loop close without a
        // gap.
        EXPECT_EQ(clip->Samples().size(), c.count);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), c.sampleRate);
    }
}

// Lossy, but in place: no delay, no gain change, little noise.
TEST(OggVorbisWriter, DecodedSoundStaysCloseToTheSource) {
    for (float quality : {0.3f, 0.4f}) {
        SCOPED_TRACE(quality);
        const std::vector<float> source = Tone(44100, 44100);
        const auto clip = RoundTrip(source, {44100, quality, 7});
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Samples().size(), source.size());
        double signal = 0.0, noise = 0.0;
        for (size_t i = 0; i < source.size(); ++i) {
            // The clip holds 16-bit samples; dividing by 32767 brings them back to the -1..1 scale
            // of the source so the two can be subtracted.
            const double decoded = clip->Samples()[i] / 32767.0;
            signal += source[i] * source[i];
            noise += (decoded - source[i]) * (decoded - source[i]);
        }
        // 20 dB means the summed squared error is under a hundredth of the signal's energy. A
        // delay or a gain change would count as error as well, since samples are compared index by
        // index.
        EXPECT_GT(10.0 * std::log10(signal / noise), 20.0) << "signal to noise, dB";
    }
}

// Out-of-range input encodes as its nearest playable value, never as noise or a crash.
TEST(OggVorbisWriter, OverloudSamplesAreClampedAndNonNumbersAreSilent) {
    // `given` is the bad value put into the tone and `same` is the playable value it must be
    // treated as.
    struct Case {
        std::string what;
        float given, same;
    };
    const Case cases[] = {{"above full scale", 2.5f, 1.0f},
                          {"below full scale", -7.0f, -1.0f},
                          {"not a number", std::nanf(""), 0.0f},
                          {"infinite", INFINITY, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies start as the same tone and differ only in samples 1000 to 1199, so any
        // difference in the output comes from how the bad values are handled.
        std::vector<float> given = Tone(4000, 44100), same = given;
        for (size_t i = 1000; i < 1200; ++i) {
            given[i] = c.given;
            same[i] = c.same;
        }
        std::string error;
        const auto givenBytes = EncodeOggVorbis(given, {}, error);
        ASSERT_FALSE(givenBytes.empty()) << error;
        // Equal settings include an equal stream serial, so the compressed bytes can be compared
        // directly, without decoding.
        EXPECT_EQ(givenBytes, EncodeOggVorbis(same, {}, error));
    }
}

TEST(OggVorbisWriter, RefusesWhatItCannotEncodeSayingWhy) {
    struct Case {
        std::string what;
        std::vector<float> samples;
        VorbisSettings settings;
        std::string expected;
    };
    // Each row breaks one input and leaves the others valid, except the first, where the empty
    // input is refused whatever the settings are.
    const Case cases[] = {
        {"no samples", {}, {}, "no samples"},
        {"zero sample rate", Tone(100, 44100), {0, 0.3f, 1}, "sample rate"},
        {"negative sample rate", Tone(100, 44100), {-8000, 0.3f, 1}, "sample rate"},
        {"quality above range", Tone(100, 44100), {44100, 5.0f, 1}, "quality"},
        {"quality below range", Tone(100, 44100), {44100, -0.5f, 1}, "quality"},
        {"quality not a number", Tone(100, 44100), {44100, std::nanf(""), 1}, "quality"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_TRUE(EncodeOggVorbis(c.samples, c.settings, error).empty());
        // Looks for a key phrase only, so the message may be reworded as long as it still names
        // the input at fault.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace baker
