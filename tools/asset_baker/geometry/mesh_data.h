#pragma once
// MeshData: one triangle mesh as the baker builds it (game space: x right, y up, z into
// the screen), with normals, UVs, optional vertex colours and optional named morph
// targets. Writing it out is left to the model writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace baker {

struct MorphTarget {
    std::string name;
    std::vector<engine::Vec3> positionDeltas;  // one per vertex, at weight 1
    std::vector<engine::Vec3> normalDeltas;    // one per vertex
};

struct MeshData {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uvs;
    // Empty, or one per vertex: multiplies the material's colour (a lash line on a lid).
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> indices;  // triangles; cross(b - a, c - a) points outward
    std::vector<MorphTarget> targets;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Appends another mesh. Both must carry the same target names in the same order,
    // or the other none (its vertices then get zero deltas); false when they differ.
    // When only one of them has vertex colours, the other's vertices get white.
    bool Append(const MeshData& other);
    // Moves every vertex (targets' deltas are directions and stay as they are).
    void Translate(engine::Vec3 offset);
    // Scales positions per axis and fixes normals and deltas to match.
    void Scale(engine::Vec3 factors);
    // z += zPerY * y: leans a part so its back follows a sloping face.
    void Shear(float zPerY);
};

}  // namespace baker
