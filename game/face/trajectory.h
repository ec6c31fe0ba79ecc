#pragma once
// Trajectory maths of one shot: the sling direction from the sling and landing
// points, the pull arrow's roll angle, and the orbit points along the parabola.
// FaceParts owns the state (parabola, sling direction); these are its pure steps.

#include <array>
#include <optional>

#include "engine/math/vec3.h"
#include "game/data/consts.h"
#include "game/face/parabola_func.h"

namespace game {

inline constexpr int kOrbitPointsNum = Consts::ORBIT_POINTS_NUM;

// A plane the shot's arc must stay under (by `margin`), such as the lower edge of the
// screen's top bar seen from the camera. `normal` points to the forbidden side.
struct ArcCeiling {
    engine::Vec3 point{};
    engine::Vec3 normal{0, 1, 0};
    float margin = 0.0f;  // world units
};

struct TrajectoryResult {
    engine::Vec3 slingDir{0, 1, 0};  // unit
    float slingLength = 1.0f;
    engine::Vec3 pullDir{0, 0, -1};  // unit, against the start of the flight
    float arrowAngleZ = 0.0f;        // degrees, roll of the pull arrow
    float arrowAngleX = 90.0f;       // degrees, tilt of the pull arrow
    std::array<engine::Vec3, kOrbitPointsNum> orbitPoints{};
};

class Trajectory {
  public:
    // The sling vector (not normalised): the part of (to - from) at right angles to
    // the line from the face centre to `from`; up when there is no face or no such part.
    static engine::Vec3 CalculateSlingDirection(engine::Vec3 from, engine::Vec3 to,
                                                std::optional<engine::Vec3> faceCenter);
    // Roll of `dir` from straight up, degrees in (-180, 180]; 0 when dir.y is exactly 0.
    static float CalculateDirectionAngleFromUp(engine::Vec3 dir);
    // Fits `parabola` and works out the sling, pull, arrow and orbit points. Under a
    // ceiling the curve is flattened (its height lowered, never raised) until the whole
    // arc between the two points stays below it.
    static TrajectoryResult Construct(engine::Vec3 from, engine::Vec3 to,
                                      std::optional<engine::Vec3> faceCenter,
                                      ParabolaFunc& parabola,
                                      std::optional<ArcCeiling> ceiling = std::nullopt);
    // The largest curve height (as the fit takes it) whose arc from `from` to `to`,
    // bulging along `slingDir`, stays under `ceiling`; `height` itself when it does.
    static float HeightUnder(engine::Vec3 from, engine::Vec3 to, engine::Vec3 slingDir,
                             float height, const ArcCeiling& ceiling);
    // The point at progress t (0..1) from `from` to `to` along the fitted curve.
    static engine::Vec3 PointOnCurve(engine::Vec3 from, engine::Vec3 to, float t,
                                     engine::Vec3 slingDir, const ParabolaFunc& parabola);
};

}  // namespace game
