#pragma once
// StillLayer: the part of a camera's offscreen picture that did not change, kept between
// frames. It remembers how long each drawn item has kept the same key, holds a copy of
// the target's colour, depth and stencil after the clear and the still items were drawn,
// and puts that copy back when the next frame's still part has the same key, so only the
// items that changed are drawn again. Which items may go into it (the draw order rules)
// is still_split.h's job.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/render_target.h"

namespace engine {

class StillLayer {
  public:
    // Frames an item must keep its key before it counts as still: a tweening object
    // changes every frame, and one that pauses for a frame should not rebuild the copy.
    static constexpr int kSettleFrames = 3;

    // Starts a frame's bookkeeping: items not seen since the last call are forgotten.
    void BeginFrame();
    // Records this frame's key of the item `id` (an identity only, never followed) and
    // says whether it has been unchanged for kSettleFrames frames.
    bool IsSettled(std::uintptr_t id, std::uint64_t key);

    // Whether the kept copy is the picture of `key` at this size.
    bool Holds(std::uint64_t key, int width, int height) const;
    // Copies the bound-for-drawing `framebuffer`'s pixels in `box` (x, y, w, h) of a
    // target `width` x `height` into the kept copy, for `key`. False (and nothing kept)
    // when the copy's target cannot be made.
    bool Keep(unsigned framebuffer, const int box[4], int width, int height, std::uint64_t key,
              int nextStencilMark);
    // Puts the kept copy back into `framebuffer` (left bound); the scissor test is off
    // afterwards.
    void Restore(unsigned framebuffer) const;
    // The stencil value the next outlined item takes after the kept ones.
    int NextStencilMark() const { return nextStencilMark_; }
    void Forget() { hasCopy_ = false; }

  private:
    struct History {
        std::uint64_t key = 0;
        int settledFrames = 0;
        std::uint64_t seenFrame = 0;
    };
    std::unordered_map<std::uintptr_t, History> history_;
    std::uint64_t frame_ = 0;
    std::unique_ptr<RenderTarget> copy_;
    bool hasCopy_ = false;
    bool isBroken_ = false;  // the copy's target could not be made: not tried again
    std::uint64_t key_ = 0;
    int box_[4] = {0, 0, 0, 0};
    int nextStencilMark_ = 1;
};

}  // namespace engine
