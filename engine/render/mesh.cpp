/*
 * Guards the rule that per-vertex arrays are either empty or as long as the positions, and that
 * indices come in threes and point at existing vertices. Positions therefore have to be set first,
 * since the other setters check against them. Replacing them discards whatever no longer fits.
 * Changes made through these methods raise the revision, while bounds are only marked stale and
 * computed on demand.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

void Mesh::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    // Only the count is compared: normals survive a same-sized update even if the surface changed
    // shape, so call RecalculateNormals when they should follow.
    if (normals_.size() != positions_.size()) normals_.clear();
    if (uvs_.size() != positions_.size()) uvs_.clear();
    if (colors_.size() != positions_.size()) colors_.clear();
    for (auto& shape : blendShapes_)
        if (shape.deltaPositions.size() != positions_.size()) {
            Log::Warning(fmt::format("Mesh '{}': blend shape '{}' dropped, vertex count changed",
                                     name_, shape.name));
            // An empty name marks the shape for removal below. AddBlendShape refuses empty names,
            // so the mark cannot match a valid shape added through it.
            shape.name.clear();
        }
    std::erase_if(blendShapes_, [](const BlendShape& s) { return s.name.empty(); });
    // One index out of range drops the whole triangle list. With 4 vertices, index 3 is still
    // valid and index 4 clears everything. Growing the vertex count keeps the triangles.
    for (auto index : indices_)
        if (index >= positions_.size()) {
            Log::Warning(fmt::format("Mesh '{}': triangles dropped, vertex count changed", name_));
            indices_.clear();
            // Needed because clear() has invalidated the iterators of this loop.
            break;
        }
    MarkBoundsStale();
    ++revision_;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
    // An empty array passes the check and removes the normals.
    if (!normals.empty() && normals.size() != positions_.size()) {
        Log::Error(fmt::format("Mesh '{}': {} normals for {} vertices", name_, normals.size(),
                               positions_.size()));
        return false;
    }
    normals_ = std::move(normals);
    ++revision_;
    return true;
}

bool Mesh::SetUVs(std::vector<Vec2> uvs) {
    if (!uvs.empty() && uvs.size() != positions_.size()) {
        Log::Error(
            fmt::format("Mesh '{}': {} UVs for {} vertices", name_, uvs.size(), positions_.size()));
        return false;
    }
    uvs_ = std::move(uvs);
    ++revision_;
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != positions_.size()) {
        Log::Error(fmt::format("Mesh '{}': {} colours for {} vertices", name_, colors.size(),
                               positions_.size()));
        return false;
    }
    colors_ = std::move(colors);
    ++revision_;
    return true;
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error(fmt::format("Mesh '{}': {} indices is not a whole number of triangles", name_,
                               indices.size()));
        return false;
    }
    // The whole list is checked before anything is stored, so a bad index leaves the old triangles
    // and the revision untouched.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions_.size()) {
            Log::Error(fmt::format("Mesh '{}': index {} at {} is past the {} vertices", name_,
                                   indices[i], i, positions_.size()));
            return false;
        }
    indices_ = std::move(indices);
    ++revision_;
    return true;
}

void Mesh::RecalculateNormals() {
    // One zeroed sum per vertex; each triangle adds its unnormalised normal to its three corners,
    // and normalising waits until the end so that the area weighting survives. Swapping two
    // indices of a triangle flips its contribution.
    std::vector<Vec3> sum(positions_.size());
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        auto a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vec3 n = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (auto& n : sum) n = n.Normalized();
    normals_ = std::move(sum);
    ++revision_;
}

int Mesh::AddBlendShape(std::string name, std::vector<Vec3> deltaPositions,
                        std::vector<Vec3> deltaNormals) {
    // Names must be unique because BlendShapeIndex returns the first match, which would hide a
    // second shape of the same name.
    if (name.empty() || BlendShapeIndex(name) >= 0) {
        Log::Error(fmt::format("Mesh '{}': blend shape name '{}' is empty or taken", name_, name));
        return -1;
    }
    if (deltaPositions.size() != positions_.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != positions_.size())) {
        Log::Error(fmt::format("Mesh '{}': blend shape '{}' has {} deltas for {} vertices", name_,
                               name, deltaPositions.size(), positions_.size()));
        return -1;
    }
    // The name is moved only here, after the error messages that still print it.
    blendShapes_.push_back({std::move(name), std::move(deltaPositions), std::move(deltaNormals)});
    ++revision_;
    // The new shape is last, so its index is the count minus one: the first shape added gets 0.
    // Indices shift if SetPositions later drops an earlier shape.
    return BlendShapeCount() - 1;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    ++revision_;
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Mesh::BlendShapeName(int index) const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string kNone;
    if (index < 0 || index >= BlendShapeCount()) return kNone;
    return blendShapes_[static_cast<size_t>(index)].name;
}

void Mesh::RecalculateBounds() const {
    // Const because the bounds getters call it on first read; the cached corners and this flag are
    // mutable. That makes a first read a write, so concurrent readers need outside
    // synchronisation.
    areBoundsStale_ = false;
    if (positions_.empty()) {
        boundsMin_ = boundsMax_ = Vec3::Zero();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: points with x
    // from 5 to 7 give a minimum of 5, not 0.
    boundsMin_ = boundsMax_ = positions_[0];
    for (auto& p : positions_) {
        boundsMin_ = Vec3::Min(boundsMin_, p);
        boundsMax_ = Vec3::Max(boundsMax_, p);
    }
}

}  // namespace engine
