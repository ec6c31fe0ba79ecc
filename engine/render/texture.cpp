/*
 * Stores RGBA8 pixels and raises the revision on each successful write, which tells the GPU side
 * to upload again. Float colours are converted to bytes on writing and back on reading, so a value
 * read may differ slightly from the one written.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {

// Clamps first, so 1.7 gives 255, and rounds to nearest: 0.5 * 255 = 127.5 gives 128.
std::uint8_t ToByte(float channel) {
    float c = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

}  // namespace

Texture::Texture(std::string name, int width, int height) : name_(std::move(name)) {
    // A size that is not positive leaves a 0x0 texture without pixels, for which IsValid() is
    // false.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    }
}

std::shared_ptr<Texture> Texture::Solid(std::string name, Color color, int width, int height) {
    auto t = std::make_shared<Texture>(std::move(name), std::max(width, 1), std::max(height, 1));
    for (int y = 0; y < t->height_; ++y)
        for (int x = 0; x < t->width_; ++x) t->SetPixel(x, y, color);
    // Each SetPixel() call raised the revision; a fresh texture starts at 1 again.
    t->revision_ = 1;
    return t;
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error(fmt::format("Texture '{}': {} bytes of pixels do not fit {}x{} RGBA", name_,
                               rgba.size(), width, height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // In a texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++revision_;
}

}  // namespace engine
