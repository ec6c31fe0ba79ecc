/*
 * Checks where a UI rect lands in the world and which screen points it contains. Each test builds
 * its own scene, places rects under the canvas or another rect, and compares the result with fixed
 * values. The first two tests use the reference-size screen, where one canvas unit is one pixel;
 * the last two halve the screen, so canvas scale and camera also count.
 */
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchorOffset, sizeBeyondAnchors;
    Rect expectedWorld;  // pixels on the 1080 x 1920 reference screen
};

TEST(UiRect, PlacesItsRectFromAnchorsPivotPositionAndSize) {
    // Size is the anchor span times the parent's size plus sizeBeyondAnchors, and anchorOffset
    // moves the pivot point. For the bottom strip: width 1080 - 40 = 1040, pivot at x = 540, so
    // the left edge is 540 - 0.5 * 1040 = 20.
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 100},
         {540, 860, 200, 100}},
        {"top-right corner inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 60},
         {960, 1840, 100, 60}},
        {"bottom strip, stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {-40, 200},
         {20, 30, 1040, 200}},
        {"full screen minus margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {50, 100, 980, 1720}},
        {"pivot bottom-left at anchor",
         {0.25f, 0.5f},
         {0.25f, 0.5f},
         {0, 0},
         {0, 0},
         {10, 10},
         {270, 960, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestScene ui;
        UiRect& r =
            ui.AddRect("R", c.anchorMin, c.anchorMax, c.pivot, c.anchorOffset, c.sizeBeyondAnchors);
        Rect w = r.GetWorldRect();
        EXPECT_EQ(w.Min(), c.expectedWorld.Min());
        EXPECT_EQ(w.Size(), c.expectedWorld.Size());
    }
}

TEST(UiRect, ChildrenFollowTheirParentsSizeAndPlace) {
    test::UiTestScene ui;
    UiRect& panel =
        ui.AddRect("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    UiRect& fill = ui.AddRect("Fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, &panel.Owner());
    // The panel spans 340..740 by 860..1060; anchors 0..0.5 across and 0..1 up give the fill its
    // left half.
    EXPECT_EQ(fill.GetWorldRect().Min(), Vec2(340, 860));
    EXPECT_EQ(fill.GetWorldRect().Size(), Vec2(200, 200));

    // Growing the panel by 2 units each way (sizes relative to anchors) widens the fill.
    panel.SetSizeBeyondAnchors(panel.SizeBeyondAnchors() + Vec2(2, 2));
    // The panel grows about its centred pivot, so its corner moves by -1 on both axes, while the
    // fill gains half of the extra width and all of the extra height.
    EXPECT_EQ(fill.GetWorldRect().Min(), Vec2(339, 859));
    EXPECT_EQ(fill.GetWorldRect().Size(), Vec2(201, 202));

    panel.SetAnchorOffset({10, 0});
    EXPECT_EQ(fill.GetWorldRect().Min(), Vec2(349, 859));

    fill.SetSize({50, 20});
    EXPECT_EQ(fill.Size(), Vec2(50, 20));
}

// A 200 x 100 reference button in the middle of a half-size (540 x 960) screen covers
// pixels 220..320 by 455..505.
struct PointCase {
    Vec2 point;
    bool inside;
};
// Points lie one pixel inside and one pixel outside the sides; x = 220 shows that the left edge
// itself counts as inside.
constexpr PointCase kScaledButtonPoints[] = {
    {{270, 480}, true},  {{221, 456}, true},  {{319, 504}, true},  {{220, 480}, true},
    {{219, 480}, false}, {{321, 480}, false}, {{270, 454}, false}, {{270, 506}, false},
    {{440, 910}, false},  // where the reference-scale rect would be
};

TEST(UiRect, ContainsScreenPointsThroughAnOrthographicUiCameraOnAScaledCanvas) {
    test::UiTestScene ui({540, 960});
    UiRect& button =
        ui.AddRect("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    for (const auto& c : kScaledButtonPoints) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(button.ContainsScreenPoint(c.point, ui.camera), c.inside);
        // The test camera maps one pixel to one world unit, so passing no camera must give the
        // same answers.
        EXPECT_EQ(button.ContainsScreenPoint(c.point, nullptr), c.inside);
    }
}

TEST(UiRect, ContainmentUsesWhatTheCameraSees) {
    test::UiTestScene ui({540, 960});
    UiRect& button =
        ui.AddRect("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // Depth does not matter to an orthographic camera.
    Vec3 p = button.GetTransform().LocalPosition();
    button.GetTransform().SetLocalPosition({p.x, p.y, 40.0f});
    EXPECT_TRUE(button.ContainsScreenPoint({270, 480}, ui.camera));

    // Panning the camera right by 100 pixels moves the button left on screen.
    Transform& cam = ui.camera->GetTransform();
    cam.SetLocalPosition(cam.LocalPosition() + Vec3(100, 0, 0));
    // The button now covers x 120..220 on screen: 300 was inside before the pan, and 170 is the
    // new centre.
    EXPECT_FALSE(button.ContainsScreenPoint({300, 480}, ui.camera));
    EXPECT_TRUE(button.ContainsScreenPoint({170, 480}, ui.camera));

    // A perspective camera looking straight at the canvas sees the centre, but nothing
    // behind it counts.
    ui.camera->projection = CameraProjection::Perspective;
    cam.SetLocalPosition({270, 480, -500});
    EXPECT_TRUE(button.ContainsScreenPoint({270, 480}, ui.camera));
    // From z = 500 the camera still faces +z, so the button at z = 40 is behind it although the
    // point lies on its axis.
    cam.SetLocalPosition({270, 480, 500});
    EXPECT_FALSE(button.ContainsScreenPoint({270, 480}, ui.camera));
}

}  // namespace
}  // namespace engine
