#pragma once
// Writes read-back frames as PNG files (screenshots) or PNG bytes (pictures the player
// keeps, written or handed on elsewhere). Leaves reading pixels to RenderTarget.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/gfx/render_target.h"

namespace engine {

// False (logged with the path) when the image is empty or the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image);
// The image as a PNG file's bytes, rows top to bottom; empty when the image is.
std::vector<std::uint8_t> EncodePng(const PixelImage& image);

}  // namespace engine
