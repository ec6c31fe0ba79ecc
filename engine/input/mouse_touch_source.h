#pragma once
// MouseTouchSource: turns mouse button and cursor events into finger 0. The desktop
// platform feeds it positions already in framebuffer pixels with the origin at the
// bottom-left; each frame gives Began, Moved/Stationary, Ended. A press and release
// between two frames still gives Began on one frame and Ended on the next.

#include <deque>
#include <vector>

#include "engine/input/touch_source.h"

namespace engine {

class MouseTouchSource final : public TouchSource {
  public:
    void OnButton(bool isDown, Vec2 position);
    void OnMove(Vec2 position);
    // Focus lost mid-press: the finger is cancelled on the next frame.
    void OnCancel();

    void NextFrame(TouchInput& input) override;
    bool IsPressed() const { return isTracking_; }

  private:
    enum class EventKind { Down, Up, Move, Cancel };
    struct Event {
        EventKind kind;
        Vec2 position;
    };
    void Emit(TouchInput& input, Vec2 at, TouchPhase phase);

    std::deque<Event> events_;
    bool isTracking_ = false;  // a touch began and has not ended yet
    Vec2 lastPosition_;        // of the last emitted touch
    Vec2 cursor_;
    std::vector<Touch> frame_;
};

}  // namespace engine
