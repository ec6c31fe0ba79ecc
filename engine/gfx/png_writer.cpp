/*
 * Turns bottom-up RGBA pixels into PNG through stb_image_write, either straight to a path or into
 * a byte vector. Both routes refuse an image without positive sides, and both switch the library's
 * global row flip on for one call and then off.
 */
#include "engine/gfx/png_writer.h"

#include <fmt/format.h>

#include "engine/log/log.h"

// Static so another module's copy of the implementation cannot clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::filesystem::path& file, const PixelImage& image) {
    if (!image.IsValid()) {
        Log::Error(fmt::format("Screenshot {}: no pixels to write", file.string()));
        return false;
    }
    // GL rows run bottom to top; PNG rows top to bottom.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                            image.width * 4);
    // The flip is a setting that outlives the call; left on, it would turn over later writes whose
    // rows already run top to bottom.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error(fmt::format("Screenshot {}: could not write the file", file.string()));
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncodePng(const PixelImage& image) {
    std::vector<std::uint8_t> bytes;
    if (!image.IsValid()) return bytes;
    // Captures nothing, so it converts to the plain function pointer stb takes; the vector arrives
    // through `context` instead.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size);
    };
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                    image.width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace engine
