#pragma once
// Ready-made smooth shapes on top of the surface builder: ellipsoids, caps facing the
// viewer, and tapered tubes along a curve. Colours and placement are the callers' job.

#include <functional>

#include "tools/asset_baker/geometry/mesh_data.h"

namespace baker {

inline constexpr float kPi = 3.14159265358979f;

// Unit direction for longitude u (0.5 = facing the viewer, -z) and latitude v
// (0 = top, 1 = bottom).
engine::Vec3 SphereDirection(float u, float v);

MeshData MakeEllipsoid(engine::Vec3 centre, engine::Vec3 radii, int columns, int rows);

// A spherical cap of the given radius around the -z axis, from the pole out to
// maxAngle radians, as a thin shell seen from the front.
MeshData MakeFrontCap(float radius, float maxAngle, int columns, int rows);

struct TubeDesc {
    std::function<engine::Vec3(float t)> path;  // centre line, t in 0..1
    // Half-sizes of the cross-section: x across the curve in its plane, y toward the
    // viewer. Zero at both ends closes the tube.
    std::function<engine::Vec2(float t)> halfSize;
    int around = 12;
    int along = 24;
    std::function<engine::Vec3(engine::Vec3 point, float t)> morph;  // optional
    std::string morphName;
};

MeshData MakeTube(const TubeDesc& desc);

// 0..1 smooth step between edge0 and edge1.
float SmoothStep(float edge0, float edge1, float x);

}  // namespace baker
