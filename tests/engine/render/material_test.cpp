/*
 * Checks the state a Material holds: shader name, render queue, float and int parameters, keywords
 * and main texture settings. Each test builds its own materials, changes them through the setters
 * and reads them back through the getters, so the tests share no state. Where a refusal should be
 * reported, the LogCapture is created before the call that causes the warning.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

using namespace engine;

TEST(Material, ShadersStartWithTheirQueueAndANeutralColourShift) {
    struct Case {
        const char* shader;
        int queue;
        bool isTransparent;
    } cases[] = {
        {"Standard", 2000, false}, {"Toon", 2000, false}, {"Unlit", 2000, false},
        {"Sprite", 3000, true},    {"UI", 3000, true},
    };
    for (const auto& c : cases) {
        Material m(c.shader);
        EXPECT_EQ(m.ShaderName(), c.shader);
        EXPECT_EQ(m.RenderQueue(), c.queue) << c.shader;
        EXPECT_EQ(m.IsTransparent(), c.isTransparent) << c.shader;
        EXPECT_FLOAT_EQ(m.GetFloat("_Hue"), 0.0f);
        EXPECT_FLOAT_EQ(m.GetFloat("_Sat"), 1.0f);
        EXPECT_FLOAT_EQ(m.GetFloat("_Val"), 1.0f);
        EXPECT_EQ(m.MainColor(), Color::White());
    }
}

TEST(Material, TheQueueBoundaryIs2500) {
    Material m;
    // The two values sit on either side of the limit, so a comparison that is off by one shows up:
    // 2500 itself already counts as transparent. The flag follows a queue set by hand, without a
    // change of shader.
    m.SetRenderQueue(2499);
    EXPECT_FALSE(m.IsTransparent());
    m.SetRenderQueue(2500);
    EXPECT_TRUE(m.IsTransparent());
}

TEST(Material, UnknownShaderNamesAreRefusedWithAWarning) {
    LogCapture log;
    Material m("Glitter");
    EXPECT_EQ(m.ShaderName(), "Standard");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Material: unknown shader 'Glitter', using Standard"));

    // With Toon set first, a refused SetShader can be told from the constructor's fallback: the
    // setter keeps the current shader, while the constructor ends up with Standard.
    m.SetShader("Toon");
    EXPECT_FALSE(m.SetShader("standard"));  // names are case-sensitive
    EXPECT_EQ(m.ShaderName(), "Toon");
    EXPECT_EQ(log.Count(LogLevel::Warning, "unknown shader 'standard'"), 1);
}

TEST(Material, ParametersKeywordsAndTextureOffset) {
    Material m;
    EXPECT_FALSE(m.HasFloat("_Mode"));
    // The second argument comes back because nothing is stored under this name yet.
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode", -1.0f), -1.0f);
    m.SetFloat("_Mode", 2.0f);
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_SrcBlend", 6);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2.0f);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 6);
    EXPECT_FALSE(m.HasInt("_Mode"));  // floats and ints are separate tables

    m.EnableKeyword("_ALPHABLEND_ON");
    // Enabling twice must leave one entry, so that the single DisableKeyword further down is
    // enough to turn it off.
    m.EnableKeyword("_ALPHABLEND_ON");
    m.DisableKeyword("_ALPHATEST_ON");  // turning off one that is off is fine
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));

    m.SetMainTextureOffset({0.25f, 0.75f});
    EXPECT_EQ(m.MainTextureOffset(), (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(m.MainTextureScale(), (Vec2{1, 1}));
}

TEST(Material, CopiesAreIndependentButShareTheTexture) {
    Material a("Toon");
    a.SetMainTexture(Texture::Solid("skin", Color::Red()));
    a.SetFloat("_Hue", 0.1f);
    a.EnableKeyword("K");
    // The copy is taken once a has all its state. Each later write goes to b alone, so a must keep
    // 0.1, white, K and Toon's starting queue of 2000.
    Material b = a;
    b.SetFloat("_Hue", 0.5f);
    b.SetMainColor(Color::Blue());
    b.DisableKeyword("K");
    b.SetRenderQueue(3000);
    EXPECT_FLOAT_EQ(a.GetFloat("_Hue"), 0.1f);
    EXPECT_EQ(a.MainColor(), Color::White());
    EXPECT_TRUE(a.IsKeywordEnabled("K"));
    EXPECT_EQ(a.RenderQueue(), 2000);
    EXPECT_EQ(a.MainTexture(), b.MainTexture());
}
