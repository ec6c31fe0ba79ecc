/*
 * Reads the context's renderer string and searches it, ignoring case, for the names of known CPU
 * rasterizers.
 */
#include "engine/gfx/gl_driver.h"

#include <algorithm>
#include <cctype>

#include "engine/gfx/gl.h"

namespace engine {

GlDriver GlDriver::Current() {
    GlDriver driver;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, for instance with no current context; the name is then empty
    // and matches no rasterizer.
    driver.renderer = name ? name : "";
    driver.isSoftware = IsSoftwareRenderer(driver.renderer);
    return driver;
}

bool GlDriver::IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace engine
