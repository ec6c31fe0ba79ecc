// Render tests of kept canvas pictures: over runs of frames in which canvas models stand
// still, move, pulse, change colour, hide, overlap, or the canvas's view, light or
// framebuffer changes, the frames drawn with kept pictures are the very frames drawn
// without them; and a still model is really shown from its picture.

#include <functional>
#include <string>

#include "engine/render/render_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;
constexpr int kFrames = 6;

// A world camera over a lit, shadowed sphere, and a pixel-unit canvas camera over a tray:
// a panel, an outlined toon sphere with a badge drawn over its corner, a turned cube and
// an eye (white with an iris in front, two models one after the other).
class CanvasPicturesTest : public GlTest {
  public:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        scene_.Touches().SetScreen({kWidth, kHeight});
        light_ = &AddLight(scene_, {0.3f, -0.5f, 1.0f});
        Camera& world = AddCamera(scene_, {0, 0, -5}, Color{0.3f, 0.5f, 0.7f, 1.0f});
        world.cullingMask = LayerMaskOf(RenderLayer::kDefault);
        auto skin = std::make_shared<Material>("Standard");
        skin->SetMainColor({0.9f, 0.7f, 0.6f, 1.0f});
        AddMesh(scene_, MakeSphere(1.0f), skin, {0, 0.5f, 0});
        AddMesh(scene_, MakeCube(4.0f), skin, {0, -3.5f, 1.0f});

        ui_ = &AddCamera(scene_, {kWidth / 2.0f, kHeight / 2.0f, -100.0f}, Color::Black());
        ui_->projection = CameraProjection::Orthographic;
        ui_->orthographicSize = kHeight / 2.0f;
        ui_->cullingMask = LayerMaskOf(RenderLayer::kUI);
        ui_->clear = CameraClear::DepthOnly;
        ui_->depth = 1.0f;
        canvas_ = &scene_.CreateObject("Canvas");
        canvas_->SetLayer(RenderLayer::kUI);
        canvas_->AddComponent<Canvas>();

        // Canvas units are reference pixels, 8 to a screen pixel here.
        AddImage("Panel", {0, 0, 1280, 560}, {1.0f, 0.97f, 0.9f, 1.0f});
        auto toon = std::make_shared<Material>("Toon");
        toon->SetMainColor({0.9f, 0.6f, 0.5f, 1.0f});
        toon->SetFloat("_OutlineWidth", 1.5f);
        nose_ = &AddModel(MakeSphere(112.0f), toon, {280, 320, 0});
        badge_ = &AddImage("Badge", {300, 330, 80, 80}, Color::Green());
        cubeMaterial_ = std::make_shared<Material>("Standard");
        cubeMaterial_->SetMainColor({0.4f, 0.5f, 0.9f, 1.0f});
        cube_ = &AddModel(MakeCube(160.0f), cubeMaterial_, {640, 320, 0});
        cube_->GetTransform().SetEulerAngles({30, 40, 0});
        auto white = std::make_shared<Material>("Toon");
        white->SetMainColor(Color::White());
        white->SetFloat("_OutlineWidth", 1.0f);
        SceneObject& eye = AddModel(MakeSphere(96.0f), white, {1000, 320, 0});
        auto iris = std::make_shared<Material>("Standard");
        iris->SetMainColor({0.3f, 0.2f, 0.1f, 1.0f});
        SceneObject& pupil = scene_.CreateObject("Iris", &eye);
        pupil.SetLayer(RenderLayer::kUI);
        pupil.GetTransform().SetLocalPosition({16, 8, -80});
        auto& r = pupil.AddComponent<MeshRenderer>();
        r.SetSharedMesh(MakeSphere(40.0f));
        r.SetSharedMaterial(iris);
    }

    SceneObject& AddModel(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          Vec3 position) {
        SceneObject& o = scene_.CreateObject(mesh->Name(), canvas_);
        o.SetLayer(RenderLayer::kUI);
        o.GetTransform().SetLocalPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMesh(std::move(mesh));
        r.SetSharedMaterial(std::move(material));
        return o;
    }

    // Placed by its bottom-left corner in the canvas's reference pixels.
    SceneObject& AddImage(const char* name, Rect reference, Color color) {
        SceneObject& o = scene_.CreateObject(name, canvas_);
        o.SetLayer(RenderLayer::kUI);
        auto& rect = o.AddComponent<UiRect>();
        rect.SetPlacement({0, 0}, {0, 0}, {reference.x, reference.y},
                          {reference.width, reference.height});
        rect.SetPivot({0, 0});
        o.AddComponent<Image>().color = color;
        return o;
    }

    PixelImage Draw(SceneRenderer& renderer) {
        scene_.Touches().SetScreen({width_, height_});
        canvas_->GetComponent<Canvas>()->ApplyScreen({width_, height_});
        RenderTarget target;
        if (!target.Create(width_, height_)) return {};
        renderer.Render(scene_, width_, height_);
        return target.Read();
    }

    static SceneRendererDesc Desc(bool keepsPictures, float renderScale) {
        SceneRendererDesc desc;
        desc.assetsRoot = FACESLING_ASSETS_DIR;
        desc.keepsCanvasPictures = keepsPictures;
        desc.renderScale = renderScale;
        return desc;
    }

    Scene scene_;
    Light* light_ = nullptr;
    Camera* ui_ = nullptr;
    SceneObject* canvas_ = nullptr;
    SceneObject* nose_ = nullptr;
    SceneObject* badge_ = nullptr;
    SceneObject* cube_ = nullptr;
    std::shared_ptr<Material> cubeMaterial_;
    int width_ = kWidth, height_ = kHeight;
};

// Where the first pixel that differs is, or empty when the pictures are the same.
std::string FirstDifference(const PixelImage& a, const PixelImage& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c])
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                           std::to_string(c) + ": " + std::to_string(a.At(x, y)[c]) + " kept, " +
                           std::to_string(b.At(x, y)[c]) + " drawn";
    return {};
}

struct FramesCase {
    const char* name;
    // Changes the scene before frame `frame` (0 .. kFrames - 1) is drawn.
    std::function<void(CanvasPicturesTest&, int frame)> step;
};

class CanvasPicturesFramesTest
    : public CanvasPicturesTest,
      public ::testing::WithParamInterface<std::tuple<FramesCase, float>> {};

TEST_P(CanvasPicturesFramesTest, KeptPicturesDrawTheSameFramesAsDrawingEveryModel) {
    const auto& [frames, renderScale] = GetParam();
    SceneRenderer kept(Desc(true, renderScale));
    SceneRenderer drawn(Desc(false, renderScale));
    for (int frame = 0; frame < kFrames; ++frame) {
        frames.step(*this, frame);
        PixelImage a = Draw(kept), b = Draw(drawn);
        ASSERT_TRUE(a.IsValid());
        EXPECT_EQ(FirstDifference(a, b), "") << "frame " << frame;
    }
}

void Move(SceneObject& o, Vec3 by) {
    o.GetTransform().SetLocalPosition(o.GetTransform().LocalPosition() + by);
}

const FramesCase kFramesCases[] = {
    {"NothingChanges", [](CanvasPicturesTest&, int) {}},
    {"AModelMovesThenStops",
     [](CanvasPicturesTest& t, int f) {
         if (f == 2 || f == 3) Move(*t.nose_, {26.4f, 5.6f, 0});
     }},
    {"AModelPulses",
     [](CanvasPicturesTest& t, int f) {
         float s = 1.0f + 0.08f * static_cast<float>(f % 3);
         t.nose_->GetTransform().SetLocalScale({s, s, s});
     }},
    {"ItsMaterialColourChanges",
     [](CanvasPicturesTest& t, int f) {
         if (f == 2) t.cubeMaterial_->SetMainColor({0.9f, 0.3f, 0.3f, 1.0f});
         if (f == 4) t.cubeMaterial_->SetMainColor({0.2f, 0.8f, 0.3f, 1.0f});
     }},
    {"AModelIsHiddenThenShown",
     [](CanvasPicturesTest& t, int f) {
         if (f == 2) t.cube_->SetActive(false);
         if (f == 4) t.cube_->SetActive(true);
     }},
    {"TheCanvasZooms",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) t.ui_->orthographicSize *= 0.9f;
     }},
    {"TheFramebufferWidens",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) t.width_ = kWidth + 40;
     }},
    {"TheCanvasScaleChanges",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) t.height_ = kHeight + 40;
     }},
    {"TwoModelsComeToOverlapAndPart",
     [](CanvasPicturesTest& t, int f) {
         // Onto the eye once the eye is kept, for long enough to be kept together, and back.
         if (f == 3) Move(*t.cube_, {280, 20, 0});
         if (f == 5) Move(*t.cube_, {-280, -20, 0});
     }},
    {"AModelRisesAboveTheKeptOnes",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) Move(*t.nose_, {0, 1000, 0});
     }},
    {"AModelMovesUnderTheBadge",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) Move(*t.cube_, {-300, 0, 0});
         if (f == 5) Move(*t.cube_, {300, 0, 0});
     }},
    {"TheBadgeOverAModelMoves",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3)
             t.badge_->GetComponent<UiRect>()->SetPlacement({0, 0}, {0, 0}, {268, 346}, {80, 80});
     }},
    {"TheLightTurns",
     [](CanvasPicturesTest& t, int f) {
         if (f == 3) t.light_->GetTransform().LookAt({-0.4f, -0.6f, 1.0f});
     }},
};

INSTANTIATE_TEST_SUITE_P(Frames, CanvasPicturesFramesTest,
                         ::testing::Combine(::testing::ValuesIn(kFramesCases),
                                            ::testing::Values(1.0f, 0.5f)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) < 1.0f ? "AtHalfScale" : "AtFullSize");
                         });

TEST_F(CanvasPicturesTest, StillModelsAreShownFromTheirPictures) {
    SceneRenderer renderer(Desc(true, 1.0f));
    for (int frame = 0; frame < 3; ++frame) Draw(renderer);
    // The nose, the cube, the eye and its iris.
    EXPECT_EQ(renderer.Stats().canvasModelsFromPictures, 4);
    Move(*nose_, {16, 0, 0});
    Draw(renderer);
    EXPECT_EQ(renderer.Stats().canvasModelsFromPictures, 3);  // the moving nose is drawn
}

}  // namespace
}  // namespace engine::testing
