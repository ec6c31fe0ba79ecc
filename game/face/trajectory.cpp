#include "game/face/trajectory.h"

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

TrajectoryResult Trajectory::Construct(Vec3 from, Vec3 to, std::optional<Vec3> faceCenter,
                                       ParabolaFunc& parabola) {
    TrajectoryResult r;
    Vec3 dir = CalculateSlingDirection(from, to, faceCenter);
    r.slingDir = dir.Normalized();
    r.slingLength = dir.Magnitude();
    if (r.slingDir == Vec3::Zero()) {
        // A sling shorter than the normalise threshold: keep a usable direction.
        r.slingDir = Vec3::Up();
    }
    parabola.InitFuncWithInitialValues({from.z, from.y}, {to.z, to.y, 0.0f}, r.slingLength);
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
