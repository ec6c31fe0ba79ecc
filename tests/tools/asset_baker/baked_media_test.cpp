// Baked sounds and sprites as the game's loaders read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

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
        {"hand", 256, 256},         {"pointer", 128, 128},       {"star", 128, 128},
        {"star_empty", 128, 128},   {"arrow", 128, 256},         {"dot", 64, 64},
        {"aim_ring", 128, 128},     {"aim_check", 128, 128},     {"aim_cross", 128, 128},
        {"answer_ring", 128, 128},  {"answer_line", 128, 128},   {"button_round", 256, 256},
        {"button_rect", 256, 128},  {"icon_sound_on", 128, 128}, {"icon_sound_off", 128, 128},
        {"icon_next", 128, 128},    {"icon_retry", 128, 128},    {"app_icon_192", 192, 192},
        {"app_icon_512", 512, 512}, {"launch_icon", 384, 384}};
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

// A sprite's pixels as the game reads them, straight alpha.
struct Pixels {
    int width = 0, height = 0;
    std::vector<stbi_uc> rgba;
    int Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    // Opaque and dark: ink that reads on light skin and on either cue colour.
    bool IsInk(int x, int y) const {
        const stbi_uc* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return p[3] > 200 && p[0] + p[1] + p[2] < 3 * 90;
    }
};

Pixels LoadSprite(const std::string& name) {
    const auto& bytes = testing::BakedBytes("Sprites/" + name + ".png");
    Pixels out;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                            &out.width, &out.height, &channels, 4);
    if (!pixels) return out;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(pixels);
    return out;
}

// Share of pixels where one sprite is drawn (alpha over half) and the other is not.
double ShapeDifference(const Pixels& a, const Pixels& b) {
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differ += (a.Alpha(x, y) > 128) != (b.Alpha(x, y) > 128);
    return static_cast<double>(differ) / (a.width * a.height);
}

double InkShare(const Pixels& p) {
    int ink = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ink += p.IsInk(x, y);
    return static_cast<double>(ink) / (p.width * p.height);
}

// The aim marker's three cues are told apart by shape as well as colour: the on-target
// tick and the duplicate cross are bold dark marks (seen at a phone's size, on skin and
// on green or red), the neutral ring carries none, and no two have the same outline.
TEST(BakedSprites, TheAimMarksDifferInShapeAndCarryABoldDarkMark) {
    const Pixels ring = LoadSprite("aim_ring"), check = LoadSprite("aim_check"),
                 cross = LoadSprite("aim_cross");
    for (const Pixels* p : {&ring, &check, &cross}) ASSERT_EQ(p->width, 128);
    EXPECT_EQ(InkShare(ring), 0.0) << "the neutral ring";
    EXPECT_GT(InkShare(check), 0.06) << "the tick";
    EXPECT_GT(InkShare(cross), 0.06) << "the cross";
    EXPECT_GT(ShapeDifference(ring, check), 0.05);
    EXPECT_GT(ShapeDifference(ring, cross), 0.05);
    EXPECT_GT(ShapeDifference(check, cross), 0.05);
    EXPECT_TRUE(cross.IsInk(64, 64)) << "the cross meets in the middle";
    EXPECT_FALSE(check.IsInk(64, 40)) << "the tick leaves the top middle open";
}

// A missed star is hollow and an earned one solid, so they differ without colour.
TEST(BakedSprites, AMissedStarIsHollowAndAnEarnedOneSolid) {
    const Pixels earned = LoadSprite("star"), missed = LoadSprite("star_empty");
    ASSERT_EQ(earned.width, missed.width);
    // Share of the middle drawn at more than `alpha`.
    auto middleOver = [](const Pixels& p, int alpha) {
        constexpr int kHalf = 8;  // inside the points' inner corners
        int drawn = 0;
        for (int y = 68 - kHalf; y < 68 + kHalf; ++y)
            for (int x = 64 - kHalf; x < 64 + kHalf; ++x) drawn += p.Alpha(x, y) > alpha;
        return static_cast<double>(drawn) / (4 * kHalf * kHalf);
    };
    EXPECT_GT(middleOver(earned, 200), 0.95) << "the earned star's middle is filled";
    EXPECT_LT(middleOver(missed, 60), 0.05) << "the missed star's middle is open, not shaded";
    EXPECT_GT(ShapeDifference(earned, missed), 0.05);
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
