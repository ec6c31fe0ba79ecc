#include "engine/input/mouse_touch_source.h"

namespace engine {

void MouseTouchSource::OnButton(bool isDown, Vec2 position) {
    events_.push_back({isDown ? EventKind::Down : EventKind::Up, position});
}

void MouseTouchSource::OnMove(Vec2 position) {
    events_.push_back({EventKind::Move, position});
}

void MouseTouchSource::OnCancel() {
    events_.push_back({EventKind::Cancel, cursor_});
}

void MouseTouchSource::Emit(TouchInput& input, Vec2 at, TouchPhase phase) {
    Touch t;
    t.fingerId = 0;
    t.position = at;
    t.deltaPosition = phase == TouchPhase::Began ? Vec2{} : at - lastPosition_;
    t.phase = phase;
    lastPosition_ = at;
    // A kept one-element list: assigning it reuses the input's storage every frame.
    frame_.assign(1, t);
    input.SetFrameTouches(frame_);
}

// One phase change per frame at most: events after a Down or Up wait for the next
// frame, so no tap is lost however fast the clicks come.
void MouseTouchSource::NextFrame(TouchInput& input) {
    while (!events_.empty()) {
        Event e = events_.front();
        events_.pop_front();
        switch (e.kind) {
            case EventKind::Move:
                cursor_ = e.position;
                break;
            case EventKind::Down:
                cursor_ = e.position;
                if (isTracking_) break;  // a second down without an up: keep the touch
                isTracking_ = true;
                Emit(input, e.position, TouchPhase::Began);
                return;
            case EventKind::Up:
                cursor_ = e.position;
                if (!isTracking_) break;
                isTracking_ = false;
                Emit(input, e.position, TouchPhase::Ended);
                return;
            case EventKind::Cancel:
                if (!isTracking_) break;
                isTracking_ = false;
                Emit(input, lastPosition_, TouchPhase::Cancelled);
                return;
        }
    }
    if (!isTracking_) {
        input.ClearTouches();
        return;
    }
    bool moved = (cursor_ - lastPosition_).SqrMagnitude() > 0.0f;
    Emit(input, cursor_, moved ? TouchPhase::Moved : TouchPhase::Stationary);
}

}  // namespace engine
