#pragma once
// RenderTarget: an offscreen colour + depth framebuffer (optionally multisampled,
// resolved on read) for screenshots, tests and headless frames; and reading pixels
// back from it or from the window's framebuffer.

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom to top, 4 bytes a pixel

    bool IsValid() const { return width > 0 && height > 0; }
    // Out-of-range reads give zeros.
    const std::uint8_t* At(int x, int y) const;
};

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // False (logged) when the framebuffer is incomplete. `samples` 0 or 1 = no MSAA.
    // `isSampled`: the colour is a texture (ColorTexture) that draws can read; only
    // without MSAA.
    bool Create(int width, int height, int samples = 0, bool isSampled = false);
    void Bind() const;
    static void BindWindow();
    int Width() const { return width_; }
    int Height() const { return height_; }
    unsigned Framebuffer() const { return framebuffer_; }
    // The colour as a texture (0 unless created sampled).
    unsigned ColorTexture() const { return colorTexture_; }

    // Copies the colour (resolving MSAA) into the window's framebuffer of the same size
    // and leaves the window bound.
    void BlitToWindow() const;
    // Stretches this (single-sampled) target's colour in `from` (x0, y0, x1, y1) over `to`
    // in another framebuffer, filtered; leaves that framebuffer bound for drawing.
    void StretchTo(unsigned framebuffer, std::array<int, 4> from, std::array<int, 4> to) const;
    // The colour pixels (resolving MSAA first). Leaves this target bound.
    PixelImage Read() const;
    // Pixels of whatever framebuffer is bound for reading now.
    static PixelImage ReadBound(int width, int height);

  private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned colorTexture_ = 0;  // instead of color_ when sampled
    unsigned depth_ = 0;
    unsigned resolveFramebuffer_ = 0;
    unsigned resolveColor_ = 0;
};

}  // namespace engine
