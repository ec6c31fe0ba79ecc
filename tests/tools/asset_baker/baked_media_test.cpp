// Baked sounds and sprites as the game's loaders read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "engine/audio/audio_decoder.h"
#include "tests/tools/asset_baker/baked_assets.h"
#include "tools/asset_baker/audio/music_track.h"

namespace baker {
namespace {

// Decoded the way the game decodes its sounds.
std::shared_ptr<engine::AudioClip> DecodeBaked(const std::string& path) {
    std::string error;
    auto clip = engine::DecodeOggVorbis(testing::BakedBytes(path), path, error);
    EXPECT_NE(clip, nullptr) << path << ": " << error;
    return clip;
}

struct SoundCase {
    std::string name;
    int sampleRate;
    float minSeconds, maxSeconds;
};

TEST(BakedSounds, DecodeAsMonoWithTheirLengthsAndSafeLevels) {
    const SoundCase cases[] = {{"shoot", 44100, 0.25f, 0.6f}, {"stick", 44100, 0.1f, 0.3f},
                               {"star", 44100, 0.4f, 1.0f},   {"success", 44100, 0.8f, 1.6f},
                               {"fail", 44100, 0.7f, 1.5f},   {"button", 44100, 0.03f, 0.12f},
                               {"music", 22050, 8.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = DecodeBaked("Audio/" + c.name + ".ogg");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), c.sampleRate);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        int peak = 0;
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 2) << "normalised, not near-silent";
        EXPECT_LT(peak, 32000) << "headroom, no clipping";
    }
}

// A decoder that gave back even one sample more or less than the loop holds would put a
// gap or a stutter at every repeat.
TEST(BakedSounds, MusicDecodesToExactlyTheLoopLength) {
    const auto clip = DecodeBaked("Audio/music.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples().size(), MusicLoopSamples());
    EXPECT_EQ(clip->SampleRate(), kMusicSampleRate);
}

// The loop point must not click: the jump from the last decoded sample to the first is
// no bigger than the steps inside the track.
TEST(BakedSounds, MusicLoopsWithoutAJumpAtTheSeam) {
    const auto clip = DecodeBaked("Audio/music.ogg");
    ASSERT_NE(clip, nullptr);
    const auto& samples = clip->Samples();
    ASSERT_GT(samples.size(), 2u);
    int largestStep = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
    const size_t bar = samples.size() / 4;
    // Loud in every bar: the tune does not fade out before the loop.
    for (size_t b = 0; b < 4; ++b) {
        int peak = 0;
        for (size_t i = b * bar; i < (b + 1) * bar; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 32767 / 4) << "bar " << b;
    }
}

struct SpriteCase {
    std::string name;
    int width, height;
};

TEST(BakedSprites, HaveTheirSizesTransparentCornersAndASolidShape) {
    const SpriteCase cases[] = {
        {"hand", 256, 256},           {"pointer", 128, 128},     {"star", 128, 128},
        {"star_empty", 128, 128},     {"arrow", 128, 256},       {"dot", 64, 64},
        {"aim_ring", 128, 128},       {"answer_ring", 128, 128}, {"answer_line", 128, 128},
        {"button_round", 256, 256},   {"button_rect", 256, 128}, {"icon_sound_on", 128, 128},
        {"icon_sound_off", 128, 128}, {"icon_next", 128, 128},   {"icon_retry", 128, 128},
        {"app_icon_192", 192, 192},   {"app_icon_512", 512, 512}};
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

// The backdrop draws opaque over the whole view; its rim must be the game camera's own
// background colour, or the edge of the sprite would show as a seam.
TEST(BakedSprites, TheBackdropIsOpaqueWithARimOfTheGameCamerasSky) {
    std::ifstream sceneFile(std::string(FACESLING_ASSETS_DIR) + "/Scenes/GameScene.json");
    ASSERT_TRUE(sceneFile);
    nlohmann::json scene = nlohmann::json::parse(sceneFile);
    std::vector<float> sky;
    for (const auto& object : scene["objects"])
        if (object["name"] == "Main Camera")
            for (const auto& component : object["components"])
                if (component["type"] == "Camera")
                    sky = component["fields"]["backgroundColor"].get<std::vector<float>>();
    ASSERT_EQ(sky.size(), 4u);

    const auto& bytes = testing::BakedBytes("Sprites/backdrop.png");
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(pixels[i * 4 + 3], 255) << "pixel " << i;
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(pixels[channel], sky[channel] * 255.0f, 1.0f) << "corner, channel " << channel;
        const int centre = ((h / 2) * w + w / 2) * 4 + channel;
        EXPECT_GT(pixels[centre], pixels[channel]) << "the glow is lighter in the middle";
    }
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace baker
