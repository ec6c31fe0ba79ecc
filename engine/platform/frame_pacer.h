#pragma once
// FramePacer: spaces a window's frames at the display's rate when nothing else does
// (no vsync, or a frame that was not drawn and so not swapped). Pure arithmetic on the
// times it is given; sleeping is the loop's job. A late frame moves the beat instead of
// being made up by a burst of quick frames.

namespace engine {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond = 60.0);

    // Called as a frame ends, at `now` (seconds, any steady clock): how long to wait
    // before the next frame starts.
    double WaitAfterFrame(double now);
    double Period() const { return period_; }

  private:
    double period_;
    double nextStart_ = -1.0;  // < 0: no frame seen yet
};

}  // namespace engine
