#pragma once
// FrameLoop: the body of every port's frame loop, written once. A port polls its
// events, works out the frame's length and calls RunFrame; everything a frame does on
// the game's side happens here, in the same order on every port. A port that draws asks
// it, from the scene's render hook, whether the frame has anything new to show.

#include <cstdint>

#include "engine/platform/platform.h"

namespace engine {

class FrameLoop {
  public:
    explicit FrameLoop(FrameCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

    // One frame of `seconds`: the game takes the port's input, runs its frame, then its
    // after-frame work. False once the game says the run is done.
    bool RunFrame(const FrameInput& input, float seconds);
    // Whether the game is done before any frame runs (a run asked for no levels).
    bool IsDone() const { return callbacks_.done && callbacks_.done(); }
    long long FramesRun() const { return framesRun_; }

    // Whether this frame of `scene` must be drawn at this framebuffer size: only when
    // its picture differs from the last one drawn, or `isForced` (a screenshot is due).
    // A frame that is not drawn leaves the screen showing the last one; the port must
    // then not touch the screen at all. Counted either way.
    bool ShouldDraw(Scene& scene, int framebufferWidth, int framebufferHeight,
                    bool isForced = false);
    // The picture on screen is gone (a window uncovered, a new GL context): the next
    // frame is drawn whatever it shows.
    void ForgetPicture() { hasPicture_ = false; }
    long long FramesDrawn() const { return framesDrawn_; }
    long long FramesSkipped() const { return framesSkipped_; }

  private:
    FrameCallbacks callbacks_;
    long long framesRun_ = 0;
    long long framesDrawn_ = 0;
    long long framesSkipped_ = 0;
    std::uint64_t drawnFingerprint_ = 0;
    bool hasPicture_ = false;
};

}  // namespace engine
