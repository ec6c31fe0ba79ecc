#pragma once
// Mesh: triangle geometry on the CPU (positions, normals, UVs, vertex colours, indices) with named
// blend shapes (per-vertex deltas). A revision counter lets the GPU side upload only
// when the data changed. Blending by weights is done by SkinnedMeshRenderer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaPositions;  // one per vertex, added at weight 100
    std::vector<Vec3> deltaNormals;    // empty, or one per vertex
};

class Mesh {
  public:
    static constexpr const char* kAssetKind = "Mesh";

    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- geometry ------------------------------------------------------------
    // Setting positions resets normals and UVs that no longer match the count.
    void SetPositions(std::vector<Vec3> positions);
    // False (logged, nothing changed) when the count differs from the positions.
    bool SetNormals(std::vector<Vec3> normals);
    bool SetUVs(std::vector<Vec2> uvs);
    // Multiplied into the material's colour; empty means white.
    bool SetColors(std::vector<Color> colors);
    // Triangle list. False (logged, nothing changed) when the count is not a multiple
    // of 3 or an index is out of range.
    bool SetIndices(std::vector<std::uint32_t> indices);
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();

    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& UVs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    size_t VertexCount() const { return positions_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }

    // Local-space axis-aligned bounds of the positions (zero when empty), worked out when
    // first asked for after the positions change: a blended mesh moves every frame that a
    // face blinks, and only drawing reads its bounds.
    Vec3 BoundsMin() const {
        if (areBoundsStale_) RecalculateBounds();
        return boundsMin_;
    }
    Vec3 BoundsMax() const {
        if (areBoundsStale_) RecalculateBounds();
        return boundsMax_;
    }

    // --- blend shapes --------------------------------------------------------
    // Index of the new shape, or -1 (logged) when the deltas do not match the
    // vertex count or the name is taken.
    int AddBlendShape(std::string name, std::vector<Vec3> deltaPositions,
                      std::vector<Vec3> deltaNormals = {});
    void ClearBlendShapes();
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // -1 when no shape has that name.
    int BlendShapeIndex(std::string_view name) const;
    // Empty for an index out of range.
    const std::string& BlendShapeName(int index) const;
    const std::vector<BlendShape>& BlendShapes() const { return blendShapes_; }

    // --- change tracking -----------------------------------------------------
    std::uint64_t Revision() const { return revision_; }
    // For code that edits several arrays and wants one upload.
    void MarkChanged() { ++revision_; }

  private:
    friend class SkinnedMeshRenderer;  // writes blended positions without a copy
    void MarkBoundsStale() { areBoundsStale_ = true; }
    void RecalculateBounds() const;

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<BlendShape> blendShapes_;
    mutable Vec3 boundsMin_{};
    mutable Vec3 boundsMax_{};
    mutable bool areBoundsStale_ = false;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
