#include "engine/gfx/still_split.h"

#include <cmath>
#include <cstddef>

namespace engine {

namespace {

bool AreApart(const StillCandidate& a, const StillCandidate& b) {
    if (!a.hasFootprint || !b.hasFootprint) return false;
    const float* p = a.footprint;
    const float* q = b.footprint;
    return p[2] < q[0] || q[2] < p[0] || p[3] < q[1] || q[3] < p[1];
}

// Whether `earlier` (drawn before `later` in the true order) may be drawn after it.
bool Commute(const StillCandidate& earlier, const StillCandidate& later) {
    if ((earlier.isPlain && later.isPlain) || AreApart(earlier, later)) return true;
    if (!earlier.isOpaqueWriter || later.usesStencil) return false;
    if (!earlier.hasFootprint || !later.hasFootprint) return false;
    // Wholly in front, with room for the depth buffer's rounding: `later` never shows
    // through it, and drawn over `later` it replaces every pixel `later` gave it.
    const float gap = 1e-3f * std::fabs(later.nearDepth) + 1e-4f;
    return earlier.farDepth + gap < later.nearDepth;
}

}  // namespace

std::vector<bool> SplitStill(const std::vector<StillCandidate>& items) {
    std::vector<bool> isKept(items.size(), false);
    // Indices of the items drawn after the layer so far: a kept item is moved before
    // every one of them, so it has to commute with each.
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool fits = items[i].isSettled;
        for (std::size_t k = 0; fits && k < later.size(); ++k)
            fits = Commute(items[later[k]], items[i]);
        if (fits)
            isKept[i] = true;
        else
            later.push_back(i);
    }
    return isKept;
}

}  // namespace engine
