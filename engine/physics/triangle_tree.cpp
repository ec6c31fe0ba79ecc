/*
 * Sorts a mesh's triangles into a tree of boxes by repeated median splits, then walks that tree
 * with a line to collect the triangles it may touch. Build discards the earlier tree and fills the
 * node, leaf and unbounded lists, which FindNearLine only reads. Slack is baked into the boxes at
 * build time, while the margin is added afresh for each search. Searching an empty tree still
 * lists the unbounded triangles.
 */
#include "engine/physics/triangle_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::uint32_t kLeafSize = 4;
// A median split halves every level, so 64 levels outnumber any index range.
constexpr int kMaxDepth = 64;

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether the line origin + t * direction, for any t, meets the box lo..hi.
bool LineMeetsBox(Vec3 origin, Vec3 direction, Vec3 inverse, Vec3 lo, Vec3 hi) {
    // The interval starts unbounded at both ends because the line runs both ways: a box behind the
    // origin counts as met too.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A line parallel to this slab has an infinite inverse, and zero times infinity would give
        // NaN for an origin exactly on a face, so containment is tested instead.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) * inverse[axis];
        float t2 = (hi[axis] - origin[axis]) * inverse[axis];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    return true;
}

}  // namespace

void TriangleTree::Build(const std::vector<Vec3>& positions,
                         const std::vector<std::uint32_t>& indices, float slack) {
    nodes_.clear();
    leaves_.clear();
    unbounded_.clear();
    std::vector<Item> items;
    items.reserve(indices.size() / 3);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
                   c = positions[indices[i + 2]];
        const auto triangle = static_cast<std::uint32_t>(i / 3);
        // NaN or infinity here would spoil the bounds of every enclosing node and the ordering
        // that the median split relies on.
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) {
            unbounded_.push_back(triangle);
            continue;
        }
        Vec3 lo = Vec3::Min(Vec3::Min(a, b), c), hi = Vec3::Max(Vec3::Max(a, b), c);
        const Vec3 size = hi - lo;
        // The pad comes from the largest side and goes on all three axes, so a flat triangle's box
        // gains thickness: sides 10, 2, 0 with slack 0.00004 give 0.0004 each way.
        const float pad = slack * std::max({size.x, size.y, size.z});
        lo -= Vec3{pad, pad, pad};
        hi += Vec3{pad, pad, pad};
        items.push_back({lo, hi, triangle});
    }
    if (!items.empty()) BuildNode(items, 0, static_cast<std::uint32_t>(items.size()));
}

std::uint32_t TriangleTree::BuildNode(std::vector<Item>& items, std::uint32_t begin,
                                      std::uint32_t end) {
    // Kept as an index, not a reference, because the recursive calls grow the vector and may move
    // its elements.
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Vec3 lo = items[begin].lo, hi = items[begin].hi;
    auto centre = [](const Item& item) { return (item.lo + item.hi) * 0.5f; };
    Vec3 centreLo = centre(items[begin]), centreHi = centreLo;
    for (std::uint32_t i = begin + 1; i < end; ++i) {
        lo = Vec3::Min(lo, items[i].lo);
        hi = Vec3::Max(hi, items[i].hi);
        centreLo = Vec3::Min(centreLo, centre(items[i]));
        centreHi = Vec3::Max(centreHi, centre(items[i]));
    }
    if (end - begin <= kLeafSize) {
        nodes_[index] = {lo, hi, static_cast<std::uint32_t>(leaves_.size()), end - begin};
        leaves_.insert(leaves_.end(), items.begin() + begin, items.begin() + end);
        return index;
    }
    // Halve along the widest spread of the centres.
    const Vec3 spread = centreHi - centreLo;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Splitting by count, not position, shrinks both halves even when all centres coincide: 9
    // items give 4, a leaf, and 5, which splits again into 2 and 3.
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(items.begin() + begin, items.begin() + middle, items.begin() + end,
                     [axis](const Item& a, const Item& b) {
                         // The sum is twice the centre, which orders the items just the same.
                         return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
                     });
    // The first half must be built first: its root then lands at index + 1, where the search
    // expects it, and only the second child's place needs storing.
    BuildNode(items, begin, middle);
    const std::uint32_t second = BuildNode(items, middle, end);
    nodes_[index] = {lo, hi, second, 0};
    return index;
}

void TriangleTree::FindNearLine(Vec3 origin, Vec3 direction, float margin,
                                std::vector<std::uint32_t>& out) const {
    out.assign(unbounded_.begin(), unbounded_.end());
    if (nodes_.empty()) return;
    const Vec3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    const Vec3 widen{margin, margin, margin};
    // An inner node is popped before its two children are pushed, so each level adds at most one
    // entry.
    std::uint32_t stack[kMaxDepth + 1];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::uint32_t at = stack[--top];
        const Node& node = nodes_[at];
        if (!LineMeetsBox(origin, direction, inverse, node.lo - widen, node.hi + widen)) continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Item& item = leaves_[i];
                if (LineMeetsBox(origin, direction, inverse, item.lo - widen, item.hi + widen))
                    out.push_back(item.triangle);
            }
            continue;
        }
        stack[top++] = node.first;
        stack[top++] = at + 1;
    }
    // The walk yields leaf order; ascending order lets a caller that keeps the first of equally
    // near hits settle on the lowest triangle index.
    std::sort(out.begin(), out.end());
}

}  // namespace engine
