#include "engine/gfx/mip_chain.h"

#include <algorithm>
#include <memory>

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
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    const size_t above = static_cast<size_t>(width) * 4;
    const size_t below = static_cast<size_t>(level.width) * 4;
    // A side of 1 has nothing to pair with: the same texel is read twice.
    const size_t right = width > 1 ? 4 : 0;
    const size_t down = height > 1 ? above : 0;
    // Each row is made in a plain buffer and appended: sizing the level first would
    // write every byte twice, and a small-code build fills a vector a byte at a time.
    std::unique_ptr<std::uint8_t[]> row(new std::uint8_t[below]);
    level.rgba.reserve(below * static_cast<size_t>(level.height));
    for (int y = 0; y < level.height; ++y) {
        const std::uint8_t* a = rgba + static_cast<size_t>(2 * y) * down;
        const std::uint8_t* c = a + down;
        std::uint8_t* out = row.get();
        std::uint8_t* const end = out + below;
        for (; out < end; out += 4, a += 2 * right, c += 2 * right)
            for (size_t k = 0; k < 4; ++k)
                out[k] =
                    static_cast<std::uint8_t>((a[k] + a[right + k] + c[k] + c[right + k] + 2) >> 2);
        level.rgba.insert(level.rgba.end(), row.get(), end);
    }
    return level;
}

}  // namespace engine
