#pragma once
// Texture: CPU pixel data (RGBA8) with a revision counter. The GPU side keeps its own
// copy and uploads again only when the revision changes; decoding files is the
// resource loader's job.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Texture {
  public:
    static constexpr const char* kAssetKind = "Texture";

    Texture() = default;
    // Pixels start transparent black.
    Texture(std::string name, int width, int height);

    // A width x height texture filled with one colour (placeholders, tests).
    static std::shared_ptr<Texture> Solid(std::string name, Color color, int width = 1,
                                          int height = 1);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsValid() const { return width_ > 0 && height_ > 0; }

    // Rows run bottom to top (GL order), 4 bytes a pixel.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // False (and a logged error, nothing changed) when the data size is not w*h*4.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    std::uint64_t Revision() const { return revision_; }

  private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
