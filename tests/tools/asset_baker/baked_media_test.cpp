// Baked sounds and sprites as the game's loaders read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image.h>

#include "tests/tools/asset_baker/baked_assets.h"

namespace baker {
namespace {

struct WavInfo {
    int format = 0, channels = 0, sampleRate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t Little(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
    return v;
}

WavInfo ParseWav(const std::vector<std::uint8_t>& b) {
    WavInfo info;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    EXPECT_EQ(Little(b, 4, 4), b.size() - 8);
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::uint32_t size = Little(b, at + 4, 4);
        if (id == "fmt ") {
            info.format = Little(b, at + 8, 2);
            info.channels = Little(b, at + 10, 2);
            info.sampleRate = Little(b, at + 12, 4);
            info.bits = Little(b, at + 22, 2);
        } else if (id == "data") {
            EXPECT_EQ(at + 8 + size, b.size());
            info.samples.resize(size / 2);
            std::memcpy(info.samples.data(), b.data() + at + 8, size);
        }
        at += 8 + size;
    }
    return info;
}

struct SoundCase {
    std::string name;
    int sampleRate;
    float minSeconds, maxSeconds;
};

TEST(BakedSounds, AreMono16BitWithTheirLengthsAndSafeLevels) {
    const SoundCase cases[] = {{"shoot", 44100, 0.25f, 0.6f}, {"stick", 44100, 0.1f, 0.3f},
                               {"star", 44100, 0.4f, 1.0f},   {"success", 44100, 0.8f, 1.6f},
                               {"fail", 44100, 0.7f, 1.5f},   {"button", 44100, 0.03f, 0.12f},
                               {"music", 22050, 8.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WavInfo wav = ParseWav(testing::BakedBytes("Audio/" + c.name + ".wav"));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.sampleRate, c.sampleRate);
        const float seconds = static_cast<float>(wav.samples.size()) / c.sampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 2) << "normalised, not near-silent";
        EXPECT_LT(peak, 32000) << "headroom, no clipping";
    }
}

// The loop point must not click: the jump from the last sample to the first is no
// bigger than the steps inside the track.
TEST(BakedSounds, MusicLoopsWithoutAJumpAtTheSeam) {
    const WavInfo wav = ParseWav(testing::BakedBytes("Audio/music.wav"));
    ASSERT_GT(wav.samples.size(), 2u);
    int largestStep = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
    const int bar = static_cast<int>(wav.samples.size() / 4);
    // Loud in every bar: the tune does not fade out before the loop.
    for (int b = 0; b < 4; ++b) {
        int peak = 0;
        for (int i = b * bar; i < (b + 1) * bar; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
        EXPECT_GT(peak, 32767 / 4) << "bar " << b;
    }
}

struct SpriteCase {
    std::string name;
    int width, height;
};

TEST(BakedSprites, HaveTheirSizesTransparentCornersAndASolidShape) {
    const SpriteCase cases[] = {
        {"hand", 256, 256},        {"pointer", 128, 128},       {"star", 128, 128},
        {"star_empty", 128, 128},  {"arrow", 128, 256},         {"dot", 64, 64},
        {"aim_ring", 128, 128},    {"answer_ring", 128, 128},   {"button_round", 256, 256},
        {"button_rect", 256, 128}, {"icon_sound_on", 128, 128}, {"icon_sound_off", 128, 128},
        {"icon_next", 128, 128},   {"icon_retry", 128, 128},    {"app_icon_192", 192, 192},
        {"app_icon_512", 512, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bytes = testing::BakedBytes("Sprites/" + c.name + ".png");
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                &h, &channels, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(channels, 4);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        auto alpha = [&](int x, int y) { return pixels[(y * w + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(w - 1, h - 1), 0);
        int opaque = 0, partial = 0;
        for (int i = 0; i < w * h; ++i) {
            const int a = pixels[i * 4 + 3];
            opaque += a == 255;
            partial += a > 0 && a < 255;
        }
        EXPECT_GT(opaque, w * h / 50) << "a visible shape";
        EXPECT_GT(partial, 0) << "anti-aliased edges";
        stbi_image_free(pixels);
    }
}

}  // namespace
}  // namespace baker
