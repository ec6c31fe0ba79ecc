// Telling a CPU rasterizer from a GPU by its renderer string. Needs no GL context.

#include <gtest/gtest.h>

#include "engine/gfx/gl_driver.h"

namespace engine {
namespace {

TEST(GlDriver, KnowsSoftwareRenderersByName) {
    struct Case {
        const char* renderer;
        bool isSoftware;
    };
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                   Case{"Google SwiftShader", true}, Case{"Mesa X11 Software Rasterizer", true},
                   Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                   Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"", false}})
        EXPECT_EQ(GlDriver::IsSoftwareRenderer(c.renderer), c.isSoftware) << c.renderer;
}

}  // namespace
}  // namespace engine
