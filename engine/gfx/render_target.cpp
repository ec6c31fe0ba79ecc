/*
 * Owns the GL objects of an offscreen framebuffer and moves its colour out, by blit to another
 * framebuffer or by reading pixels into memory. Create builds the attachments, adding a second,
 * single-sampled framebuffer when multisampling is on; copies to the window and reads pass through
 * it. A zero `framebuffer_` means there is no target, and the copying and reading methods then do
 * nothing or return an empty image. Most calls change GL's framebuffer binding, so what is bound
 * afterwards is part of their contract.
 */
#include "engine/gfx/render_target.h"

#include <fmt/format.h>

#include "engine/gfx/gl.h"
#include "engine/log/log.h"

namespace engine {

const std::uint8_t* PixelImage::At(int x, int y) const {
    // Static, because the caller gets a pointer that must outlive this call.
    static const std::uint8_t kZero[4] = {0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width || y >= height) return kZero;
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The pointer goes into
    // `rgba`, so resizing that vector invalidates it.
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
}

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    // Zeroed so that a second Release, from Create or the destructor, deletes nothing twice.
    framebuffer_ = resolveFramebuffer_ = color_ = colorTexture_ = depth_ = resolveColor_ = 0;
}

bool RenderTarget::Create(int width, int height, int samples, bool isSampled) {
    Release();
    if (width <= 0 || height <= 0) {
        Log::Error(fmt::format("Render target: bad size {}x{}", width, height));
        return false;
    }
    width_ = width;
    height_ = height;
    // Stored as 0 or at least 2, so `samples_` doubles as the flag for needing a resolve.
    samples_ = samples > 1 ? samples : 0;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (isSampled && !samples_) {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        // With `samples_` 0 this allocates ordinary single-sampled storage, so one call serves
        // both cases.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth needs the same sample count and size as the colour; mixed sample counts make the
    // framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples_) {
        // Colour only, since nothing but colour is ever resolved.
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColor_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!ok) {
        Log::Error(
            fmt::format("Render target {}x{} ({} samples) is incomplete", width, height, samples_));
        Release();
        return false;
    }
    // With multisampling the resolve framebuffer was bound last, so drawing has to be pointed back
    // at the main one.
    Bind();
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::BindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitToWindow() const {
    if (!framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    if (samples_) {
        // Resolved here first: a multisampled source may only be blitted to a
        // destination of the same format, which the window's need not be.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // The blits left the read binding on an offscreen framebuffer; this puts both reading and
    // drawing on the window.
    BindWindow();
}

void RenderTarget::StretchTo(unsigned framebuffer, std::array<int, 4> from,
                             std::array<int, 4> to) const {
    if (!framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Reads `framebuffer_` directly with no resolve step, and GL rejects a scaling blit from a
    // multisampled source. Boxes are opposite corners, not sizes: {0, 0, 640, 360} to {0, 0, 1280,
    // 720} doubles each side.
    glBlitFramebuffer(from[0], from[1], from[2], from[3], to[0], to[1], to[2], to[3],
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

PixelImage RenderTarget::Read() const {
    if (!framebuffer_) return {};
    if (samples_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // glReadPixels cannot read a multisampled framebuffer, so ReadBound gets the resolved
        // copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    }
    PixelImage image = ReadBound(width_, height_);
    Bind();
    return image;
}

PixelImage RenderTarget::ReadBound(int width, int height) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, as the buffer is sized: under an alignment of 8, a 3-pixel
    // row of 12 bytes would take 16 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace engine
