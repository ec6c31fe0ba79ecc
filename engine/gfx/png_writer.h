#pragma once
// Writes read-back frames as PNG files (screenshots). Leaves reading pixels to
// RenderTarget.

#include <filesystem>

#include "engine/gfx/render_target.h"

namespace engine {

// False (logged with the path) when the image is empty or the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image);

}  // namespace engine
