/*
 * Checks small helpers that change one part of an engine component and must leave the rest as it
 * was: a colour channel, an axis of a box, some of a renderer's material slots, the alpha of a
 * label. Each test puts components on one shared object, gives them known values, calls the helper
 * and compares the whole value, so a stray write shows as well. The fade is the only one that
 * needs time to pass, so that test drives the scene frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/box_shape_extension.h"
#include "game/core/image_extension.h"
#include "game/core/material_slots_extension.h"
#include "game/core/text_fade_tween.h"

using engine::Color;
using engine::Material;

namespace {

// The scene must stay declared above the object, which is created from it and is only a reference
// to something the scene owns.
class SmallExtensionsTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    engine::SceneObject& object = scene.CreateObject("object");
};

// Each call makes a separate material, so a slot can be told by pointer or by its shader name.
std::shared_ptr<Material> Named(const char* shader) {
    return std::make_shared<Material>(shader);
}

}  // namespace

// The starting values all differ, so a setter that writes the wrong channel or axis cannot pass by
// chance.
TEST_F(SmallExtensionsTest, ChannelAndShapeSettersKeepTheRest) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = {0.1f, 0.2f, 0.3f, 0.4f};
    game::SetColorGreen(image, 0.9f);
    game::SetColorAlpha(image, 0.0f);
    EXPECT_EQ(image.color, Color(0.1f, 0.9f, 0.3f, 0.0f));

    auto& box = object.AddComponent<engine::BoxCollider>();
    box.center = {1, 2, 3};
    box.size = {4, 5, 6};
    game::SetCenterY(box, -2);
    game::SetSizeZ(box, 9);
    EXPECT_EQ(box.center, engine::Vec3(1, -2, 3));
    EXPECT_EQ(box.size, engine::Vec3(4, 5, 9));
}

// With three slots and one material given, slot 0 changes and slots 1 and 2 keep Toon and Unlit.
// With four given, the fourth is dropped.
TEST_F(SmallExtensionsTest, SetMaterialsReplacesOnlyAsManySlotsAsGiven) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials({Named("Standard"), Named("Toon"), Named("Unlit")});
    auto replacement = Named("Sprite");
    game::SetMaterials(object, {replacement});
    auto slots = renderer.GetMaterials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], replacement);
    EXPECT_EQ(slots[1]->ShaderName(), "Toon");
    EXPECT_EQ(slots[2]->ShaderName(), "Unlit");

    // More materials than slots: the slot count stays.
    game::SetMaterials(object, {Named("UI"), Named("UI"), Named("UI"), Named("UI")});
    EXPECT_EQ(renderer.MaterialCount(), 3u);

    engine::SceneObject& bare = scene.CreateObject("bare");
    game::SetMaterials(bare, {replacement});  // no renderer: nothing happens
}

TEST_F(SmallExtensionsTest, EmitterMaterialsGoToItsRenderer) {
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    auto& renderer = object.AddComponent<engine::ParticleRenderer>();
    renderer.SetSharedMaterials({Named("Unlit")});
    auto replacement = Named("Sprite");
    // The emitter is only the way in: the materials land on the renderer that sits on the same
    // object.
    game::SetRendererMaterials(emitter, {replacement});
    EXPECT_EQ(renderer.GetMaterials()[0], replacement);
}

TEST_F(SmallExtensionsTest, FadeTextAlphaKeepsTheStartingColour) {
    auto& text = object.AddComponent<engine::Text>();
    text.color = {0.2f, 0.4f, 0.6f, 1.0f};
    bool isDone = false;
    game::FadeTextAlpha(text, 0.0f, 1.0f).Curve(engine::Ease::Linear).Then([&] { isDone = true; });
    engine::FrameDriver frames(scene);
    frames.RunSeconds(0.5f);
    // Linear from 1 to 0 over 1 s gives 0.5 halfway; the tolerance allows for whole frames.
    EXPECT_NEAR(text.color.a, 0.5f, 0.05f);
    EXPECT_EQ(text.color.r, 0.2f);
    // 1.1 s in total, past the end, so the alpha must be exactly 0 and the callback must have run.
    frames.RunSeconds(0.6f);
    EXPECT_TRUE(isDone);
    EXPECT_EQ(text.color, Color(0.2f, 0.4f, 0.6f, 0.0f));

    // A label destroyed mid-fade is simply no longer written.
    game::FadeTextAlpha(text, 1.0f, 1.0f);
    // Lets the fade get under way, so that the label goes while the tween is still writing to it.
    frames.RunFrames(2);
    scene.Destroy(text);
    frames.RunSeconds(1.0f);
}
