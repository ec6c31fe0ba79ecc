#include "engine/gfx/still_layer.h"

#include <algorithm>

#include "engine/gfx/gl.h"

namespace engine {

namespace {

// One format on both sides, so the driver copies memory instead of running a shader;
// GL and WebGL2 also only blit depth and stencil between identical formats.
void CopyBox(unsigned from, unsigned to, const int box[4]) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const int x0 = box[0], y0 = box[1], x1 = box[0] + box[2], y1 = box[1] + box[3];
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                      GL_NEAREST);
}

}  // namespace

void StillLayer::BeginFrame() {
    ++frame_;
    // Pruned now and then: a dropped renderer's address may come back as another one,
    // which only costs that item a few frames of settling.
    if (frame_ % 64 != 0) return;
    for (auto it = history_.begin(); it != history_.end();) {
        if (it->second.seenFrame + 1 < frame_)
            it = history_.erase(it);
        else
            ++it;
    }
}

bool StillLayer::IsSettled(std::uintptr_t id, std::uint64_t key) {
    History& h = history_[id];
    // Unseen last frame: its history says nothing about the frame in between.
    bool isSame = h.seenFrame + 1 == frame_ && h.key == key;
    h.settledFrames = isSame ? std::min(h.settledFrames + 1, kSettleFrames) : 0;
    h.key = key;
    h.seenFrame = frame_;
    return h.settledFrames >= kSettleFrames;
}

bool StillLayer::Holds(std::uint64_t key, int width, int height) const {
    return hasCopy_ && key_ == key && copy_ && copy_->Width() == width && copy_->Height() == height;
}

bool StillLayer::Keep(unsigned framebuffer, const int box[4], int width, int height,
                      std::uint64_t key, int nextStencilMark) {
    hasCopy_ = false;
    if (isBroken_) return false;
    if (!copy_ || copy_->Width() != width || copy_->Height() != height) {
        copy_ = std::make_unique<RenderTarget>();
        if (!copy_->Create(width, height, 0, true)) {
            copy_.reset();
            isBroken_ = true;  // logged by Create
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            return false;
        }
    }
    CopyBox(framebuffer, copy_->Framebuffer(), box);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::copy(box, box + 4, box_);
    key_ = key;
    nextStencilMark_ = nextStencilMark;
    hasCopy_ = true;
    return true;
}

void StillLayer::Restore(unsigned framebuffer) const {
    if (!hasCopy_ || !copy_) return;
    CopyBox(copy_->Framebuffer(), framebuffer, box_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine
