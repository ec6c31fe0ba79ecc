/*
 * Checks the helper that makes an object's renderers half transparent and turns off their shadows.
 * Called on an object, it treats the object's own renderer and those of active descendants; called
 * on a renderer, it treats just that one. Each treated slot gets a material of its own, so others
 * drawing with the same shared material keep their look. The tests start from opaque materials,
 * run the helper and compare the full material state afterwards.
 */
#include "game/effects/material_util.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
using engine::Scene;
using engine::SceneObject;
using game::MaterialUtil;

namespace {

// Only red, green and blue of rgbKept are compared; its alpha is ignored, because alpha must be
// 0.5 whatever it was before.
void ExpectTransparent(const Material& m, engine::Color rgbKept) {
    EXPECT_EQ(m.ShaderName(), "Standard");
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2.0f);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    EXPECT_TRUE(m.HasInt("_ZWrite"));
    // The fallback of 1 differs from the expected 0, so a missing value can't pass for a written
    // one.
    EXPECT_EQ(m.GetInt("_ZWrite", 1), 0);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_FLOAT_EQ(m.MainColor().r, rgbKept.r);
    EXPECT_FLOAT_EQ(m.MainColor().g, rgbKept.g);
    EXPECT_FLOAT_EQ(m.MainColor().b, rgbKept.b);
    EXPECT_FLOAT_EQ(m.MainColor().a, 0.5f);
}

std::shared_ptr<Material> Opaque(const char* shader, engine::Color c) {
    auto m = std::make_shared<Material>(shader);
    m->SetMainColor(c);
    // Both keywords start enabled, so finding them off later proves the helper cleared them.
    m->EnableKeyword("_ALPHATEST_ON");
    m->EnableKeyword("_ALPHAPREMULTIPLY_ON");
    return m;
}

class MaterialUtilTest : public ::testing::Test {
  protected:
    Scene scene;
};

}  // namespace

TEST_F(MaterialUtilTest, ObjectAndActiveDescendantsBecomeHalfTransparentWithoutShadows) {
    const engine::Color partColor{0.2f, 0.4f, 0.6f, 1.0f};
    // Used by both the root and the unrelated object below, to show which of them changes.
    auto shared = Opaque("Toon", partColor);

    SceneObject& root = scene.CreateObject("part");
    auto& rootRenderer = root.AddComponent<MeshRenderer>();
    rootRenderer.SetSharedMaterial(shared);
    SceneObject& child = scene.CreateObject("child", &root);
    auto& childRenderer = child.AddComponent<engine::SpriteRenderer>();
    // Two slots with different shaders: every slot has to be treated, and both end up on the
    // Standard shader with their own colour.
    childRenderer.SetSharedMaterials({Opaque("Toon", {1, 0, 0, 1}), Opaque("Unlit", {0, 0, 1, 1})});
    SceneObject& hidden = scene.CreateObject("hidden", &root);
    auto& hiddenRenderer = hidden.AddComponent<MeshRenderer>();
    hiddenRenderer.SetSharedMaterial(Opaque("Toon", partColor));
    // Has to be switched off before the call, since the helper looks at the active state when it
    // runs.
    hidden.SetActive(false);
    // Another object drawing with the same shared material must stay opaque.
    SceneObject& other = scene.CreateObject("other");
    other.AddComponent<MeshRenderer>().SetSharedMaterial(shared);

    MaterialUtil::ChangeMaterialTransparent(root);

    // The casts give the list one element type, as the two renderers are of different classes.
    for (Renderer* r :
         {static_cast<Renderer*>(&rootRenderer), static_cast<Renderer*>(&childRenderer)}) {
        EXPECT_FALSE(r->CastsShadows());
        EXPECT_FALSE(r->ReceivesShadows());
        for (size_t i = 0; i < r->MaterialCount(); ++i) EXPECT_TRUE(r->HasOwnMaterial(i));
    }
    // SharedMaterial now returns the renderer's own copy, no longer the material assigned above.
    ExpectTransparent(*rootRenderer.SharedMaterial(), partColor);
    auto childMats = childRenderer.SharedMaterials();
    ASSERT_EQ(childMats.size(), 2u);
    ExpectTransparent(*childMats[0], {1, 0, 0, 1});
    ExpectTransparent(*childMats[1], {0, 0, 1, 1});

    // The shared asset and the inactive child are untouched.
    EXPECT_EQ(shared->RenderQueue(), 2000);
    EXPECT_FLOAT_EQ(shared->MainColor().a, 1.0f);
    EXPECT_EQ(shared->ShaderName(), "Toon");
    EXPECT_TRUE(hiddenRenderer.CastsShadows());
    EXPECT_EQ(hiddenRenderer.SharedMaterial()->RenderQueue(), 2000);
    EXPECT_FALSE(hiddenRenderer.HasOwnMaterial());
}

TEST_F(MaterialUtilTest, TreatingTwiceGivesTheSameResult) {
    SceneObject& root = scene.CreateObject("part");
    auto& renderer = root.AddComponent<MeshRenderer>();
    // Starts at alpha 0.8, so the result shows alpha being set to 0.5 and not scaled: half of 0.8
    // would be 0.4, and a second pass would halve it again.
    renderer.SetSharedMaterial(Opaque("Standard", {0.3f, 0.3f, 0.3f, 0.8f}));

    MaterialUtil::ChangeMaterialTransparent(root);
    auto first = renderer.SharedMaterial();
    // The second pass goes through the renderer overload, which must find the slot's own material
    // and reuse it.
    MaterialUtil::ChangeMaterialTransparent(renderer);

    EXPECT_EQ(renderer.SharedMaterial(), first);  // changed in place, no new copy
    ExpectTransparent(*first, {0.3f, 0.3f, 0.3f, 1.0f});
}

TEST_F(MaterialUtilTest, InactiveObjectStillTreatsItsOwnRenderer) {
    SceneObject& root = scene.CreateObject("preview");
    auto& renderer = root.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(Opaque("Standard", {1, 1, 1, 1}));
    SceneObject& child = scene.CreateObject("child", &root);
    auto& childRenderer = child.AddComponent<MeshRenderer>();
    childRenderer.SetSharedMaterial(Opaque("Standard", {1, 1, 1, 1}));
    // Makes the child inactive as well, through its parent.
    root.SetActive(false);

    MaterialUtil::ChangeMaterialTransparent(root);

    // The object passed in is treated even when inactive, but its child is skipped and keeps its
    // render queue of 2000.
    ExpectTransparent(*renderer.SharedMaterial(), {1, 1, 1, 1});
    EXPECT_EQ(childRenderer.SharedMaterial()->RenderQueue(), 2000);
}
