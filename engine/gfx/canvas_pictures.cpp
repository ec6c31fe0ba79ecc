/*
 * Decides for each group of models whether to draw it, draw it into a shared target, or reuse the
 * pixels already there. With an unchanged key and box, Decide answers Draw, then DrawPicture, then
 * Show once BeginPicture and EndPicture have run. Prune closes the cycle by dropping groups that
 * Decide was not asked about.
 */
#include "engine/gfx/canvas_pictures.h"

#include <algorithm>

#include "engine/gfx/gl.h"
#include "engine/log/log.h"

namespace engine {

CanvasPictures::Step CanvasPictures::Decide(const void* id, std::uint64_t key, PictureBox box) {
    if (hasFailed_) return Step::Draw;
    auto [it, isNew] = entries_.try_emplace(id);
    Entry& e = it->second;
    e.isSeen = true;
    // isNew is tested as well, since a fresh entry's zero key and empty box could equal the
    // arguments.
    if (isNew || e.key != key || e.box != box) {
        e.key = key;
        e.box = box;
        e.isReady = false;
        return Step::Draw;
    }
    return e.isReady ? Step::Show : Step::DrawPicture;
}

bool CanvasPictures::BeginPicture(const void* id, int width, int height) {
    auto it = entries_.find(id);
    if (it == entries_.end() || hasFailed_) return false;
    const PictureBox box = it->second.box;
    // The target starts at the framebuffer's corner, so a pixel keeps its coordinates, and
    // reaches only as far as the pictures do (a tray's are along the bottom).
    auto reach = [](int end, int limit) { return std::min((end + 63) / 64 * 64, limit); };
    // Rounding up to 64 lets a box grow a little without a new target: an end of 130 gives 192, or
    // 150 if the framebuffer ends there.
    int w = reach(box.x + box.w, width), h = reach(box.y + box.h, height);
    const bool isSameFramebuffer = width == framebufferWidth_ && height == framebufferHeight_;
    if (!target_ || !isSameFramebuffer || target_->Width() < w || target_->Height() < h) {
        // Never shrinks for the same framebuffer, or a wide group and a tall one would keep
        // replacing each other's target.
        if (target_ && isSameFramebuffer) {
            w = std::max(w, target_->Width());
            h = std::max(h, target_->Height());
        }
        // A new target holds none of the old pixels, so every picture has to be drawn again.
        for (auto& [other, e] : entries_) e.isReady = false;
        framebufferWidth_ = width;
        framebufferHeight_ = height;
        target_ = std::make_unique<RenderTarget>();
        if (!target_->Create(w, h, 0, true)) {
            Log::Error("Canvas pictures: no target; canvas models are drawn every frame");
            target_.reset();
            hasFailed_ = true;
            return false;
        }
        // Copied pixel for pixel onto the same place.
        glBindTexture(GL_TEXTURE_2D, target_->ColorTexture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The clear below wipes the pixels these groups share with this box.
    for (auto& [other, e] : entries_)
        if (other != id && e.box.Overlaps(box)) e.isReady = false;
    target_->Bind();
    glScissor(box.x, box.y, box.w, box.h);
    glClearColor(0, 0, 0, 0);
    // glClear obeys the write masks, so a mask left off by earlier drawing would keep old depth or
    // stencil values.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void CanvasPictures::EndPicture(const void* id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) it->second.isReady = true;
}

void CanvasPictures::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.isSeen) {
            it = entries_.erase(it);
            continue;
        }
        // Decide must set this again before the next Prune, or the entry is erased then.
        it->second.isSeen = false;
        ++it;
    }
    if (entries_.empty()) target_.reset();
}

}  // namespace engine
