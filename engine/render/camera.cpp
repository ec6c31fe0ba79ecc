/*
 * Converts points between the world, the camera's viewport and screen pixels, and builds the view
 * and projection matrices. A world point is turned into camera space, scaled to 0..1 across the
 * pixel rect, then placed in pixels; FromScreen takes the same steps backwards. Results are worked
 * out from the fields and the transform on each call, so edits to them need no refresh. The point
 * conversions do their own arithmetic instead of using the matrices, so a change to the projection
 * must be made in both.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/portable_math.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kMinClipRange = 1e-4f;  // world units
// Names stand in the same order as the CameraProjection and CameraClear enumerators.
constexpr std::array<const char*, 2> kProjectionNames = {"Perspective", "Orthographic"};
constexpr std::array<const char*, 3> kClearNames = {"Color", "DepthOnly", "Nothing"};

}  // namespace

ScreenSize Camera::Screen() const {
    Scene* scene = GetScene();
    return scene ? scene->Touches().Screen() : ScreenSize{};
}

// Clamps the two corners, not the size, so a rect hanging off the screen is cut at the edge.
// Position x -0.25 with width 0.5 on an 800 pixel screen gives x 0 and width 200.
PixelRect Camera::PixelRectOn(ScreenSize screen) const {
    float x0 = std::clamp(viewportPosition.x, 0.0f, 1.0f);
    float y0 = std::clamp(viewportPosition.y, 0.0f, 1.0f);
    float x1 = std::clamp(viewportPosition.x + viewportSize.x, 0.0f, 1.0f);
    float y1 = std::clamp(viewportPosition.y + viewportSize.y, 0.0f, 1.0f);
    float w = static_cast<float>(std::max(screen.width, 0));
    float h = static_cast<float>(std::max(screen.height, 0));
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

float Camera::Aspect() const {
    PixelRect r = GetPixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Undoes the camera's placement: the translation applies first, then the inverse rotation, so
    // the two factors cannot be swapped.
    return Mat4::Rotate(Quat::Inverse(t.Rotation())) * Mat4::Translate(-t.Position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // The negated test also catches NaN, which a plain aspect <= 0 would let through.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    // Bad clip planes or angles from a file would give an infinite matrix: keep the
    // nearest usable values instead (quietly: this runs every frame).
    float n = nearClip, f = farClip;
    if (IsOrthographic()) {
        if (!(f > n)) f = n + kMinClipRange;
        float h = orthographicSize, w = orthographicSize * aspect;
        // Only zero or NaN is replaced; a negative size passes and flips the view.
        if (!(std::fabs(h) > 0.0f)) h = w = kMinClipRange;
        return Mat4::Ortho(-w, w, -h, h, n, f);
    }
    n = std::max(n, kMinClipRange);
    if (!(f > n)) f = n + kMinClipRange;
    return Mat4::Perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect, n, f);
}

Vec3 Camera::ToViewport(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 view = Quat::Inverse(t.Rotation()) * (world - t.Position());
    // Half the view's extent at the point's depth; for orthographic it is the same at every depth.
    // With orthographicSize 5 and aspect 2, a point 5 units to the right gives 0.5 + 0.5 * 5 / 10
    // = 0.75.
    float halfHeight =
        IsOrthographic() ? orthographicSize : portable::Tan(fieldOfView * kDeg2Rad * 0.5f) * view.z;
    float halfWidth = halfHeight * Aspect();
    // A point in the camera's plane has no perspective image; keep it finite.
    if (std::fabs(halfHeight) < 1e-20f) halfHeight = halfWidth = 1e-20f;
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

Vec3 Camera::FromViewport(Vec3 viewport) const {
    float distance = viewport.z;
    float halfHeight = IsOrthographic() ? orthographicSize
                                        : portable::Tan(fieldOfView * kDeg2Rad * 0.5f) * distance;
    float halfWidth = halfHeight * Aspect();
    Vec3 view{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
              distance};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::ToScreen(Vec3 world) const {
    PixelRect r = GetPixelRect();
    Vec3 vp = ToViewport(world);
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::FromScreen(Vec3 screen) const {
    return FromViewport(ScreenToViewport(screen));
}

Ray Camera::RayThroughScreen(Vec2 screen) const {
    if (IsOrthographic())
        return Ray(FromScreen({screen.x, screen.y, nearClip}), GetTransform().Forward());
    // The step at depth 1 gives the direction even when the near plane is at 0.
    const Vec3 eye = GetTransform().Position();
    const Vec3 step = FromScreen({screen.x, screen.y, 1.0f}) - eye;
    // The step advances exactly 1 along the forward axis, so scaling it by nearClip lands on the
    // near plane. A unit-length step would fall short of the plane away from the centre.
    return Ray(eye + step * nearClip, step);
}

std::vector<Camera*> Camera::AllByDepth(const Scene& scene) {
    std::vector<Camera*> cameras = scene.FindAll<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->IsEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::Reflect(FieldVisitor& v) {
    v.Enum("projection", projection, kProjectionNames);
    v.Field("fieldOfView", fieldOfView);
    v.Field("orthographicSize", orthographicSize);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Enum("clear", clear, kClearNames);
    v.Field("backgroundColor", backgroundColor);
    v.Field("cullingMask", cullingMask);
    v.Field("depth", depth);
    v.Field("viewportPosition", viewportPosition);
    v.Field("viewportSize", viewportSize);
}

Vec3 Camera::ScreenToViewport(Vec3 screen) const {
    PixelRect r = GetPixelRect();
    // An empty rect divides by 1 instead of 0, so the result stays finite.
    float w = r.width > 0.0f ? r.width : 1.0f;
    float h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

}  // namespace engine
