#pragma once
// WebTouchSource: turns the browser's pointer events (touch points with the browser's
// identifiers, and the mouse) into the engine's per-frame touches. Each finger gets
// the lowest free small id while it is down (the first finger is 0), gives Began on
// one frame, Moved/Stationary after, and Ended/Cancelled on a later frame, even when
// the browser sent press and release between two frames. Positions arrive already in
// framebuffer pixels with the origin at the bottom-left; converting from CSS pixels
// is the web app's job. No browser API is used here, so it runs in tests.

#include <vector>

#include "engine/input/touch_source.h"

namespace engine {

class WebTouchSource final : public TouchSource {
  public:
    static constexpr int kMouseKey = -1;  // the mouse's key among browser touch ids
    static constexpr int kMaxFingers = 10;

    // `key` is the browser's touch identifier (or kMouseKey).
    void OnPress(int key, Vec2 position);
    void OnMove(int key, Vec2 position);
    void OnRelease(int key, Vec2 position);
    void OnCancel(int key);
    // Every finger down is cancelled (the page lost focus or the context went away).
    void CancelAll();

    void NextFrame(TouchInput& input) override;
    int FingersDown() const;

  private:
    struct Finger {
        int key = 0;
        int fingerId = 0;
        Vec2 beganAt;
        Vec2 position;
        Vec2 lastEmitted;
        bool hasBegun = false;  // Began has been emitted
        bool isReleased = false;
        bool isCancelled = false;
        bool isOver = false;  // Ended/Cancelled has been emitted
    };
    Finger* Live(int key);
    int FreeFingerId() const;

    std::vector<Finger> fingers_;
    std::vector<Touch> frame_;
};

}  // namespace engine
