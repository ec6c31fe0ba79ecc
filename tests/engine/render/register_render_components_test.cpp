/*
 * Checks render components as the registry and the scene see them: creation by type name, the
 * choice of main light and the copying of label fields by Instantiate. The registry is local to
 * its test and must be filled by RegisterRenderComponents before Create is called.
 */
#include "engine/render/register_render_components.h"

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene.h"

using namespace engine;

TEST(RenderComponents, EveryTypeIsRegisteredUnderItsName) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    for (const char* name :
         {"Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer",
          "ParticleEmitter", "ParticleRenderer", "TextLabel"}) {
        auto c = registry.Create(name);
        ASSERT_NE(c, nullptr) << name;
        // The name that creates a component must also be the one it reports, so the two can be
        // used interchangeably.
        EXPECT_STREQ(c->TypeName(), name);
    }
}

TEST(RenderComponents, TheMainLightIsTheFirstEnabledOne) {
    Scene scene;
    EXPECT_EQ(Light::Main(scene), nullptr);
    // The disabled light is created first, so choosing by creation order alone would pick the
    // wrong one.
    auto& off = scene.CreateObject("off").AddComponent<Light>();
    off.SetEnabled(false);
    auto& sun = scene.CreateObject("sun").AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({90, 0, 0});  // +90 about x turns +z onto -y
    EXPECT_EQ(Light::Main(scene), &sun);
    EXPECT_EQ(sun.Direction(), (Vec3{0, -1, 0}));
}

TEST(RenderComponents, TextLabelFieldsSurviveInstantiate) {
    Scene scene;
    auto& label = scene.CreateObject("score").AddComponent<TextLabel>();
    label.text = "+100";
    label.fontSize = 48;
    label.color = {1, 0.5f, 0, 0.25f};
    label.alignment = TextAlignment::Right;
    auto* copy = scene.Instantiate(label.Owner()).GetComponent<TextLabel>();
    EXPECT_EQ(copy->text, "+100");
    EXPECT_FLOAT_EQ(copy->fontSize, 48);
    EXPECT_EQ(copy->color, (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(copy->alignment, TextAlignment::Right);
    // Line height is worked out from the font size, 48 / 100 = 0.48, so it is right on the copy
    // once fontSize has been copied.
    EXPECT_FLOAT_EQ(copy->LineHeight(), 0.48f);
}
