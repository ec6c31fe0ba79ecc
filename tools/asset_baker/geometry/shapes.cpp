/*
 * Describes each shape as a function from grid coordinates (u, v) to a point, together with a
 * point on its inner side, and leaves sampling, winding and normals to BuildSurface. Tubes add a
 * step: a local frame is derived from the path at each t, and the cross-section ellipse is laid
 * out in it.
 */
#include "tools/asset_baker/geometry/shapes.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_baker/geometry/surface_builder.h"

namespace baker {

using engine::Vec2;
using engine::Vec3;

Vec3 SphereDirection(float u, float v) {
    const float theta = v * kPi;
    // Centring on u = 0.5 puts the seam, where u wraps from 1 to 0, at the back (+z). For example,
    // u = 0.75, v = 0.5 gives phi = pi/2 and the direction (1, 0, 0).
    const float phi = (u - 0.5f) * 2.0f * kPi;
    return {std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
}

MeshData MakeEllipsoid(Vec3 centre, Vec3 radii, int columns, int rows) {
    SurfaceDesc desc;
    desc.columns = columns;
    desc.rows = rows;
    desc.point = [=](float u, float v) {
        return centre + Vec3::Scale(SphereDirection(u, v), radii);
    };
    desc.inside = [=](float, float) { return centre; };
    return BuildSurface(desc);
}

MeshData MakeFrontCap(float radius, float maxAngle, int columns, int rows) {
    SurfaceDesc desc;
    desc.columns = columns;
    desc.rows = rows;
    desc.point = [=](float u, float v) {
        const float theta = v * maxAngle;
        const float phi = u * 2.0f * kPi;
        return Vec3{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                    -std::cos(theta)} *
               radius;
    };
    desc.inside = [](float, float) { return Vec3::Zero(); };
    return BuildSurface(desc);
}

namespace {

struct Frame {
    Vec3 centre, across, out;
};

// Removes the tangent's share from the viewer direction to get "out", so the section doesn't twist
// along the curve. The path must not run straight along z, where nothing would be left to
// normalise. At the ends the clamped t makes the difference one-sided.
Frame FrameAt(const TubeDesc& desc, float t) {
    constexpr float kStep = 1e-3f;
    const float t0 = std::max(0.0f, t - kStep);
    const float t1 = std::min(1.0f, t + kStep);
    const Vec3 tangent = (desc.path(t1) - desc.path(t0)).Normalized();
    const Vec3 toViewer = Vec3::Back();
    const Vec3 out = (toViewer - tangent * Vec3::Dot(toViewer, tangent)).Normalized();
    return {desc.path(t), Vec3::Cross(out, tangent).Normalized(), out};
}

Vec3 TubePoint(const TubeDesc& desc, float u, float t) {
    const Frame f = FrameAt(desc, t);
    const Vec2 half = desc.halfSize(t);
    const float a = u * 2.0f * kPi;
    return f.centre + f.across * (half.x * std::cos(a)) + f.out * (half.y * std::sin(a));
}

}  // namespace

MeshData MakeTube(const TubeDesc& desc) {
    SurfaceDesc surface;
    surface.columns = desc.around;
    surface.rows = desc.along;
    // Capturing by reference works because BuildSurface calls these functions before it returns;
    // the descriptor must not outlive this call.
    surface.point = [&](float u, float t) { return TubePoint(desc, u, t); };
    surface.inside = [&](float, float t) { return desc.path(t); };
    if (desc.morph) {
        surface.morphedPoint = [&](float u, float t) {
            return desc.morph(TubePoint(desc, u, t), t);
        };
        surface.morphName = desc.morphName;
    }
    return BuildSurface(surface);
}

float SmoothStep(float edge0, float edge1, float x) {
    // The edges must differ but may be given in falling order: SmoothStep(0.1, -0.9, -0.4) has t =
    // -0.5 / -1 = 0.5 and returns 0.5.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace baker
