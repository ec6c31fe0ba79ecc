// Own material copies versus shared materials on renderers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Two renderers drawing with one shared material.
class SharedMaterialFixture : public ::testing::Test {
  protected:
    // Both renderers receive the same pointer, not a copy each. The tests below rely on this when
    // they compare pointers or count the owners of the material.
    SharedMaterialFixture() {
        shared = std::make_shared<Material>("Standard");
        shared->SetName("face");
        shared->SetMainColor(Color::Red());
        a = &scene.CreateObject("a").AddComponent<MeshRenderer>();
        b = &scene.CreateObject("b").AddComponent<MeshRenderer>();
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);
    }
    Scene scene;
    std::shared_ptr<Material> shared;
    // The scene owns the renderers; these pointers only refer to them and are valid as long as
    // their objects live.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

}  // namespace

TEST_F(SharedMaterialFixture, EditingTheSharedMaterialChangesEveryRenderer) {
    // SharedMaterial hands out the material in the slot without copying it, so the edit reaches b
    // and a still has no material of its own.
    a->SharedMaterial()->SetMainColor(Color::Green());
    EXPECT_EQ(b->SharedMaterial()->MainColor(), Color::Green());
    EXPECT_FALSE(a->HasOwnMaterial());
}

TEST_F(SharedMaterialFixture, GetMaterialMakesOneOwnCopyOnFirstAccess) {
    // The first call puts a copy in a's slot. From then on, edits to the shared material no longer
    // reach a.
    auto own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own);  // the same copy every time after
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(a->SharedMaterial(), own);  // the slot now draws with the copy
    EXPECT_EQ(own->MainColor(), Color::Red());
    EXPECT_EQ(own->Name(), "face (Instance)");

    // Writes to the copy must not leak back: the shared material keeps its red and the starting
    // hue of 0, and b goes on drawing with it.
    own->SetMainColor(Color::Blue());
    own->SetFloat("_Hue", 0.3f);
    EXPECT_EQ(shared->MainColor(), Color::Red());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Hue"), 0.0f);
    EXPECT_EQ(b->SharedMaterial(), shared);
}

TEST_F(SharedMaterialFixture, TheOwnCopyIsReleasedWithTheRenderer) {
    // A weak_ptr watches the copy without owning it. A shared_ptr here would keep the copy alive,
    // and expired() could never become true.
    std::weak_ptr<Material> own = a->GetMaterial();
    // Once the step below has run, a points to freed memory, so the checks after it use only own
    // and shared.
    scene.Destroy(a->Owner());
    scene.Step(1.0f / 60);  // memory is freed at the frame's safe point
    EXPECT_TRUE(own.expired());
    EXPECT_EQ(shared.use_count(), 2);  // this fixture and b
}

TEST_F(SharedMaterialFixture, SettingASharedMaterialDropsTheOwnCopy) {
    std::weak_ptr<Material> own = a->GetMaterial();
    auto other = std::make_shared<Material>("Toon");
    a->SetSharedMaterial(other);
    EXPECT_FALSE(a->HasOwnMaterial());
    // The old copy goes within SetSharedMaterial itself; no scene step is needed, unlike when a
    // renderer is destroyed.
    EXPECT_TRUE(own.expired());
    EXPECT_NE(a->GetMaterial(), other);  // and a later GetMaterial copies the new one
    EXPECT_EQ(a->GetMaterial()->ShaderName(), "Toon");
}

TEST_F(SharedMaterialFixture, AnInstantiatedCopySharesUntilItAsksForItsOwn) {
    // This puts a's own copy in its slot before cloning, so the clone starts out with that copy
    // and not with the fixture's material.
    auto own = a->GetMaterial();
    SceneObject& clone = scene.Instantiate(a->Owner());
    auto* c = clone.GetComponent<MeshRenderer>();
    EXPECT_EQ(c->SharedMaterial(), own);
    // The pointer travels to the clone but the ownership does not. If it did, GetMaterial on the
    // clone would return a's material, and painting the clone black would change a as well.
    EXPECT_FALSE(c->HasOwnMaterial());
    auto cloneOwn = c->GetMaterial();
    EXPECT_NE(cloneOwn, own);
    cloneOwn->SetMainColor(Color::Black());
    EXPECT_EQ(own->MainColor(), Color::Red());
}

TEST(RendererMaterials, WithoutAMaterialTheOwnCopyUsesTheRenderersDefaultShader) {
    Scene scene;
    auto& mesh = scene.CreateObject("m").AddComponent<MeshRenderer>();
    auto& sprite = scene.CreateObject("s").AddComponent<SpriteRenderer>();
    EXPECT_EQ(mesh.SharedMaterial(), nullptr);
    // An empty slot leaves nothing to copy, so GetMaterial builds a material from the renderer's
    // default shader instead of returning null.
    EXPECT_EQ(mesh.GetMaterial()->ShaderName(), "Standard");
    EXPECT_EQ(sprite.GetMaterial()->ShaderName(), "Sprite");
    EXPECT_TRUE(sprite.GetMaterial()->IsTransparent());
}

TEST(RendererMaterials, MaterialArraysCopyEverySlot) {
    Scene scene;
    auto& r = scene.CreateObject("m").AddComponent<MeshRenderer>();
    auto m0 = std::make_shared<Material>("Standard");
    auto m1 = std::make_shared<Material>("Unlit");
    r.SetSharedMaterials({m0, m1});
    ASSERT_EQ(r.MaterialCount(), 2u);

    // One call copies both slots, so each of them counts as owned afterwards.
    auto own = r.GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_EQ(own[1]->ShaderName(), "Unlit");
    EXPECT_TRUE(r.HasOwnMaterial(0));
    EXPECT_TRUE(r.HasOwnMaterial(1));
    // Slot 2 is past the end of the two slots; the query answers false.
    EXPECT_FALSE(r.HasOwnMaterial(2));

    // Overwrite the first entry and give the array back: the rest keep theirs.
    auto replacement = std::make_shared<Material>("Toon");
    own[0] = replacement;
    // Unlike SetSharedMaterials, this call takes the materials as the renderer's own, which is why
    // GetMaterials then returns the replacement itself.
    r.SetMaterials(own);
    EXPECT_EQ(r.GetMaterials()[0], replacement);  // given materials are not copied again
    EXPECT_EQ(r.SharedMaterials()[1], own[1]);
}

TEST(RendererMaterials, ShadowFlagsDefaultOnAndAreCopied) {
    Scene scene;
    auto& r = scene.CreateObject("m").AddComponent<MeshRenderer>();
    EXPECT_TRUE(r.CastsShadows());
    EXPECT_TRUE(r.ReceivesShadows());
    // Only one flag is moved off its default, so the copy shows both that a changed value travels
    // and that the other flag is not affected by it.
    r.SetCastShadows(false);
    auto* c = scene.Instantiate(r.Owner()).GetComponent<MeshRenderer>();
    EXPECT_FALSE(c->CastsShadows());
    EXPECT_TRUE(c->ReceivesShadows());
}
