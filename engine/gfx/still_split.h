#pragma once
// Which of a camera's items, in draw order, may be drawn from the kept still layer: the
// layer holds some of them drawn first, in their order, and the rest are drawn after it
// in theirs. That gives the same picture as drawing all in order when every item moved
// behind a kept one commutes with it: two opaque items that test and write depth (no
// blending, no stencil) leave the nearer surface whichever comes first; an opaque item
// that writes depth and lies wholly in front of a later one that leaves the stencil alone
// hides it either way; and items whose pixels cannot meet commute whatever they do.
// Otherwise a blended, depth-less or outlined item stays out of the layer.

#include <vector>

namespace engine {

struct StillCandidate {
    bool isSettled = false;       // its draw inputs have not changed for a while
    bool isPlain = false;         // opaque: depth tested and written, no blend, no stencil
    bool isOpaqueWriter = false;  // unblended and every fragment writes depth (may use stencil)
    bool usesStencil = false;     // an outlined item's marks
    bool hasFootprint = false;    // `footprint` and the depths bound everything it draws
    float footprint[4] = {0, 0, 0, 0};        // x0, y0, x1, y1 in the viewport's pixels
    float nearDepth = 0.0f, farDepth = 0.0f;  // along the camera's forward
};

// For each candidate, whether it goes in the layer.
std::vector<bool> SplitStill(const std::vector<StillCandidate>& items);

}  // namespace engine
