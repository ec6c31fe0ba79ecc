#pragma once
// MipChain: the smaller levels of an RGBA8 image, each half the size of the one
// above (2x2 box filter), built on the CPU. Uploading them is TextureCache's job.

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, same row order as the source
};

class MipChain {
  public:
    // Levels 1..n below a width x height image, down to 1 x 1. Empty when the size
    // is not positive or the data is not width * height * 4 bytes.
    static std::vector<MipLevel> Below(int width, int height,
                                       const std::vector<std::uint8_t>& rgba);

  private:
    static MipLevel Half(int width, int height, const std::uint8_t* rgba);
};

}  // namespace engine
