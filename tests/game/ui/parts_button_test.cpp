// PartsButton: the button's model is swapped for the level's part model, placed where
// the placeholder stood and drawn on its layer; a missing model keeps the placeholder.
// On a button with a rectangle every model is fitted to it by its meshes' bounds, and an
// eye looks ahead.

#include "game/ui/parts_button.h"

#include <gtest/gtest.h>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/ui/model_fit.h"
#include "tests/game/game_test_support.h"

using engine::Vec3;
using game::FacePartsType;

namespace {

// A box mesh spanning `min`..`max`.
std::shared_ptr<engine::Mesh> BoxMesh(Vec3 min, Vec3 max) {
    auto mesh = std::make_shared<engine::Mesh>("Box");
    // Two opposite corners already span the box on all three axes. The third vertex lies between
    // them, so it doesn't widen the bounds.
    mesh->SetPositions({min, max, {min.x, max.y, min.z}});
    return mesh;
}

// Set on the placeholder alone, so the swapped-in model has to take this layer over from it.
constexpr int kUiLayer = 5;

// The shared button has no rectangle, so a new model simply takes over the placeholder's position
// and scale. Tests that need fitting add a RectTransform themselves.
class PartsButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Level 0 names the "abby" character; only her nose and left eye models exist here.
        prefs_.Store().SetInt("LEVEL", 0);
        // The saved level and the resources are in place before the manager and the button are
        // created, so both exist by the time a model is looked up.
        scene_.SetService<engine::Resources>(&resources_);
        scene_.CreateObject("Game").AddComponent<game::GameManager>();
        engine::SceneObject& object = scene_.CreateObject("Button");
        object.AddComponent<engine::Button>();
        button_ = &object.AddComponent<game::PartsButton>();
        placeholder_ = &scene_.CreateObject("Placeholder", &object);
        placeholder_->SetLayer(kUiLayer);
        // Each axis has its own value, so a mixed-up or dropped axis would fail the comparison
        // after the swap.
        placeholder_->GetTransform().SetLocalPosition({1, 2, 3});
        placeholder_->GetTransform().SetLocalScale({40, 40, 40});
        button_->mesh = placeholder_;
    }

    engine::LogCapture log_;
    game_test::ScopedPrefs prefs_;
    engine::ComponentRegistry registry_;
    // Takes the address of registry_, which therefore has to be declared above it.
    engine::Resources resources_{
        std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "tray_assets", &registry_};
    // Declared after resources_ so that it is destroyed first, while the service it was given by
    // pointer still exists.
    engine::Scene scene_;
    game::PartsButton* button_ = nullptr;
    engine::SceneObject* placeholder_ = nullptr;
};

TEST_F(PartsButtonTest, ThePartModelReplacesThePlaceholderInItsPlaceAndLayer) {
    // The Ref turns false once its object is destroyed. The raw placeholder_ pointer can't show
    // that and must not be followed after the swap.
    engine::Ref<engine::SceneObject> placeholder(placeholder_);
    // Index 4 is just the number stored on the button. The same nose model also loads with index 0
    // in later tests.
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

// The eye model's eyeball is turned to make up for the part's turn on the head; on a
// button, facing the player, it looks the way the model faces instead of off to a side.
TEST_F(PartsButtonTest, AnEyeOnAButtonLooksAhead) {
    placeholder_->GetTransform().SetLocalEulerAngles({0, 180, 0});
    button_->SetPartsTypeAndIndex(FacePartsType::Eye_Left, 2);
    engine::SceneObject* model = button_->mesh.Get();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Name(), "EyeModel");
    engine::SceneObject* ball = model->FindChild("Eye/Eyeball");
    ASSERT_NE(ball, nullptr);
    const Vec3 look = ball->GetTransform().Forward();
    const Vec3 ahead = model->GetTransform().Forward();
    EXPECT_NEAR(Vec3::Dot(look, ahead), 1.0f, 1e-5f);
}

TEST_F(PartsButtonTest, AMissingModelKeepsThePlaceholder) {
    // The type and index are stored even though no mouth model exists, so the button still answers
    // for its part.
    button_->SetPartsTypeAndIndex(FacePartsType::Mouth, 1);
    EXPECT_EQ(button_->mesh.Get(), placeholder_);
    EXPECT_EQ(button_->partsType, FacePartsType::Mouth);
    EXPECT_EQ(button_->partsIndex, 1);
    // One child means that nothing was attached beside the placeholder.
    EXPECT_EQ(button_->Owner().ChildCount(), 1u);
}

TEST_F(PartsButtonTest, ThePreviewIsSeeThroughAndTheButtonsModelIsNot) {
    auto material = std::make_shared<engine::Material>("Toon");
    // No part is set here, so the button's model is still the placeholder, and the preview is
    // cloned from that.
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
    // The preview fades a material of its own. If it changed the shared one, the button's model
    // would turn see-through with it, so alpha 1, the opaque queue and the renderer's material
    // pointer are all checked.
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
    // These calls have no expectation after them: the test passes if they return without a preview
    // to work on.
    button_->SetCloneMeshPosition({1, 1, 1});
    button_->ResetCloneMeshPosition();
    button_->HideCloneMesh();
}

// The tray's complaint was an eye drawn far larger than the other parts: whatever a
// model's own size, offset or turn, it shows at one size in the middle of its button.
TEST_F(PartsButtonTest, EveryModelIsFittedToTheButtonsRectangleByItsBounds) {
    struct Case {
        const char* what;
        Vec3 min, max;       // the mesh's own bounds
        Vec3 childPosition;  // where the mesh's object sits in the model
        Vec3 childEuler;
    };
    const Case cases[] = {
        {"a big round eye", {-0.13f, -0.13f, -0.12f}, {0.13f, 0.13f, 0.12f}, {}, {}},
        {"a thin wide brow", {-0.11f, -0.01f, -0.01f}, {0.11f, 0.04f, 0.02f}, {}, {}},
        {"a tall part off its origin",
         {-0.05f, -0.2f, 0},
         {0.05f, 0.2f, 0.1f},
         {0.3f, -0.1f, 1},
         {}},
        {"a turned part", {-0.2f, -0.02f, -0.02f}, {0.2f, 0.02f, 0.02f}, {}, {0, 0, 90}},
    };
    auto model = resources_.LoadPrefab("Models/FaceParts/nose_abby");
    ASSERT_NE(model, nullptr);
    engine::SceneObject& meshObject = model->Child(0);
    auto& renderer = meshObject.AddComponent<engine::MeshRenderer>();

    constexpr float kWidth = 98, kHeight = 150;
    const float expectedSide = 0.7f * kWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer.SetSharedMesh(BoxMesh(c.min, c.max));
        meshObject.GetTransform().SetLocalPosition(c.childPosition);
        meshObject.GetTransform().SetLocalEulerAngles(c.childEuler);

        engine::SceneObject& object = scene_.CreateObject("Button");
        object.AddComponent<engine::Button>();
        auto& rect = object.AddComponent<engine::UiRect>();
        rect.SetPlacement({0, 0}, {0, 0}, {200, 100}, {kWidth, kHeight});
        auto& button = object.AddComponent<game::PartsButton>();
        engine::SceneObject& placeholder = scene_.CreateObject("Placeholder", &object);
        placeholder.GetTransform().SetLocalPosition({5, 5, -60});
        placeholder.GetTransform().SetLocalScale({330, 330, 330});
        button.mesh = &placeholder;
        button.SetPartsTypeAndIndex(FacePartsType::Nose, 0);
        ASSERT_NE(button.mesh.Get(), &placeholder);

        const game::ModelBounds fitted =
            game::ModelFit::BoundsIn(*button.mesh, &object.GetTransform());
        ASSERT_TRUE(fitted.hasMesh);
        EXPECT_NEAR(std::max(fitted.Size().x, fitted.Size().y), expectedSide, 1e-3f);
        const engine::Vec2 middle = rect.GetRect().Center();
        EXPECT_NEAR(fitted.Center().x, middle.x, 1e-3f);
        EXPECT_NEAR(fitted.Center().y, middle.y, 1e-3f);
        EXPECT_NEAR(fitted.Center().z, -60.0f, 1e-3f);  // still in front of the button
        // The drag preview starts as the fitted model.
        button.ShowCloneMesh();
        ASSERT_NE(button.CloneMesh(), nullptr);
        EXPECT_EQ(button.CloneMesh()->GetTransform().LocalScale(),
                  button.mesh->GetTransform().LocalScale());
    }
}

TEST_F(PartsButtonTest, AModelWithoutMeshesKeepsThePlaceholdersPlaceOnARectangle) {
    auto& rect = button_->Owner().AddComponent<engine::UiRect>();
    rect.SetPlacement({0, 0}, {0, 0}, {0, 0}, {98, 150});
    button_->SetPartsTypeAndIndex(FacePartsType::Nose, 0);
    ASSERT_NE(button_->mesh.Get(), nullptr);
    EXPECT_EQ(button_->mesh->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(button_->mesh->GetTransform().LocalScale(), Vec3(40, 40, 40));
}

}  // namespace
