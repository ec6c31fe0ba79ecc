/*
 * Checks how a camera turns world points into pixels and back, builds its matrices and rays, and
 * picks what it draws. The tests set the camera's public fields directly and then ask for a
 * result, so a changed field has to take effect on the next call. Screen points hold pixels in x
 * and y, counted from the bottom-left corner, and the distance along the view direction in z. The
 * screen size comes from the scene's touch input, so changing it there changes the aspect as well.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"

using namespace engine;

namespace {

// The checks do not stop the test, so a failure still reports all three components, told apart by
// letter. Callers with larger rounding errors pass their own tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A portrait 1080 x 1920 screen with one camera at the origin looking along +z.
class CameraFixture : public ::testing::Test {
  protected:
    CameraFixture() {
        scene.Touches().SetScreen({1080, 1920});
        // The address is kept for the whole test, so it has to stay valid while tests add more
        // objects and cameras to the scene.
        camera = &scene.CreateObject("camera").AddComponent<Camera>();
    }
    Scene scene;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(CameraFixture, PerspectivePointsMapToPixelsAndBack) {
    camera->fieldOfView = 90.0f;  // half-height at distance d is d
    const float aspect = 1080.0f / 1920.0f;
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},                  // straight ahead: screen centre
        {{0, 10, 10}, {540, 1920, 10}},                // top edge at 45 degrees up
        {{10 * aspect, -10, 10}, {1080, 0, 10}},       // bottom-right corner
        {{-2.5f * aspect, 1.25f, 5}, {270, 1200, 5}},  // a quarter in from the left
    };
    for (const auto& c : cases) {
        ExpectNear(camera->ToScreen(c.world), c.screen);
        ExpectNear(camera->FromScreen(c.screen), c.world);
    }
}

TEST_F(CameraFixture, OrthographicPointsMapToPixelsAndBack) {
    camera->projection = CameraProjection::Orthographic;
    camera->orthographicSize = 960.0f;  // one world unit per pixel, like the UI camera
    // Centring the camera on (540, 960) puts world (0, 0) at pixel (0, 0). From z = -100 the
    // distance to a point is its world z plus 100, so 50 becomes 150.
    camera->GetTransform().SetPosition({540, 960, -100});
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{540, 960, 0}, {540, 960, 100}},
        {{0, 0, 50}, {0, 0, 150}},
        {{1080, 1920, -50}, {1080, 1920, 50}},
        {{123.5f, 1700.25f, 0}, {123.5f, 1700.25f, 100}},
    };
    for (const auto& c : cases) {
        ExpectNear(camera->ToScreen(c.world), c.screen);
        ExpectNear(camera->FromScreen(c.screen), c.world);
    }
}

// Only checks that the two conversions undo each other, which would also hold if both were wrong
// in the same way. The fixed cases in the two tests above pin the actual values.
TEST_F(CameraFixture, RoundTripsHoldForATurnedAndMovedCamera) {
    for (auto projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera->projection = projection;
        camera->GetTransform().SetPosition({3, -2, 7});
        camera->GetTransform().SetEulerAngles({20, 135, 10});
        for (Vec3 screen : {Vec3{0, 0, 1}, Vec3{1080, 1920, 40}, Vec3{333, 1500, 12.5f}}) {
            Vec3 world = camera->FromScreen(screen);
            ExpectNear(camera->ToScreen(world), screen, 2e-2f);
        }
    }
}

TEST_F(CameraFixture, MatricesAgreeWithThePointMaths) {
    camera->GetTransform().SetPosition({1, 2, -3});
    camera->GetTransform().SetEulerAngles({10, 30, 0});
    for (auto projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera->projection = projection;
        const Vec3 world = camera->FromScreen({800, 400, 6});
        // Normalised coordinates run from -1 to 1 across the view, so pixel 800 of 1080 lies near
        // 0.481 in x and pixel 400 of 1920 near -0.583 in y.
        Vec3 ndc = camera->ViewProjectionMatrix().ApplyProjective(world);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, 800, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, 400, 0.05f);
        EXPECT_GT(ndc.z, -1.0f);  // between the clip planes
        EXPECT_LT(ndc.z, 1.0f);
        // The view looks along +z, so the distance given to FromScreen comes back as view z with
        // its sign unchanged.
        EXPECT_NEAR(camera->ViewMatrix().ApplyToPoint(world).z, 6.0f, 1e-3f);
    }
}

// A ray starts on the near plane, not at the camera: 0.5 ahead, the top edge at 45 degrees is also
// 0.5 up.
TEST_F(CameraFixture, RayThroughAScreenPoint) {
    camera->fieldOfView = 90.0f;
    camera->nearClip = 0.5f;
    Ray centre = camera->RayThroughScreen({540, 960});
    ExpectNear(centre.origin, {0, 0, 0.5f});
    ExpectNear(centre.direction, {0, 0, 1});

    Ray top = camera->RayThroughScreen({540, 1920});  // 45 degrees up
    ExpectNear(top.direction, Vec3{0, 1, 1}.Normalized());
    ExpectNear(top.origin, {0, 0.5f, 0.5f});

    camera->projection = CameraProjection::Orthographic;
    camera->orthographicSize = 4.0f;
    // Orthographic rays are parallel, so the pixel moves the origin and not the direction. The
    // half-height is 4 and the half-width 4 * 1080 / 1920 = 2.25, which puts the bottom-right
    // corner at (2.25, -4).
    Ray ortho = camera->RayThroughScreen({1080, 0});
    ExpectNear(ortho.origin, {4.0f * 1080 / 1920, -4, 0.5f});
    ExpectNear(ortho.direction, {0, 0, 1});
}

TEST_F(CameraFixture, BadClipPlanesStillGiveAFiniteProjectionAndRay) {
    camera->nearClip = 0.0f;
    camera->farClip = -1.0f;
    for (auto projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera->projection = projection;
        Mat4 p = camera->ProjectionMatrix();
        for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
    }
    camera->projection = CameraProjection::Perspective;
    Ray ray = camera->RayThroughScreen({540, 1920});
    // With a near distance of 0 the ray starts at the camera itself, so its direction cannot come
    // from normalising the origin's offset, which is zero here.
    EXPECT_EQ(ray.origin, Vec3::Zero());
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
}

// Viewport values are fractions of the screen: 0.5 * 1080 = 540 and 0.25 * 1920 = 480. The view
// centre is then 540 + 270 = 810 across and 480 + 480 = 960 up.
TEST_F(CameraFixture, ViewportGivesThePixelRectAndAspect) {
    camera->viewportPosition = {0.5f, 0.25f};
    camera->viewportSize = {0.5f, 0.5f};
    PixelRect r = camera->GetPixelRect();
    EXPECT_FLOAT_EQ(r.x, 540);
    EXPECT_FLOAT_EQ(r.y, 480);
    EXPECT_FLOAT_EQ(r.width, 540);
    EXPECT_FLOAT_EQ(r.height, 960);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
    // The centre of the view is the centre of its rect, not of the screen.
    ExpectNear(camera->ToScreen({0, 0, 3}), {810, 960, 3});

    camera->viewportPosition = {0.8f, -0.5f};  // spills off the screen: clipped
    camera->viewportSize = {0.5f, 1.0f};
    // The rect would run from 864 to 1404 in x and from -960 to 960 in y. Cutting it to the screen
    // leaves 1080 - 864 = 216 wide and 960 high.
    r = camera->GetPixelRect();
    EXPECT_FLOAT_EQ(r.x, 864);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 216);
    EXPECT_FLOAT_EQ(r.height, 960);

    scene.Touches().SetScreen({0, 0});  // a minimised window must not divide by zero
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    EXPECT_TRUE(std::isfinite(camera->FromScreen({1, 1, 1}).x));
}

TEST_F(CameraFixture, CullingMaskSelectsLayers) {
    EXPECT_TRUE(camera->DrawsLayer(RenderLayer::kDefault));
    EXPECT_TRUE(camera->DrawsLayer(31));
    camera->cullingMask = LayerMaskOf(RenderLayer::kUI);
    EXPECT_TRUE(camera->DrawsLayer(RenderLayer::kUI));
    EXPECT_FALSE(camera->DrawsLayer(RenderLayer::kDefault));
    // Numbers outside the layer range have to answer false. Shifting by a negative count is
    // undefined in C++, so they must not reach a plain bit shift.
    EXPECT_FALSE(camera->DrawsLayer(40));
    EXPECT_FALSE(camera->DrawsLayer(-1));
}

TEST_F(CameraFixture, CamerasAreListedByDepthSkippingDisabledOnes) {
    camera->depth = 5;
    auto& ui = scene.CreateObject("ui").AddComponent<Camera>();
    ui.depth = 10;
    auto& back = scene.CreateObject("back").AddComponent<Camera>();
    back.depth = -1;
    auto& sameDepth = scene.CreateObject("same").AddComponent<Camera>();
    sameDepth.depth = 5;
    auto& off = scene.CreateObject("off").AddComponent<Camera>();
    off.SetEnabled(false);
    auto& hidden = scene.CreateObject("hidden").AddComponent<Camera>();
    hidden.Owner().SetActive(false);

    // Lower depths come first, and the two cameras at depth 5 keep the order they were created in.
    // A disabled component and an inactive owner each keep a camera off the list.
    EXPECT_EQ(Camera::AllByDepth(scene), (std::vector<Camera*>{&back, camera, &sameDepth, &ui}));
}

TEST_F(CameraFixture, InstantiateCopiesTheSerialisedFields) {
    camera->projection = CameraProjection::Orthographic;
    camera->orthographicSize = 7.5f;
    camera->clear = CameraClear::DepthOnly;
    camera->cullingMask = LayerMaskOf(3);
    camera->depth = 2;
    camera->viewportSize = {0.5f, 1};
    SceneObject& copy = scene.Instantiate(camera->Owner());
    auto* c = copy.GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsOrthographic());
    EXPECT_FLOAT_EQ(c->orthographicSize, 7.5f);
    EXPECT_EQ(c->clear, CameraClear::DepthOnly);
    EXPECT_EQ(c->cullingMask, LayerMaskOf(3));
    EXPECT_FLOAT_EQ(c->depth, 2);
    EXPECT_EQ(c->viewportSize, (Vec2{0.5f, 1}));
}
