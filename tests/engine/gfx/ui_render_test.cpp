// Render tests of the canvas pass: images and buttons cover their rectangles, shapes
// have the right outline, and text keeps its ink inside its box.

#include "engine/render/render_layers.h"
#include "engine/ui/button.h"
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

// A canvas scaled 1:4 from the 1080 x 1920 reference, seen by a pixel-unit UI camera.
class UiRenderTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        scene_.Touches().SetScreen({kWidth, kHeight});
        // The camera is centred on the screen and sees 240 units above and below its middle, so
        // one world unit is one pixel and world coordinates can be used as pixel coordinates in
        // the tests.
        Camera& camera =
            AddCamera(scene_, {kWidth / 2.0f, kHeight / 2.0f, -100.0f}, Color::Black());
        camera.projection = CameraProjection::Orthographic;
        camera.orthographicSize = kHeight / 2.0f;
        // The camera sees the UI layer alone, which is why the canvas and each element are put on
        // that layer. An element without it would be missing from the picture.
        camera.cullingMask = LayerMaskOf(RenderLayer::kUI);
        canvas_ = &scene_.CreateObject("Canvas");
        canvas_->SetLayer(RenderLayer::kUI);
        canvas_->AddComponent<Canvas>();
    }

    // A child placed by its bottom-left corner in reference pixels.
    SceneObject& AddElement(const char* name, Rect reference) {
        SceneObject& o = scene_.CreateObject(name, canvas_);
        o.SetLayer(RenderLayer::kUI);
        auto& rect = o.AddComponent<UiRect>();
        rect.SetPlacement({0, 0}, {0, 0}, {reference.x, reference.y},
                          {reference.width, reference.height});
        rect.SetPivot({0, 0});
        return o;
    }

    // The background is black, so any clear amount of colour counts as drawn. The sum of the
    // channels has to pass 30, which leaves out very faint edge pixels.
    static bool IsInk(Rgb c) { return c.r + c.g + c.b > 30; }

    Scene scene_;
    SceneObject* canvas_ = nullptr;
};

TEST_F(UiRenderTest, ButtonCoversItsRectangle) {
    // Reference rect 400,800 520x240 -> screen 100,200 130x60 at scale 0.25.
    SceneObject& o = AddElement("Button", {400, 800, 520, 240});
    o.AddComponent<Image>().color = Color::Green();
    o.AddComponent<Button>();
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    Rect r = o.GetComponent<UiRect>()->GetWorldRect();
    // The layout is checked before the pixels, so a wrong rectangle is reported as such and not as
    // thousands of missing pixels.
    ASSERT_NEAR(r.x, 100, 0.01);
    ASSERT_NEAR(r.width, 130, 0.01);
    int missing = 0, spilled = 0;
    // The scan reaches 10 pixels past the rectangle on each side, so that colour spilled over an
    // edge is counted too.
    for (int y = 190; y < 270; ++y) {
        for (int x = 90; x < 240; ++x) {
            bool inside = x >= 100 && x < 230 && y >= 200 && y < 260;
            bool isGreen = PixelAt(image, x, y).g > 200;
            if (inside && !isGreen) ++missing;
            if (!inside && isGreen) ++spilled;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(spilled, 0);
}

struct ShapeCase {
    const char* name;
    ImageShape shape;
    // Tells whether the pixel just inside the bottom-left corner of the bounding rectangle is
    // covered, which is what separates a plain rectangle from the curved shapes.
    bool isCornerInked;
};

class UiShapeTest : public UiRenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(UiShapeTest, OutlineFollowsTheShape) {
    SceneObject& o = AddElement("Shape", {200, 400, 400, 400});  // screen 50,100 100x100
    auto& img = o.AddComponent<Image>();
    img.shape = GetParam().shape;
    // With a radius of 20 the corner arc is centred at 70,120. The middle of pixel 51,101 is about
    // 26 pixels from there, so it falls outside the rounded shape. For the circle it is about 69
    // pixels from the centre, against a radius of 50.
    img.cornerRadius = 80.0f;  // reference pixels: 20 on screen
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    EXPECT_TRUE(IsInk(PixelAt(image, 100, 150)));  // centre
    EXPECT_TRUE(IsInk(PixelAt(image, 100, 101)));  // middle of the bottom edge
    EXPECT_EQ(IsInk(PixelAt(image, 51, 101)), GetParam().isCornerInked);
    // Edges are smooth: some pixel on the curve is partly covered.
    if (GetParam().shape == ImageShape::Circle) {
        // A hard-edged circle would give just background and full colour, so values in between
        // show that the edge is smoothed.
        int partial = 0;
        for (int y = 100; y < 200; ++y)
            for (int x = 50; x < 150; ++x) {
                int g = PixelAt(image, x, y).g;
                partial += g > 10 && g < 245;
            }
        EXPECT_GT(partial, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiShapeTest,
                         ::testing::Values(ShapeCase{"Rectangle", ImageShape::Rectangle, true},
                                           ShapeCase{"Rounded", ImageShape::RoundedRectangle,
                                                     false},
                                           ShapeCase{"Circle", ImageShape::Circle, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRenderTest, FillDrawsOnlyTheLeftPart) {
    SceneObject& o = AddElement("Bar", {200, 400, 400, 100});  // screen 50,100 100x25
    auto& img = o.AddComponent<Image>();
    img.useFill = true;
    // A quarter of 100 pixels ends the bar at x 75. The two samples, at 60 and 90, lie well to
    // either side of that.
    img.SetFillAmount(0.25f);
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    EXPECT_TRUE(IsInk(PixelAt(image, 60, 110)));
    EXPECT_FALSE(IsInk(PixelAt(image, 90, 110)));
}

TEST_F(UiRenderTest, TextInkStaysInsideItsRectangle) {
    SceneObject& o = AddElement("Label", {140, 800, 800, 240});  // screen 35,200 200x60
    auto& text = o.AddComponent<Text>();
    text.text = "Hello, faces!";
    text.fontSize = 120.0f;  // 30 px on screen
    text.color = Color::White();
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    // The whole screen is scanned, so a glyph drawn far from its box is counted as well. The
    // minimum for the inside count keeps an empty picture from passing.
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool isInside = x >= 35 && x < 235 && y >= 200 && y < 260;
            if (IsInk(PixelAt(image, x, y))) ++(isInside ? inside : outside);
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRenderTest, LongTextWrapsInsideANarrowRectangle) {
    SceneObject& o = AddElement("Hint", {200, 800, 480, 480});  // screen 50,200 120x120
    auto& text = o.AddComponent<Text>();
    text.text = "Sling every part to its place";
    text.fontSize = 80.0f;  // 20 px on screen: three or four lines
    text.color = Color::White();
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    int inside = 0, outside = 0, rowsWithInk = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool rowHasInk = false;
        for (int x = 0; x < kWidth; ++x) {
            bool isInside = x >= 50 && x < 170 && y >= 200 && y < 320;
            bool ink = IsInk(PixelAt(image, x, y));
            if (ink) ++(isInside ? inside : outside);
            rowHasInk = rowHasInk || ink;
        }
        // A row counts once however many of its pixels are drawn. A single line of 20 pixel text
        // could not fill more than 50 rows, so the last check needs the text to have wrapped.
        rowsWithInk += rowHasInk;
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(rowsWithInk, 50);  // several lines, not one
}

TEST_F(UiRenderTest, LaterSiblingsDrawOnTop) {
    SceneObject& under = AddElement("Under", {200, 400, 400, 400});
    under.AddComponent<Image>().color = Color::Red();
    // On screen this is the square from 75,125 to 125,175, in the middle of the red one. Pixel
    // 100,150 lies in both and must be blue with hardly any red, while 55,105 lies in the red one
    // alone.
    SceneObject& over = AddElement("Over", {300, 500, 200, 200});
    over.AddComponent<Image>().color = Color::Blue();
    PixelImage image = RenderScene(scene_, kWidth, kHeight);
    Rgb centre = PixelAt(image, 100, 150);
    EXPECT_GT(centre.b, 200);
    EXPECT_LT(centre.r, 20);
    EXPECT_GT(PixelAt(image, 55, 105).r, 200);
}

}  // namespace
}  // namespace engine::testing
