// Render tests of the render scale: below full size the 3D scene is drawn smaller and
// stretched over the same place, while the canvas keeps every pixel it has at full size.

#include "engine/render/render_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/gfx/gl_test_context.h"
#include "tests/engine/gfx/scene_builders.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class RenderScaleTest : public GlTest {
  protected:
    // A white quad seen by the world camera over blue, and under a pixel-unit canvas a
    // green bar and a line of text, each with hard edges at odd pixels.
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        scene_.Touches().SetScreen({kWidth, kHeight});
        Camera& world = AddCamera(scene_, {0, 0, -5}, Color::Blue());
        world.cullingMask = kAllLayers & ~LayerMaskOf(RenderLayer::kUI);
        auto white = std::make_shared<Material>("Unlit");
        white->SetMainColor(Color::White());
        AddMesh(scene_, MakeQuad(1.3f), white, {0, 0, 0});

        Camera& ui = AddCamera(scene_, {kWidth / 2.0f, kHeight / 2.0f, -100.0f}, Color::Black());
        ui.projection = CameraProjection::Orthographic;
        ui.orthographicSize = kHeight / 2.0f;
        ui.clear = CameraClear::DepthOnly;
        ui.depth = 1;
        ui.cullingMask = LayerMaskOf(RenderLayer::kUI);
        SceneObject& canvas = scene_.CreateObject("Canvas");
        canvas.SetLayer(RenderLayer::kUI);
        canvas.AddComponent<Canvas>();
        canvas_ = &canvas;
        // Reference pixels 1:4 from 1080 x 1920: the bar covers screen 21..151 x 51..81.
        AddElement(canvas, "Bar", {84, 204, 520, 120}).AddComponent<Image>().color = Color::Green();
        auto& text = AddElement(canvas, "Label", {84, 1200, 900, 200}).AddComponent<Text>();
        text.text = "Level 17";
        text.fontSize = 120;
        text.color = Color::White();
    }

    SceneObject& AddElement(SceneObject& canvas, const char* name, Rect reference) {
        SceneObject& o = scene_.CreateObject(name, &canvas);
        o.SetLayer(RenderLayer::kUI);
        auto& rect = o.AddComponent<UiRect>();
        rect.SetPlacement({0, 0}, {0, 0}, {reference.x, reference.y},
                          {reference.width, reference.height});
        rect.SetPivot({0, 0});
        return o;
    }

    PixelImage Draw(float scale) {
        SceneRendererDesc desc;
        desc.renderScale = scale;
        return RenderScene(scene_, kWidth, kHeight, desc);
    }

    Scene scene_;
    SceneObject* canvas_ = nullptr;
};

// Pixels neither blue nor white along a row: what stretching a smaller picture leaves.
int InBetweenAlong(const PixelImage& image, int y) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) {
        Rgb c = PixelAt(image, x, y);
        bool isBlue = c.r == 0 && c.g == 0 && c.b == 255;
        bool isWhite = c.r == 255 && c.g == 255 && c.b == 255;
        count += !isBlue && !isWhite;
    }
    return count;
}

// The columns of a row where the white quad is.
std::pair<int, int> WhiteSpan(const PixelImage& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
        if (PixelAt(image, x, y).r > 127 && PixelAt(image, x, y).b > 127) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(RenderScaleTest, CanvasStaysSharpWhileTheSceneIsDrawnSmaller) {
    PixelImage full = Draw(1.0f);
    ASSERT_TRUE(full.IsValid());
    const int sceneRow = kHeight / 2;
    ASSERT_EQ(InBetweenAlong(full, sceneRow), 0) << "the full-size scene has hard edges";
    for (float scale : {0.5f, 0.75f}) {
        PixelImage scaled = Draw(scale);
        ASSERT_TRUE(scaled.IsValid());
        // The scene really was drawn smaller, in the same place: stretched by a filter its
        // edges are soft; at exactly half size each of its pixels covers two by two.
        if (scale == 0.5f) {
            EXPECT_EQ(InBetweenAlong(scaled, sceneRow), 0);
            int unpaired = 0;  // over rows of the scene alone, clear of the bar and text
            for (int y = 190; y < 290; y += 2)
                for (int x = 0; x + 1 < kWidth; x += 2) {
                    Rgb a = PixelAt(scaled, x, y);
                    for (Rgb b : {PixelAt(scaled, x + 1, y), PixelAt(scaled, x, y + 1),
                                  PixelAt(scaled, x + 1, y + 1)})
                        unpaired += a.r != b.r || a.g != b.g || a.b != b.b;
                }
            EXPECT_EQ(unpaired, 0);
            EXPECT_EQ(WhiteSpan(scaled, sceneRow).first % 2, 0);
        } else {
            EXPECT_GT(InBetweenAlong(scaled, sceneRow), 0) << scale;
        }
        auto [fullFirst, fullLast] = WhiteSpan(full, sceneRow);
        auto [first, last] = WhiteSpan(scaled, sceneRow);
        EXPECT_NEAR(first, fullFirst, 2) << scale;
        EXPECT_NEAR(last, fullLast, 2) << scale;
        // Every pixel of the bar and the text (and a pixel around them) is as at full size.
        int differing = 0;
        for (auto [x0, y0, x1, y1] : {std::array{20, 50, 152, 82}, std::array{20, 299, 250, 351}})
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Rgb a = PixelAt(full, x, y), b = PixelAt(scaled, x, y);
                    bool isUi = (a.g == 255 && a.b == 0) || (a.r > 0 && a.b < 255);
                    differing += isUi && (a.r != b.r || a.g != b.g || a.b != b.b);
                }
        EXPECT_EQ(differing, 0) << scale;
        EXPECT_EQ(PixelAt(scaled, 21, 51).g, 255);
        EXPECT_EQ(PixelAt(scaled, 20, 51).g, 0) << "the bar's edge stays one pixel wide";
    }
}

TEST_F(RenderScaleTest, CanvasModelsShowOverANearerScene) {
    // A world quad just in front of the world camera fills the depth buffer with near
    // values; the canvas's own models, far apart, must still show over it.
    auto white = std::make_shared<Material>("Unlit");
    white->SetMainColor(Color::White());
    AddMesh(scene_, MakeQuad(20.0f), white, {0, 0, -4});
    auto red = std::make_shared<Material>("Unlit");
    red->SetMainColor(Color::Red());
    const Vec3 places[] = {{40, 60, 0}, {230, 420, 0}};  // screen pixels
    for (Vec3 place : places) {
        SceneObject& model = scene_.CreateObject("Model", canvas_);
        model.SetLayer(RenderLayer::kUI);
        model.GetTransform().SetPosition(place);
        auto& renderer = model.AddComponent<MeshRenderer>();
        renderer.SetSharedMesh(MakeQuad(20.0f));
        renderer.SetSharedMaterial(red);
    }
    for (float scale : {1.0f, 0.5f}) {
        PixelImage image = Draw(scale);
        ASSERT_TRUE(image.IsValid());
        for (Vec3 place : places) {
            Rgb c = PixelAt(image, static_cast<int>(place.x), static_cast<int>(place.y));
            EXPECT_GT(c.r, 200) << scale << " at " << place.x << "," << place.y;
            EXPECT_LT(c.g, 20) << scale << " at " << place.x << "," << place.y;
        }
        Rgb between = PixelAt(image, 135, 240);
        EXPECT_EQ(between.g, 255) << scale << ": the world quad shows between them";
    }
}

TEST_F(RenderScaleTest, ReportsTheScaleItDrewAt) {
    struct Case {
        float asked, drawn;
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.2f, 0.5f}, Case{3.0f, 1.0f}}) {
        SceneRendererDesc desc;
        desc.assetsRoot = FACESLING_ASSETS_DIR;
        desc.renderScale = c.asked;
        RenderTarget target;
        ASSERT_TRUE(target.Create(kWidth, kHeight));
        SceneRenderer renderer(desc);
        renderer.Render(scene_, kWidth, kHeight);
        EXPECT_FLOAT_EQ(renderer.RenderScale(), c.drawn) << c.asked;
    }
}

}  // namespace
}  // namespace engine::testing
