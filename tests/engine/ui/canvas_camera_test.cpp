/*
 * Checks that CanvasCamera places an orthographic camera so that one world unit on the canvas
 * plane is one screen pixel, with world (0, 0) at the screen's bottom-left corner. Each screen
 * test builds a ScreenSpaceScene, steps the scene once so that camera and canvas take up the
 * screen size, then compares the camera's placement and hit tests against the box's world rect.
 * The last test covers an object that has no Camera.
 */
#include "engine/ui/canvas_camera.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// A canvas with a 200 x 100 button-sized rect 40 px in from the bottom-right corner,
// seen by a UI camera that only CanvasCamera places.
struct ScreenSpaceScene {
    // The screen size is set before any object exists, so the components start from it. Pivot and
    // both anchors sit at the bottom-right corner, which makes (-40, 40) the gap between the two
    // corners, in canvas units.
    explicit ScreenSpaceScene(ScreenSize screen) {
        scene.Touches().SetScreen(screen);
        SceneObject& camObject = scene.CreateObject("UiCamera");
        camera = &camObject.AddComponent<Camera>();
        screenCamera = &camObject.AddComponent<CanvasCamera>();
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<UiRect>();
        canvasObject.AddComponent<Canvas>();
        SceneObject& box = scene.CreateObject("Box", &canvasObject);
        rect = &box.AddComponent<UiRect>();
        rect->SetPivot({1, 0});
        rect->SetPlacement({1, 0}, {1, 0}, {-40, 40}, {200, 100});
    }
    // The box's centre in screen pixels, from its world rect.
    Vec2 BoxCentre() const {
        // A world rect can serve as screen pixels only because the camera maps them one to one;
        // the hit tests rely on this.
        Rect r = rect->GetWorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    Scene scene;
    Camera* camera = nullptr;
    CanvasCamera* screenCamera = nullptr;
    UiRect* rect = nullptr;
};

TEST(CanvasCamera, MapsScreenPixelsOntoWorldUnitsForEveryScreen) {
    const ScreenSize screens[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {1536, 2048}};
    for (ScreenSize screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ScreenSpaceScene s(screen);
        s.scene.Step(1.0f / 60.0f);
        EXPECT_TRUE(s.camera->IsOrthographic());
        // Orthographic size is half the visible height. For 1080 x 1920 that is 960 around a
        // centre of (540, 960), so the view spans y from 0 to 1920.
        EXPECT_FLOAT_EQ(s.camera->orthographicSize, screen.height * 0.5f);
        const Vec3 p = s.camera->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, screen.width * 0.5f);
        EXPECT_FLOAT_EQ(p.y, screen.height * 0.5f);
        EXPECT_FLOAT_EQ(p.z, -s.screenCamera->distance);
        // A world point on the canvas plane lands on the same screen pixel.
        const Vec3 seen = s.camera->ToScreen({100.0f, 200.0f, 0.0f});
        EXPECT_NEAR(seen.x, 100.0f, 0.01f);
        EXPECT_NEAR(seen.y, 200.0f, 0.01f);
        EXPECT_TRUE(s.rect->ContainsScreenPoint(s.BoxCentre(), s.camera));
    }
}

TEST(CanvasCamera, HitTestsFollowAWindowResizeInTheSameFrame) {
    ScreenSpaceScene s({540, 960});
    s.scene.Step(1.0f / 60.0f);
    const Vec2 before = s.BoxCentre();
    s.scene.Touches().SetScreen({1280, 720});  // the window turned landscape
    // A single step has to update both the canvas and the camera. If one lagged a frame behind,
    // the box's new centre would miss its hit test.
    s.scene.Step(1.0f / 60.0f);
    const Vec2 after = s.BoxCentre();
    EXPECT_GT(after.x, before.x) << "the box keeps to the right edge";
    EXPECT_TRUE(s.rect->ContainsScreenPoint(after, s.camera));
    EXPECT_FALSE(s.rect->ContainsScreenPoint(before, s.camera));
    // Half of the new height of 720.
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 360.0f);
}

TEST(CanvasCamera, WithoutACameraWarnsOnceAndLeavesTheObjectAlone) {
    LogCapture log;
    Scene scene;
    SceneObject& o = scene.CreateObject("NoCamera");
    o.GetTransform().SetPosition({1, 2, 3});
    auto& screenCamera = o.AddComponent<CanvasCamera>();
    // Three steps and the direct Apply below each meet the missing camera, yet only one warning
    // may be logged.
    for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(screenCamera.Apply());
    EXPECT_EQ(log.Count(LogLevel::Warning, "CanvasCamera: no Camera on 'NoCamera'"), 1);
    // The object keeps the position it was given rather than being moved to the screen centre.
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.0f);
}

}  // namespace
}  // namespace engine
