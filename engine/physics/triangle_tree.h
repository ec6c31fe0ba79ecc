#pragma once
// TriangleTree: a tree of boxes over a mesh's triangles, in the mesh's own space, that
// lists the triangles a line may touch. It only narrows the search; the exact hit test
// and the choice of the nearest hit stay with the caller.

#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"

namespace engine {

class TriangleTree {
  public:
    // Each triangle's box is widened by `slack` times its largest side, so a hit the
    // caller accepts just beyond an edge still lies inside it.
    void Build(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
               float slack);
    bool IsEmpty() const { return nodes_.empty(); }
    // The bounds of every widened box (zero when empty).
    Vec3 BoundsMin() const { return nodes_.empty() ? Vec3{} : nodes_[0].lo; }
    Vec3 BoundsMax() const { return nodes_.empty() ? Vec3{} : nodes_[0].hi; }

    // Replaces `out` with the triangles (index into the triangle list, ascending) whose
    // box, widened by `margin` more, the whole line origin + t * direction passes through.
    // Triangles with a corner that is not finite have no box and are always listed.
    void FindNearLine(Vec3 origin, Vec3 direction, float margin,
                      std::vector<std::uint32_t>& out) const;

  private:
    struct Node {
        Vec3 lo, hi;
        std::uint32_t first = 0;  // leaf: first of leaves_; inner: the second child
        std::uint32_t count = 0;  // leaf: how many triangles; inner: 0 (first child follows)
    };
    struct Item {
        Vec3 lo, hi;
        std::uint32_t triangle;
    };
    std::uint32_t BuildNode(std::vector<Item>& items, std::uint32_t begin, std::uint32_t end);

    std::vector<Node> nodes_;               // depth first, the root at 0
    std::vector<Item> leaves_;              // the leaves' triangles with their boxes, leaf by leaf
    std::vector<std::uint32_t> unbounded_;  // with a non-finite corner: always listed
};

}  // namespace engine
