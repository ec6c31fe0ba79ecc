#include "game/face/trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math_util.h"
#include "engine/math/portable_math.h"

namespace game {

using engine::Vec3;

Vec3 Trajectory::CalculateSlingDirection(Vec3 from, Vec3 to, std::optional<Vec3> faceCenter) {
    if (!faceCenter) return Vec3::Up();
    Vec3 a = from - *faceCenter;
    Vec3 d = to - from;
    float aa = a.SqrMagnitude();
    if (aa == 0.0f) return Vec3::Up();  // the sling sits on the centre: no defined line
    float k = Vec3::Dot(d, a) / aa;
    Vec3 r = d - a * k;
    if (r == Vec3::Zero()) return Vec3::Up();
    return r;
}

float Trajectory::CalculateDirectionAngleFromUp(Vec3 dir) {
    if (dir.y == 0.0f) return 0.0f;
    float theta = -engine::portable::Atan(dir.x / dir.y) * engine::kRad2Deg;
    if (dir.y < 0.0f) theta = theta > 0.0f ? theta - 180.0f : theta + 180.0f;
    return theta;
}

Vec3 Trajectory::PointOnCurve(Vec3 from, Vec3 to, float t, Vec3 slingDir,
                              const ParabolaFunc& parabola) {
    t = engine::Clamp01(t);
    Vec3 p = from + (to - from) * t;
    return p + slingDir * parabola.HeightAbove(p);
}

float Trajectory::HeightUnder(Vec3 from, Vec3 to, Vec3 slingDir, float height,
                              const ArcCeiling& ceiling) {
    // The fit's gravity is kGravityPerHeight x height, and the curve then stands
    // gravity x (z - z0)(z1 - z) above the straight line: the bulge grows linearly with
    // the height, so the highest allowed height is a minimum over the arc's samples.
    constexpr float kGravityPerHeight = 0.02f;
    constexpr float kLowestHeight = 0.05f;  // keeps the fit well conditioned
    constexpr int kSamples = 32;
    const float rise = Vec3::Dot(slingDir, ceiling.normal);
    float allowed = height;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        const Vec3 p = from + (to - from) * t;
        const float below = -ceiling.margin - Vec3::Dot(p - ceiling.point, ceiling.normal);
        const float bulge = (p.z - from.z) * (to.z - p.z) * kGravityPerHeight * rise;
        if (bulge > 0.0f) allowed = std::min(allowed, below / bulge);
    }
    return std::clamp(allowed, std::min(height, kLowestHeight), height);
}

TrajectoryResult Trajectory::Construct(Vec3 from, Vec3 to, std::optional<Vec3> faceCenter,
                                       ParabolaFunc& parabola, std::optional<ArcCeiling> ceiling) {
    TrajectoryResult r;
    Vec3 dir = CalculateSlingDirection(from, to, faceCenter);
    r.slingDir = dir.Normalized();
    r.slingLength = dir.Magnitude();
    if (r.slingDir == Vec3::Zero()) {
        // A sling shorter than the normalise threshold: keep a usable direction.
        r.slingDir = Vec3::Up();
    }
    const float height =
        ceiling ? HeightUnder(from, to, r.slingDir, r.slingLength, *ceiling) : r.slingLength;
    parabola.InitFuncWithInitialValues({from.z, from.y}, {to.z, to.y, 0.0f}, height);
    float slope = parabola.SlopeAt(from.z);
    Vec3 pull = Vec3(r.slingDir.x, r.slingDir.y, r.slingDir.z + slope).Normalized();
    r.pullDir = pull == Vec3::Zero() ? Vec3::Back() : -pull;
    r.arrowAngleZ = CalculateDirectionAngleFromUp(r.slingDir);
    r.arrowAngleX = 90.0f - engine::portable::Atan(slope) * engine::kRad2Deg;
    constexpr int n = kOrbitPointsNum;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i + 1) / static_cast<float>(n + 1);
        r.orbitPoints[static_cast<size_t>(i)] = PointOnCurve(from, to, t, r.slingDir, parabola);
    }
    return r;
}

}  // namespace game
