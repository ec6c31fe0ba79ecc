#pragma once
// Builds a smooth mesh from a parametric surface point(u, v), u and v in 0..1, on a grid;
// optionally with one morph target given by a second surface function. Which shapes
// the surfaces describe is left to the part and head builders.

#include <functional>
#include <string>

#include "tools/asset_baker/geometry/mesh_data.h"

namespace baker {

using SurfaceFn = std::function<engine::Vec3(float u, float v)>;

struct SurfaceDesc {
    int columns = 16;  // cells along u
    int rows = 8;      // cells along v
    SurfaceFn point;
    // A point inside the solid near (u, v); each triangle is turned to face away from it.
    SurfaceFn inside;
    // Optional: where each point goes at the morph target's full weight.
    SurfaceFn morphedPoint;
    std::string morphName;
    // Optional: each vertex's colour; it travels with the vertex through the morph.
    std::function<engine::Color(float u, float v)> color;
};

// Normals are smoothed across vertices that share a position (grid seams and poles).
// Triangles of zero area are dropped.
MeshData BuildSurface(const SurfaceDesc& desc);

// Area-weighted normals, welded by position, for positions over the given triangles.
std::vector<engine::Vec3> SmoothNormals(const std::vector<engine::Vec3>& positions,
                                        const std::vector<std::uint32_t>& indices);

}  // namespace baker
