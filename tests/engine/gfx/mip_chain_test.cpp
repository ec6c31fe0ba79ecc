// Mip levels built on the CPU: sizes down to 1 x 1 (odd and lopsided sides), averaged
// texels, and refused input. Needs no GL context.

#include <gtest/gtest.h>

#include "engine/gfx/mip_chain.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Filled(int w, int h, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, value);
}

TEST(MipChain, HalvesEachSideDownToOnePixel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    for (const Case& c : {Case{4, 4, {{2, 2}, {1, 1}}}, Case{5, 3, {{2, 1}, {1, 1}}},
                          Case{8, 1, {{4, 1}, {2, 1}, {1, 1}}}, Case{1, 1, {}}}) {
        std::vector<MipLevel> levels = MipChain::Below(c.w, c.h, Filled(c.w, c.h, 9));
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba, Filled(c.sizes[i].first, c.sizes[i].second, 9));
        }
    }
}

TEST(MipChain, EachTexelAveragesTheFourBelow) {
    // 2 x 2: black, white, red, transparent.
    std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 0};
    std::vector<MipLevel> levels = MipChain::Below(2, 2, rgba);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].rgba, (std::vector<std::uint8_t>{128, 64, 64, 191}));
}

TEST(MipChain, BadSizeOrDataGivesNoLevels) {
    EXPECT_TRUE(MipChain::Below(0, 4, {}).empty());
    EXPECT_TRUE(MipChain::Below(4, 4, Filled(4, 3, 1)).empty());
}

}  // namespace
}  // namespace engine
