/*
 * Samples a surface function on a grid of (columns + 1) by (rows + 1) vertices, joins neighbouring
 * samples into outward-facing triangles and derives smooth normals from them. Positions must be
 * complete before triangles are added, because area and facing are measured from them, and normals
 * come last because they need the final triangle list. A morph target reuses that same list, so
 * its deltas pair one for one with the base vertices.
 */
#include "tools/asset_baker/geometry/surface_builder.h"

#include <cmath>
#include <map>
#include <tuple>

namespace baker {

using engine::Vec2;
using engine::Vec3;

namespace {

using PositionKey = std::tuple<long, long, long>;

// Rounds each coordinate to whole steps of 1e-5, so tiny float differences at a seam still give
// one key: 0.500001 and 0.499999 both become 50000.
PositionKey KeyOf(Vec3 p) {
    constexpr float kWeldStep = 1e-5f;
    return {std::lround(p.x / kWeldStep), std::lround(p.y / kWeldStep),
            std::lround(p.z / kWeldStep)};
}

}  // namespace

std::vector<Vec3> SmoothNormals(const std::vector<Vec3>& positions,
                                const std::vector<std::uint32_t>& indices) {
    std::map<PositionKey, Vec3> sums;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = positions[indices[i]];
        const Vec3 b = positions[indices[i + 1]];
        const Vec3 c = positions[indices[i + 2]];
        const Vec3 faceNormal = Vec3::Cross(b - a, c - a);  // length = twice the area
        for (int k = 0; k < 3; ++k) sums[KeyOf(positions[indices[i + k]])] += faceNormal;
    }
    std::vector<Vec3> normals(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        // Looking up by position also serves vertices that no kept triangle uses, such as the last
        // one in a top pole row, which takes the sum of its coincident neighbours.
        auto it = sums.find(KeyOf(positions[v]));
        normals[v] = it == sums.end() ? Vec3::Up() : it->second.Normalized();
    }
    return normals;
}

MeshData BuildSurface(const SurfaceDesc& desc) {
    MeshData mesh;
    const int cols = desc.columns;
    const int rows = desc.rows;
    std::vector<Vec3> morphed;
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / rows;
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols;
            mesh.positions.push_back(desc.point(u, v));
            mesh.uvs.push_back(Vec2{u, v});
            if (desc.morphedPoint) morphed.push_back(desc.morphedPoint(u, v));
            if (desc.color) mesh.colors.push_back(desc.color(u, v));
        }
    }
    auto index = [&](int c, int r) { return static_cast<std::uint32_t>(r * (cols + 1) + c); };
    auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t d, float u, float v) {
        const Vec3 pa = mesh.positions[a];
        const Vec3 normal = Vec3::Cross(mesh.positions[b] - pa, mesh.positions[d] - pa);
        // At a pole a whole row of samples lands on one point, so one triangle of each cell there
        // collapses and is left out.
        if (normal.SqrMagnitude() < 1e-14f) return;
        const Vec3 centroid = (pa + mesh.positions[b] + mesh.positions[d]) / 3.0f;
        // A negative dot product means the normal points back toward the inside point; swapping
        // the last two corners then reverses it.
        const bool facesInward = Vec3::Dot(normal, centroid - desc.inside(u, v)) < 0.0f;
        mesh.indices.insert(mesh.indices.end(), {a, facesInward ? d : b, facesInward ? b : d});
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const float u = (c + 0.5f) / cols;
            const float v = (r + 0.5f) / rows;
            addTriangle(index(c, r), index(c + 1, r), index(c + 1, r + 1), u, v);
            addTriangle(index(c, r), index(c + 1, r + 1), index(c, r + 1), u, v);
        }
    }
    mesh.normals = SmoothNormals(mesh.positions, mesh.indices);
    if (desc.morphedPoint) {
        MorphTarget target;
        target.name = desc.morphName;
        const std::vector<Vec3> morphedNormals = SmoothNormals(morphed, mesh.indices);
        for (size_t i = 0; i < morphed.size(); ++i) {
            target.positionDeltas.push_back(morphed[i] - mesh.positions[i]);
            target.normalDeltas.push_back(morphedNormals[i] - mesh.normals[i]);
        }
        mesh.targets.push_back(std::move(target));
    }
    return mesh;
}

}  // namespace baker
