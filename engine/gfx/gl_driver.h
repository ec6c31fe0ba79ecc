#pragma once
// GlDriver: what the current GL context runs on, so the platform can pick settings a
// software rasterizer can afford. Needs a current context; choosing is left to callers.

#include <string>
#include <string_view>

namespace engine {

struct GlDriver {
    std::string renderer;     // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    bool isSoftware = false;  // drawn by the CPU: every pixel and sample costs

    static GlDriver Current();
    static bool IsSoftwareRenderer(std::string_view renderer);
};

}  // namespace engine
