// Whether a frame would draw anything new: a table of what happens between two frames
// (tweens, routines, particles, cameras, materials, UI, a resting finger, the clock on
// its own) against whether the fingerprint moved. Reads the scene only; needs no GL.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/gfx/frame_fingerprint.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

// Builds a fresh Stage for each case, takes a fingerprint, applies one small change and takes it
// again; a case passes when "the number moved" equals its isNew flag. Stage keeps the scene
// together with pointers to the parts the cases change, so a case is just a function of a Stage.
// The first table reads the whole frame's fingerprint, the last one the digest of the cube alone,
// where camera, particle and bar changes must not show. The first reading has to be taken before
// the change.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWidth = 270, kHeight = 480;

// A small scene of every kind of thing that draws, and one object that draws nothing.
struct Stage {
    // The raw pointers below point at objects and components made in this scene, so they are good
    // only as long as the Stage is.
    Scene scene;
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;
    // The cube is given this same shared material, so a case can edit it in place. The cube's
    // pointer stays the same then, and the fingerprint has to notice the changed contents.
    std::shared_ptr<Material> cubeMaterial;
    ParticleEmitter* sparks = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
    SceneObject* bookkeeper = nullptr;

    Stage() {
        scene.Touches().SetScreen({kWidth, kHeight});
        camera = &AddCamera(scene, {0, 0, -5}, Color::Blue());
        AddLight(scene, {0.3f, -0.5f, 1.0f});
        cubeMaterial = std::make_shared<Material>("Standard");
        cube = &AddMesh(scene, MakeCube(), cubeMaterial, {0, 0, 0});
        SceneObject& fx = scene.CreateObject("Sparks");
        sparks = &fx.AddComponent<ParticleEmitter>();
        sparks->Stop();  // quiet until a case emits
        fx.AddComponent<ParticleRenderer>();
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.SetLayer(RenderLayer::kUI);
        canvas.AddComponent<Canvas>();
        SceneObject& barObject = scene.CreateObject("Bar", &canvas);
        barObject.AddComponent<UiRect>();
        bar = &barObject.AddComponent<Image>();
        bar->useFill = true;
        SceneObject& labelObject = scene.CreateObject("Label", &canvas);
        labelObject.AddComponent<UiRect>();
        label = &labelObject.AddComponent<Text>();
        label->text = "Level 1";
        bookkeeper = &scene.CreateObject("Bookkeeper");
        scene.Step(kStep);  // awake and started, like a scene a frame into play
    }

    // The default size is the one given to SetScreen, so two prints of a case differ only through
    // the scene.
    std::uint64_t Print(int w = kWidth, int h = kHeight) { return FrameFingerprint(scene, w, h); }
};

TEST(FrameFingerprint, MovesOnlyWhenTheFrameWouldDrawSomethingNew) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> between;  // what happens between the two frames
        bool isNew;
    };
    const Case cases[] = {
        {"nothing", [](Stage&) {}, false},
        {"the clock runs on its own",
         [](Stage& s) {
             // Thirty steps of 1/60 s let half a second pass with no case-made tween or routine,
             // so elapsed time by itself must not reach the fingerprint.
             for (int i = 0; i < 30; ++i) s.scene.Step(kStep);
         },
         false},
        {"an object that draws nothing moves",
         [](Stage& s) {
             s.bookkeeper->GetTransform().SetPosition({3, 0, 0});
         },
         false},
        {"a finger rests on the screen",
         [](Stage& s) {
             s.scene.Touches().SetFrameTouches(
                 {Touch{0, {100, 100}, {0, 0}, TouchPhase::Stationary}});
             s.scene.Step(kStep);
         },
         false},
        {"a tween moves the cube",
         [](Stage& s) {
             // One step covers 1/60 s of a 0.5 s tween, a thirtieth of its time, so even the first
             // small part of the move must count.
             s.scene.Tweens().Move(s.cube->Owner(), {1, 0, 0}, 0.5f);
             s.scene.Step(kStep);
         },
         true},
        {"a routine hides the cube",
         [](Stage& s) {
             // Captured by value below, so the routine has its own copy of the pointer after this
             // function has returned.
             SceneObject* cube = &s.cube->Owner();
             s.scene.Routines().Start(
                 *s.cube,
                 [cube]() -> std::optional<float> {
                     cube->SetActive(false);
                     return std::nullopt;
                 },
                 s.scene.Clock().time);
             s.scene.Step(kStep);
         },
         true},
        {"the cube's material changes colour",
         [](Stage& s) { s.cubeMaterial->SetMainColor(Color::Red()); }, true},
        {"the cube's material shifts its hue",
         [](Stage& s) { s.cubeMaterial->SetFloat("_Hue", 0.3f); }, true},
        {"the cube draws with another material",
         [](Stage& s) { s.cube->SetSharedMaterial(std::make_shared<Material>("Standard")); }, true},
        {"a particle is emitted", [](Stage& s) { s.sparks->Emit(1); }, true},
        {"the camera moves",
         [](Stage& s) {
             s.camera->GetTransform().SetPosition({0, 0.1f, -5});
         },
         true},
        {"the camera clears to another colour",
         [](Stage& s) { s.camera->backgroundColor = Color::Red(); }, true},
        {"a bar fills", [](Stage& s) { s.bar->SetFillAmount(0.5f); }, true},
        {"a label's text changes", [](Stage& s) { s.label->text = "Level 2"; }, true},
        {"a label fades", [](Stage& s) { s.label->color.a = 0.5f; }, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        std::uint64_t before = stage.Print();
        c.between(stage);
        // Comparing two booleans catches both mistakes, a change that goes unseen and a move where
        // nothing new is drawn.
        EXPECT_EQ(stage.Print() != before, c.isNew) << c.name;
    }
}

TEST(FrameFingerprint, ANewFramebufferSizeIsANewFrame) {
    Stage stage;
    EXPECT_EQ(stage.Print(), stage.Print());
    // Turning 270 x 480 into 480 x 270 keeps the sum and the area (129600) the same, so a
    // fingerprint that mixed the sides without regard to order would fail here.
    EXPECT_NE(stage.Print(kWidth, kHeight), stage.Print(kHeight, kWidth));
}

// One component's digest follows what that component draws and nothing else in the frame.
TEST(FrameFingerprint, AComponentsDigestMovesOnlyWithWhatItDraws) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> between;
        bool isNew;
    };
    // Camera, particle and bar rows are false here though the same changes are true in the frame's
    // table. The last row swaps in a new material built from the same shader name as the first,
    // and that still has to count as a change.
    const Case cases[] = {
        {"nothing", [](Stage&) {}, false},
        {"the camera moves",
         [](Stage& s) {
             s.camera->GetTransform().SetPosition({0, 0.1f, -5});
         },
         false},
        {"a particle is emitted", [](Stage& s) { s.sparks->Emit(1); }, false},
        {"a bar fills", [](Stage& s) { s.bar->SetFillAmount(0.5f); }, false},
        {"the cube moves",
         [](Stage& s) {
             s.cube->GetTransform().SetPosition({0.5f, 0, 0});
         },
         true},
        {"the cube changes layer", [](Stage& s) { s.cube->Owner().SetLayer(RenderLayer::kUI); },
         true},
        {"the cube's material changes colour",
         [](Stage& s) { s.cubeMaterial->SetMainColor(Color::Red()); }, true},
        {"the cube draws with another material",
         [](Stage& s) { s.cube->SetSharedMaterial(std::make_shared<Material>("Standard")); }, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        std::uint64_t before = DrawnComponentDigest(*stage.cube);
        c.between(stage);
        EXPECT_EQ(DrawnComponentDigest(*stage.cube) != before, c.isNew) << c.name;
    }
}

}  // namespace
}  // namespace engine::testing
