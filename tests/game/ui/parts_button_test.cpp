// PartsButton: the button's model is swapped for the level's part model, placed where
// the placeholder stood and drawn on its layer; a missing model keeps the placeholder.

#include "game/ui/parts_button.h"

#include <gtest/gtest.h>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "tests/game/game_test_support.h"

using engine::Vec3;
using game::FacePartsType;

namespace {

constexpr int kUiLayer = 5;

class PartsButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Level 0 names the "abby" character; only her nose model exists here.
        prefs_.Store().SetInt("LEVEL", 0);
        scene_.SetService<engine::Resources>(&resources_);
        scene_.CreateObject("Game").AddComponent<game::GameManager>();
        engine::SceneObject& object = scene_.CreateObject("Button");
        object.AddComponent<engine::Button>();
        button_ = &object.AddComponent<game::PartsButton>();
        placeholder_ = &scene_.CreateObject("Placeholder", &object);
        placeholder_->SetLayer(kUiLayer);
        placeholder_->GetTransform().SetLocalPosition({1, 2, 3});
        placeholder_->GetTransform().SetLocalScale({40, 40, 40});
        button_->mesh = placeholder_;
    }

    engine::LogCapture log_;
    game_test::ScopedPrefs prefs_;
    engine::ComponentRegistry registry_;
    engine::Resources resources_{
        std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "tray_assets", &registry_};
    engine::Scene scene_;
    game::PartsButton* button_ = nullptr;
    engine::SceneObject* placeholder_ = nullptr;
};

TEST_F(PartsButtonTest, ThePartModelReplacesThePlaceholderInItsPlaceAndLayer) {
    engine::Ref<engine::SceneObject> placeholder(placeholder_);
    button_->SetPartsTypeAndIndex(FacePartsType::Nose, 4);
    EXPECT_EQ(button_->partsType, FacePartsType::Nose);
    EXPECT_EQ(button_->partsIndex, 4);
    EXPECT_FALSE(placeholder);  // destroyed at once
    engine::SceneObject* model = button_->mesh.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "NoseModel");
    EXPECT_EQ(model->Parent(), &button_->Owner());
    EXPECT_EQ(model->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(model->GetTransform().LocalScale(), Vec3(40, 40, 40));
    // The whole model takes the UI layer, however deep it nests.
    EXPECT_EQ(model->Layer(), kUiLayer);
    ASSERT_EQ(model->ChildCount(), 1u);
    EXPECT_EQ(model->Child(0).Layer(), kUiLayer);
    EXPECT_EQ(model->Child(0).Child(0).Layer(), kUiLayer);
}

TEST_F(PartsButtonTest, AMissingModelKeepsThePlaceholder) {
    button_->SetPartsTypeAndIndex(FacePartsType::Mouth, 1);
    EXPECT_EQ(button_->mesh.Get(), placeholder_);
    EXPECT_EQ(button_->partsType, FacePartsType::Mouth);
    EXPECT_EQ(button_->partsIndex, 1);
    EXPECT_EQ(button_->Owner().ChildCount(), 1u);
}

TEST_F(PartsButtonTest, ThePreviewIsSeeThroughAndTheButtonsModelIsNot) {
    auto material = std::make_shared<engine::Material>("Toon");
    auto& renderer = placeholder_->AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    button_->ShowCloneMesh();
    engine::SceneObject* preview = button_->CloneMesh();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Parent(), &button_->Owner());
    EXPECT_EQ(preview->GetTransform().LocalScale(), Vec3(40, 40, 40));
    auto* previewRenderer = preview->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(previewRenderer, nullptr);
    EXPECT_FLOAT_EQ(previewRenderer->GetMaterial()->MainColor().a, 0.5f);
    EXPECT_FALSE(previewRenderer->CastsShadows());
    EXPECT_FLOAT_EQ(material->MainColor().a, 1.0f);
    EXPECT_EQ(material->RenderQueue(), engine::Material::kOpaqueQueue);
    EXPECT_EQ(renderer.SharedMaterial(), material);
}

TEST_F(PartsButtonTest, EnableShowsTheModelAndDisableHidesIt) {
    button_->SetPartsTypeAndIndex(FacePartsType::Nose, 0);
    button_->SetEnable(false);
    EXPECT_FALSE(button_->UiButton()->IsInteractable());
    EXPECT_FALSE(button_->mesh->ActiveSelf());
    button_->SetEnable(true);
    EXPECT_TRUE(button_->UiButton()->IsInteractable());
    EXPECT_TRUE(button_->mesh->ActiveSelf());
    // Without a model only the click changes.
    button_->mesh = nullptr;
    button_->SetEnable(false);
    EXPECT_FALSE(button_->UiButton()->IsInteractable());
    // Without a model there is no preview either.
    button_->ShowCloneMesh();
    EXPECT_EQ(button_->CloneMesh(), nullptr);
    button_->SetCloneMeshPosition({1, 1, 1});
    button_->ResetCloneMeshPosition();
    button_->HideCloneMesh();
}

}  // namespace
