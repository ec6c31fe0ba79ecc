#pragma once
// FrameLoop: the body of every port's frame loop, written once. A port polls its
// events, works out the frame's length and calls RunFrame; everything a frame does on
// the game's side happens here, in the same order on every port.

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

  private:
    FrameCallbacks callbacks_;
    long long framesRun_ = 0;
};

}  // namespace engine
