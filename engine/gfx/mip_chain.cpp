/*
 * Builds each level from the one above it until both sides are 1, so a 5 x 3 image gives 2 x 1 and
 * then 1 x 1.
 */
#include "engine/gfx/mip_chain.h"

#include <algorithm>

namespace engine {

std::vector<MipLevel> MipChain::Below(int width, int height,
                                      const std::vector<std::uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return levels;
    const std::uint8_t* above = rgba.data();
    int w = width, h = height;
    while (w > 1 || h > 1) {
        levels.push_back(Half(w, h, above));
        w = levels.back().width;
        h = levels.back().height;
        // Points at the level's own heap buffer, which stays put when `levels` grows and moves its
        // elements.
        above = levels.back().rgba.data();
    }
    return levels;
}

MipLevel MipChain::Half(int width, int height, const std::uint8_t* rgba) {
    MipLevel level;
    // An odd side above 1 rounds down and its last row or column goes unread: width 5 gives 2,
    // from columns 0 to 3.
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<size_t>(level.width) * level.height * 4);
    auto at = [&](int x, int y) { return rgba + (static_cast<size_t>(y) * width + x) * 4; };
    for (int y = 0; y < level.height; ++y) {
        // A side of 1 has nothing to pair with: the same texel is read twice.
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < level.width; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            std::uint8_t* out = &level.rgba[(static_cast<size_t>(y) * level.width + x) * 4];
            // Adding 2 rounds to nearest: 1, 2, 3 and 4 sum to 10 and give 3, not 2.
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return level;
}

}  // namespace engine
