/*
 * Checks how a canvas turns the screen size into a scale factor and how its rects follow that
 * scale. The first test calls ComputeScaleFactor on a bare Canvas; the others build a whole UI
 * scene, change the screen, step once and read world rects, which are in screen pixels.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

struct ScaleCase {
    const char* name;
    ScreenSize screen;
    CanvasScaleMode mode;
    float match;
    float expectedScale;
};

TEST(Canvas, ScaleFromTheReferenceLayout) {
    // The ratios are taken against 1080 x 1920, and FitReference uses the smaller one: 1440 x 1920
    // gives 1.333 and 1, so 1. The blend case has ratios 2 and 0.5, whose geometric mean is 1,
    // where a plain average would give 1.25. An empty screen yields 1 instead of 0.
    const ScaleCase cases[] = {
        {"reference screen", {1080, 1920}, CanvasScaleMode::FitReference, 0, 1.0f},
        {"half size", {540, 960}, CanvasScaleMode::FitReference, 0, 0.5f},
        {"wider: height limits", {1440, 1920}, CanvasScaleMode::FitReference, 0, 1.0f},
        {"shorter: height limits", {1080, 1440}, CanvasScaleMode::FitReference, 0, 0.75f},
        {"narrower: width limits", {720, 1920}, CanvasScaleMode::FitReference, 0, 2.0f / 3.0f},
        {"match width", {1080, 1440}, CanvasScaleMode::MatchWidthOrHeight, 0, 1.0f},
        {"match height", {1080, 1440}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.75f},
        {"blend is geometric", {2160, 960}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"empty screen", {0, 0}, CanvasScaleMode::FitReference, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvasData;
        canvasData.scaleMode = c.mode;
        canvasData.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvasData.ComputeScaleFactor(c.screen), c.expectedScale, 1e-5f);
    }
}

TEST(Canvas, CoversTheScreenInReferenceUnitsAndFollowsAScreenChange) {
    test::UiTestScene ui({1080, 1440});
    UiRect& rect = *ui.canvas->GetComponent<UiRect>();
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 0.75f);
    // Size is in reference units: 1080 / 0.75 = 1440 and 1440 / 0.75 = 1920.
    EXPECT_EQ(rect.Size(), Vec2(1440.0f, 1920.0f));
    Rect world = rect.GetWorldRect();
    EXPECT_EQ(world.Min(), Vec2(0, 0));
    EXPECT_EQ(world.Max(), Vec2(1080, 1440));

    // A top-right badge stays in the corner when the window changes.
    UiRect& badge = ui.AddRect("Badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    EXPECT_EQ(badge.GetWorldRect().Max(), Vec2(1080, 1440));
    ui.scene.Touches().SetScreen({540, 960});
    ui.scene.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(badge.GetWorldRect().Max(), Vec2(540, 960));
    EXPECT_EQ(badge.GetWorldRect().Size(), Vec2(50, 50));
}

TEST(Canvas, AMoveMadeOnTheTransformSurvivesARescale) {
    // Game code (a tablet arranger, a tween) moves an element by its transform; a later
    // re-placement must keep that move rather than snap back to the old anchored spot.
    test::UiTestScene ui;
    UiRect& badge = ui.AddRect("Badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    Transform& t = badge.GetTransform();
    t.SetPosition(t.Position() + Vec3(0, -250, 0));
    // A move made on the transform is read back as an anchor offset, which is what lets it be
    // scaled later.
    EXPECT_EQ(badge.AnchorOffset(), Vec2(0, -250));
    ui.scene.Touches().SetScreen({540, 960});
    ui.scene.Step(1.0f / 60.0f);
    // At scale 0.5 the offset of -250 becomes -125 pixels, so the top edge is at 960 - 125 = 835.
    EXPECT_EQ(badge.GetWorldRect().Max(), Vec2(540, 835));

    badge.SetAnchorOffset({-10, 0});  // an explicit position replaces the move
    // Ten units left are 5 pixels, and the earlier downward move is gone.
    EXPECT_EQ(badge.GetWorldRect().Max(), Vec2(535, 960));
}

}  // namespace
}  // namespace engine
