/*
 * Merges meshes and moves, scales or shears them in place, keeping the per-vertex arrays and morph
 * targets in step. Morph data is stored as differences from the base mesh, so position deltas go
 * through the same linear map as positions, while normal deltas must be rebuilt from whole
 * normals. Builders assemble a part with Append, then reshape the result.
 */
#include "tools/asset_baker/geometry/mesh_data.h"

namespace baker {

using engine::Vec3;

// Target names are checked before anything is changed, so a false return leaves this mesh as it
// was. An empty mesh without targets also refuses one that has them.
bool MeshData::Append(const MeshData& other) {
    if (!other.targets.empty()) {
        if (other.targets.size() != targets.size()) return false;
        for (size_t t = 0; t < targets.size(); ++t) {
            if (targets[t].name != other.targets[t].name) return false;
        }
    }
    // Taken before positions grow: with 100 vertices already here, the other mesh's index 3
    // becomes 103.
    const auto base = static_cast<std::uint32_t>(positions.size());
    if (!colors.empty() || !other.colors.empty()) {
        // Pads this mesh's own vertices with white first, so the other's colours start at the
        // right vertex.
        colors.resize(positions.size(), engine::Color::White());
        if (other.colors.empty())
            colors.resize(positions.size() + other.VertexCount(), engine::Color::White());
        else
            colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    }
    for (size_t t = 0; t < targets.size(); ++t) {
        auto& mine = targets[t];
        if (other.targets.empty()) {
            mine.positionDeltas.resize(mine.positionDeltas.size() + other.VertexCount());
            mine.normalDeltas.resize(mine.normalDeltas.size() + other.VertexCount());
        } else {
            const auto& theirs = other.targets[t];
            mine.positionDeltas.insert(mine.positionDeltas.end(), theirs.positionDeltas.begin(),
                                       theirs.positionDeltas.end());
            mine.normalDeltas.insert(mine.normalDeltas.end(), theirs.normalDeltas.begin(),
                                     theirs.normalDeltas.end());
        }
    }
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    return true;
}

void MeshData::Translate(Vec3 offset) {
    for (auto& p : positions) p += offset;
}

void MeshData::Scale(Vec3 factors) {
    // Every factor must be nonzero, since normals are scaled by the reciprocals.
    const Vec3 inverse{1.0f / factors.x, 1.0f / factors.y, 1.0f / factors.z};
    for (auto& p : positions) p = Vec3::Scale(p, factors);
    // Normals transform by the inverse scale; re-normalise afterwards.
    auto scaleNormal = [&](Vec3 n) { return Vec3::Scale(n, inverse).Normalized(); };
    // Targets go before the base normals, because each morphed normal is rebuilt from the unscaled
    // normal plus its old delta.
    for (auto& target : targets) {
        for (size_t i = 0; i < target.positionDeltas.size(); ++i) {
            target.positionDeltas[i] = Vec3::Scale(target.positionDeltas[i], factors);
            if (i < normals.size() && i < target.normalDeltas.size()) {
                const Vec3 morphed = scaleNormal(normals[i] + target.normalDeltas[i]);
                target.normalDeltas[i] = morphed - scaleNormal(normals[i]);
            }
        }
    }
    for (auto& n : normals) n = scaleNormal(n);
}

void MeshData::Shear(float zPerY) {
    // Inverse transpose of the shear, keeping normals perpendicular: at zPerY 0.5, (0, 0, -1)
    // becomes (0, 0.5, -1) before normalising, at right angles to the leaned vertical (0, 1, 0.5).
    auto shearNormal = [&](Vec3 n) { return Vec3{n.x, n.y - zPerY * n.z, n.z}.Normalized(); };
    for (auto& target : targets) {
        for (size_t i = 0; i < target.positionDeltas.size(); ++i) {
            target.positionDeltas[i].z += zPerY * target.positionDeltas[i].y;
            if (i < normals.size() && i < target.normalDeltas.size()) {
                const Vec3 morphed = shearNormal(normals[i] + target.normalDeltas[i]);
                target.normalDeltas[i] = morphed - shearNormal(normals[i]);
            }
        }
    }
    for (auto& p : positions) p.z += zPerY * p.y;
    for (auto& n : normals) n = shearNormal(n);
}

}  // namespace baker
