#include "engine/io/image_reader.h"

#include "engine/io/file/file_limits.h"

#include <climits>

// Private copy of the decoder: static, so it never clashes with another module's.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<DecodedImage> ReadImage(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The header's size first: a small file may claim a picture of gigabytes.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = std::string("cannot decode the image (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w < 1 || h < 1 || w > file_limits::kMaxImageSide || h > file_limits::kMaxImageSide ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) >
            file_limits::kMaxImagePixels) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than the limit of " + std::to_string(file_limits::kMaxImageSide) +
                " on a side and " + std::to_string(file_limits::kMaxImagePixels) + " in all";
        return std::nullopt;
    }
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot decode the image (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    DecodedImage image;
    image.width = w;
    image.height = h;
    // Appended row by row, bottom first: sizing the vector first would write every byte
    // twice, and a small-code build fills it a byte at a time.
    const size_t row = static_cast<size_t>(w) * 4;
    image.rgba.reserve(row * static_cast<size_t>(h));
    for (int y = h - 1; y >= 0; --y) {
        const stbi_uc* from = pixels + static_cast<size_t>(y) * row;
        image.rgba.insert(image.rgba.end(), from, from + row);
    }
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
