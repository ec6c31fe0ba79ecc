// Render tests of the kept still layer: below full size the renderer keeps the unchanged
// part of the 3D scene between frames and draws only what changed over it. Every frame
// of every sequence must be exactly the frame a renderer without the layer draws.

#include <cctype>
#include <functional>
#include <string>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 200;

// A backdrop, lit and unlit opaque meshes, two outlined toon spheres, a blended pane in
// front of part of them, a blend-shaped quad and a cube that the cases move about.
class StillLayerTest : public GlTest {
  public:
    // A skip raised in the base SetUp ends just that function, so this one checks IsSkipped()
    // itself and returns before it builds the scene. The members are public because the step
    // functions in kSequences are plain lambdas outside the class and reach them through a
    // reference.
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        camera_ = &AddCamera(scene_, {0, 0, -6}, Color{0.1f, 0.1f, 0.2f, 1});
        light_ = &AddLight(scene_, {0.3f, -0.8f, 0.5f});

        auto& back = scene_.CreateObject("backdrop");
        back.GetTransform().SetPosition({0, 0, 4});
        auto& sprite = back.AddComponent<SpriteRenderer>();
        sprite.SetSprite(
            std::make_shared<Sprite>("sky", Texture::Solid("sky", Color{0.5f, 0.7f, 0.9f, 1}, 4, 4),
                                     PixelRect{}, Vec2{0.5f, 0.5f}, 0.4f));

        auto lit = std::make_shared<Material>("Standard");
        lit->SetMainColor({0.9f, 0.5f, 0.3f, 1});
        litCube_ = &AddMesh(scene_, MakeCube(0.9f), lit, {-0.8f, 0.9f, 0.5f});
        auto unlit = std::make_shared<Material>("Unlit");
        unlit->SetMainColor({0.2f, 0.8f, 0.3f, 1});
        AddMesh(scene_, MakeQuad(0.8f), unlit, {-0.9f, -0.9f, 0.2f});

        // Each call makes a new material, so the two spheres have colours of their own and a
        // change to one material leaves the other alone.
        auto toon = [](Color c) {
            auto m = std::make_shared<Material>("Toon");
            m->SetMainColor(c);
            m->SetFloat("_OutlineWidth", 0.05f);
            return m;
        };
        toonA_ = &AddMesh(scene_, MakeSphere(0.55f, 12, 16), toon({0.9f, 0.8f, 0.7f, 1}),
                          {0.6f, 0.7f, 0.6f});
        toonB_ = &AddMesh(scene_, MakeSphere(0.45f, 12, 16), toon({0.4f, 0.6f, 0.9f, 1}),
                          {0.7f, -0.6f, 0.3f});

        // An alpha of 0.4 and the transparent queue make this the blended item. At z -1 it stands
        // between the camera at z -6 and the spheres at z 0.6 and 0.3, so opaque items show
        // through it.
        auto glass = std::make_shared<Material>("Standard");
        glass->SetMainColor({1.0f, 1.0f, 1.0f, 0.4f});
        glass->SetRenderQueue(Material::kTransparentDefaultQueue);
        pane_ = &AddMesh(scene_, MakeQuad(1.0f), glass, {0.3f, 0.2f, -1.0f});

        // The mesh is copied before the blend shape is added, so the shape goes into a mesh of the
        // fixture's own.
        auto shaped = std::make_shared<Mesh>(*MakeQuad(0.7f));
        // There must be one delta for each vertex. All are equal here, so the shape slides the
        // whole quad along +x and +y and does not deform it.
        std::vector<Vec3> deltas(shaped->Positions().size(), Vec3{0.3f, 0.2f, 0});
        shaped->AddBlendShape("stretch", deltas);
        auto& blendObject = scene_.CreateObject("shaped");
        blendObject.GetTransform().SetPosition({0.9f, -1.7f, 0.4f});
        skinned_ = &blendObject.AddComponent<SkinnedMeshRenderer>();
        skinned_->SetSharedMesh(shaped);
        skinned_->SetSharedMaterial(lit);

        auto plain = std::make_shared<Material>("Standard");
        plain->SetMainColor({0.8f, 0.8f, 0.2f, 1});
        mover_ = &AddMesh(scene_, MakeCube(0.5f), plain, {-1.6f, 0.0f, 0.0f});
        // What the cases move takes no part in shadows, so that the lit items around it
        // stay still (a caster or receiver that moves refits the shadow map, which every
        // lit item shows); one case moves a caster on purpose.
        for (Renderer* r : {static_cast<Renderer*>(mover_), static_cast<Renderer*>(toonB_),
                            static_cast<Renderer*>(pane_)}) {
            r->SetCastShadows(false);
            r->SetReceiveShadows(false);
        }
    }

    // The target lives for one call, so a renderer that keeps pixels between frames cannot rely on
    // it. If the target cannot be made the result is an empty image, which Run() rejects with its
    // IsValid() check.
    PixelImage Draw(SceneRenderer& renderer, int w, int h) {
        scene_.Touches().SetScreen({w, h});
        RenderTarget target;
        if (!target.Create(w, h)) return {};
        renderer.Render(scene_, w, h);
        return target.Read();
    }

    // The two kinds of renderer differ in keepsStillLayer alone, so a difference between their
    // pictures comes from the layer. The scale has to stay below 1, as the layer is not used at
    // full size.
    static SceneRendererDesc Desc(bool keepsStill) {
        SceneRendererDesc desc;
        desc.assetsRoot = FACESLING_ASSETS_DIR;
        desc.renderScale = 0.5f;
        desc.keepsStillLayer = keepsStill;
        return desc;
    }

    // The first differing pixel, or "" when the two are the same.
    static std::string FirstDifference(const PixelImage& a, const PixelImage& b) {
        // The sizes are compared first so that the loops read coordinates present in both images.
        // The colours must then match exactly, with no tolerance: a mismatch at column 3 of row 2
        // gives "at 3,2".
        if (a.width != b.width || a.height != b.height) return "the sizes differ";
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b)
                    return "at " + std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }

    Scene scene_;
    // These point at components that live in scene_, so the fixture does not delete them. They
    // stay null when SetUp() skips.
    Camera* camera_ = nullptr;
    Light* light_ = nullptr;
    MeshRenderer* litCube_ = nullptr;
    MeshRenderer* toonA_ = nullptr;
    MeshRenderer* toonB_ = nullptr;
    MeshRenderer* pane_ = nullptr;
    MeshRenderer* mover_ = nullptr;
    SkinnedMeshRenderer* skinned_ = nullptr;
};

// Run() calls the step before every frame, starting from frame 0, so a step has to test the frame
// number itself and leave the scene alone before kSettled. Anything it sets, the size included,
// lasts until it is set again.
struct Sequence {
    const char* name;
    // Changes the scene before frame `frame` is drawn; `size` may be changed too.
    std::function<void(StillLayerTest&, int frame, int& w, int& h)> step;
};

// Frames 0..7 settle and keep the layer; the changes start at frame 8.
constexpr int kSettled = 8;
// Leaves eight frames, 8 to 15, in which a sequence can change things.
constexpr int kFrames = 16;

class StillLayerSequences : public StillLayerTest, public ::testing::WithParamInterface<Sequence> {
  protected:
    // One scene is stepped once per frame and then drawn by both renderers, so both see the same
    // state. Each renderer lives for the whole sequence, since the layer has to carry over from
    // one frame to the next.
    void Run(const Sequence& sequence) {
        SceneRenderer kept(Desc(true));
        SceneRenderer drawn(Desc(false));
        int w = kWidth, h = kHeight, kepts = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            sequence.step(*this, frame, w, h);
            PixelImage withLayer = Draw(kept, w, h);
            PixelImage without = Draw(drawn, w, h);
            // Two empty images would compare as equal, so a failed draw has to stop the run here.
            ASSERT_TRUE(withLayer.IsValid());
            EXPECT_EQ(FirstDifference(withLayer, without), "")
                << sequence.name << ", frame " << frame;
            // Checks the reference itself: a renderer that kept items could share a mistake with
            // the one under test.
            EXPECT_EQ(drawn.Stats().itemsKept, 0);
            // Frames before kSettled are left out of the sum. There the scene is still in every
            // sequence, so counting them would satisfy the last check even if the layer were
            // dropped at the first change.
            if (frame >= kSettled) kepts += kept.Stats().itemsKept;
        }
        // Something stayed still in every sequence: had the layer never been used, the
        // pictures would match for nothing.
        EXPECT_GT(kepts, 0) << sequence.name;
    }
};

TEST_P(StillLayerSequences, EveryFrameIsTheFrameDrawnWithoutTheLayer) {
    Run(GetParam());
}

const Sequence kSequences[] = {
    {"nothing changes", [](StillLayerTest&, int, int&, int&) {}},
    {"an opaque cube slides through the spheres and under the pane",
     [](StillLayerTest& t, int frame, int&, int&) {
         // x runs from -1.6 at frame 8 to 0.85 at frame 15, past both spheres, while y cycles
         // through 0.2, 0 and 0.1.
         if (frame >= kSettled)
             t.mover_->Owner().GetTransform().SetPosition(
                 {-1.6f + 0.35f * (frame - kSettled), 0.1f * (frame % 3), 0.2f});
     }},
    {"a shadow caster moves",
     [](StillLayerTest& t, int frame, int&, int&) {
         // The offset is 0 at frame 8, so the cube really starts to move at frame 9 and ends at x
         // -0.1.
         if (frame >= kSettled)
             t.litCube_->Owner().GetTransform().SetPosition(
                 {-0.8f + 0.1f * (frame - kSettled), 0.9f, 0.5f});
     }},
    {"a still item's colour changes once",
     [](StillLayerTest& t, int frame, int&, int&) {
         if (frame == kSettled) t.litCube_->GetMaterial()->SetMainColor({0.2f, 0.3f, 0.9f, 1});
     }},
    {"a mesh's vertices change",
     [](StillLayerTest& t, int frame, int&, int&) {
         if (frame != kSettled) return;
         // The same mesh object gets new positions and the renderer's transform stays put, so the
         // change can be noticed through the mesh's contents but not through its pointer.
         auto mesh = t.litCube_->SharedMesh();
         std::vector<Vec3> p = mesh->Positions();
         for (Vec3& v : p) v = v * 1.3f;
         mesh->SetPositions(std::move(p));
     }},
    {"blend weights change",
     [](StillLayerTest& t, int frame, int&, int&) {
         // The weight becomes 80, 100, 120 and 140 at frames 8, 10, 12 and 14. The odd frames
         // between them leave it as it was, so changed and unchanged frames alternate.
         if (frame >= kSettled && frame % 2 == 0)
             t.skinned_->SetBlendShapeWeight(0, 10.0f * static_cast<float>(frame));
     }},
    {"an item is hidden, then shown",
     [](StillLayerTest& t, int frame, int&, int&) {
         // The sphere is missing from frames 8, 9 and 10 and is back at frame 11. What it covered
         // has to appear, and then be covered again.
         if (frame == kSettled) t.toonA_->Owner().SetActive(false);
         if (frame == kSettled + 3) t.toonA_->Owner().SetActive(true);
     }},
    {"the camera moves once",
     [](StillLayerTest& t, int frame, int&, int&) {
         // This changes the view of every item at once. The camera then rests, so the layer has to
         // be built anew for the kept count to rise above 0.
         if (frame == kSettled) t.camera_->GetTransform().SetPosition({0.2f, 0.1f, -6.5f});
     }},
    {"the light changes",
     [](StillLayerTest& t, int frame, int&, int&) {
         if (frame == kSettled) t.light_->intensity = 0.6f;
         if (frame == kSettled + 3) t.light_->GetTransform().LookAt({-0.4f, -0.7f, 0.6f});
     }},
    {"the size changes",
     [](StillLayerTest&, int frame, int& w, int& h) {
         // w and h are Run()'s own variables, so the new size holds through frame 15.
         if (frame == kSettled) {
             w = 100;
             h = 160;
         }
     }},
    {"a blended pane moves over still opaque items",
     [](StillLayerTest& t, int frame, int&, int&) {
         if (frame >= kSettled)
             t.pane_->Owner().GetTransform().SetPosition(
                 {0.3f - 0.2f * (frame - kSettled), 0.2f, -1.0f});
     }},
    {"an opaque cube moves behind the still blended pane",
     [](StillLayerTest& t, int frame, int&, int&) {
         // The pane does not move, yet what shows through it does, so its old pixels cannot be
         // reused where the cube passes. x goes from -0.4 to 0.65.
         if (frame >= kSettled)
             t.mover_->Owner().GetTransform().SetPosition(
                 {-0.4f + 0.15f * (frame - kSettled), 0.2f, 0.0f});
     }},
    {"an outlined sphere moves beside and across the other",
     [](StillLayerTest& t, int frame, int&, int&) {
         // z alternates between -0.6 on even frames and -0.5 on odd ones, so the depth changes as
         // well as the place. At frame 14 y reaches 0.7, the height of the other sphere.
         if (frame >= kSettled)
             t.toonB_->Owner().GetTransform().SetPosition({0.7f - 0.05f * (frame - kSettled),
                                                           -0.2f + 0.15f * (frame - kSettled),
                                                           -0.6f + 0.1f * (frame % 2)});
     }},
    {"an item moves, stops, and settles into the layer",
     [](StillLayerTest& t, int frame, int&, int&) {
         // The sphere moves at frames 8 and 9, to y -1.6 and then -1.8, and rests for the six
         // frames that follow.
         if (frame >= kSettled && frame < kSettled + 2)
             t.toonB_->Owner().GetTransform().SetPosition({0.2f, -0.2f * frame, 0.3f});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, StillLayerSequences, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so spaces and apostrophes are dropped: "the light changes" becomes
                             // "thelightchanges". Two sequences must not reduce to the same name.
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(StillLayerTest, AStillSceneIsPutBackInsteadOfDrawn) {
    SceneRenderer renderer(Desc(true));
    for (int frame = 0; frame < kSettled; ++frame) Draw(renderer, kWidth, kHeight);
    // The counts are those of the last frame drawn, by which time the whole scene has settled.
    EXPECT_EQ(renderer.Stats().itemsDrawn, 0);
    EXPECT_GT(renderer.Stats().itemsKept, 0);

    // Once it starts moving, the layer is drawn again without it (one whole frame), and
    // from then on only the moving item is drawn.
    for (float x : {-1.5f, -1.4f}) {
        mover_->Owner().GetTransform().SetPosition({x, 0.3f, 0.0f});
        Draw(renderer, kWidth, kHeight);
    }
    EXPECT_EQ(renderer.Stats().itemsDrawn, 1);
    EXPECT_GT(renderer.Stats().itemsKept, 0);
}

TEST_F(StillLayerTest, FullSizeDrawsEverythingEveryFrame) {
    SceneRendererDesc desc = Desc(true);
    desc.renderScale = 1.0f;
    SceneRenderer renderer(desc);
    for (int frame = 0; frame < kSettled; ++frame) Draw(renderer, kWidth, kHeight);
    EXPECT_EQ(renderer.Stats().itemsKept, 0);
    // Without this check a renderer that drew nothing at all would pass.
    EXPECT_GT(renderer.Stats().itemsDrawn, 0);
}

}  // namespace
}  // namespace engine::testing
