#pragma once
// ReadImage: decodes a PNG (or JPEG) held in memory to RGBA8 with rows bottom to top,
// the order textures keep. Uploading is the renderer's job.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
};

// nullopt with `error` set when the data cannot be decoded.
std::optional<DecodedImage> ReadImage(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
