/*
 * Turns an encoded picture in memory into a DecodedImage in three steps: the header alone gives
 * the size, the size is held against file_limits, and only then are the pixels decoded. A refusal
 * at any step fills `error` and returns nullopt; on success `error` is left as it was. The decoder
 * hands out rows top first, so they are copied in reverse order.
 */
#include "engine/io/image_reader.h"

#include "engine/io/file/file_limits.h"

#include <climits>
#include <cstring>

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
    // The decoder takes the length as an int, so a larger size would be mangled by the casts
    // below.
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
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (w < 1 || h < 1 || w > file_limits::kMaxImageSide || h > file_limits::kMaxImageSide ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) >
            file_limits::kMaxImagePixels) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than the limit of " + std::to_string(file_limits::kMaxImageSide) +
                " on a side and " + std::to_string(file_limits::kMaxImagePixels) + " in all";
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, so `channels` tells only the file's own
    // count and a row is w * 4 bytes.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot decode the image (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(h - 1 - y) * row, pixels + y * row,
                    row);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
