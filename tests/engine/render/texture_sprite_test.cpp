/*
 * Checks pixel access on Texture and the geometry that Sprite works out from a rectangle of it.
 * Colours are passed as floats but stored as one byte per channel, so values read back in steps of
 * 1/255.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"

using namespace engine;

TEST(Texture, PixelsReadBackAndEveryWriteMovesTheRevision) {
    Texture t("t", 4, 2);
    auto r = t.Revision();
    t.SetPixel(3, 1, {1, 0.5f, 0, 1});
    EXPECT_GT(t.Revision(), r);
    // 0.5 * 255 = 127.5 is rounded up to byte 128, which reads back as about 0.502.
    EXPECT_NEAR(t.GetPixel(3, 1).g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(t.GetPixel(4, 1), Color::Clear());  // outside reads clear
    t.SetPixel(-1, 0, Color::White());            // outside writes are ignored
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

TEST(Texture, PixelDataOfTheWrongSizeIsRefused) {
    LogCapture log;
    Texture t("icon", 2, 2);
    // A 2x2 image needs 2 * 2 * 4 = 16 bytes. The refusal leaves the old pixels, while the
    // accepted call below also changes the texture's size.
    EXPECT_FALSE(t.SetPixels(2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Texture 'icon': 15 bytes of pixels do not fit 2x2 RGBA"));
    EXPECT_EQ(t.Pixels().size(), 16u);
    EXPECT_TRUE(t.SetPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(t.Width(), 1);
}

TEST(Sprite, SizeAndUvsComeFromTheRect) {
    auto tex = Texture::Solid("atlas", Color::White(), 256, 128);
    Sprite whole("whole", tex);
    EXPECT_EQ(whole.SizeInUnits(), (Vec2{2.56f, 1.28f}));
    Sprite part("part", tex, {64, 32, 128, 64}, {0.5f, 0}, 64.0f);
    EXPECT_EQ(part.SizeInUnits(), (Vec2{2, 1}));
    // The rect starts at (64, 32) and is 128 by 64 pixels, so the UVs run from 64/256 and 32/128
    // to 192/256 and 96/128. The size uses 64 pixels per unit: 128/64 by 64/64.
    EXPECT_EQ(part.UvMin(), (Vec2{0.25f, 0.25f}));
    EXPECT_EQ(part.UvMax(), (Vec2{0.75f, 0.75f}));

    Scene scene;
    auto& r = scene.CreateObject("s").AddComponent<SpriteRenderer>();
    EXPECT_EQ(r.Size(), Vec2::Zero());
    r.SetSprite(std::make_shared<Sprite>(part));
    EXPECT_EQ(r.Size(), (Vec2{2, 1}));
}
