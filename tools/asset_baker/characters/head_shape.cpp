#include "tools/asset_baker/characters/head_shape.h"

#include <cmath>

#include "tools/asset_baker/geometry/shapes.h"

namespace baker {

using engine::Vec3;

float HeadShape::RadiusAlong(Vec3 d) const {
    const Vec3 r = style_.headRadii;
    const float ellipsoid = 1.0f / std::sqrt(d.x * d.x / (r.x * r.x) + d.y * d.y / (r.y * r.y) +
                                             d.z * d.z / (r.z * r.z));
    // The lower half narrows toward a soft chin, more at the sides than the front.
    const float below = SmoothStep(0.1f, -0.9f, d.y);
    const float sideness = std::sqrt(d.x * d.x + 0.35f * d.z * d.z);
    const float chin = 1.0f - style_.chinNarrowing * below * sideness;
    // Full cheeks just under and beside the eyes.
    auto bump = [&](Vec3 centre) {
        const float dist2 = (d - centre.Normalized()).SqrMagnitude();
        return std::exp(-dist2 / 0.06f);
    };
    const float cheeks =
        style_.cheekFullness * (bump({0.5f, -0.3f, -0.8f}) + bump({-0.5f, -0.3f, -0.8f}));
    return ellipsoid * chin + cheeks;
}

Vec3 HeadShape::SurfacePoint(Vec3 direction) const {
    return direction * RadiusAlong(direction);
}

Vec3 HeadShape::NormalAlong(Vec3 d) const {
    // Two tangents around the direction; the normal is their cross product on the surface.
    const Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    const Vec3 t1 = Vec3::Cross(helper, d).Normalized();
    const Vec3 t2 = Vec3::Cross(d, t1).Normalized();
    constexpr float kStep = 1e-3f;
    const Vec3 a =
        SurfacePoint((d + t1 * kStep).Normalized()) - SurfacePoint((d - t1 * kStep).Normalized());
    const Vec3 b =
        SurfacePoint((d + t2 * kStep).Normalized()) - SurfacePoint((d - t2 * kStep).Normalized());
    // Normalise the tiny differences first: the vector type zeroes very short vectors.
    Vec3 n = Vec3::Cross(a.Normalized(), b.Normalized()).Normalized();
    if (Vec3::Dot(n, d) < 0.0f) n = -n;
    return n;
}

Vec3 HeadShape::SpotDirection(float yawDegrees, float pitchDegrees) {
    const float yaw = yawDegrees * kPi / 180.0f;
    const float pitch = pitchDegrees * kPi / 180.0f;
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
}

}  // namespace baker
