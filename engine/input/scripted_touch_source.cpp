/*
 * Turns whole gestures into single-touch frames at the back of a queue, which NextFrame plays from
 * the front, one per call. Gestures queued one after another therefore play in sequence and never
 * overlap; fingers that touch together have to share one pushed frame.
 */
#include "engine/input/scripted_touch_source.h"

namespace engine {

void ScriptedTouchSource::PushIdle(int count) {
    for (int i = 0; i < count; ++i) frames_.emplace_back();
}

void ScriptedTouchSource::PushSingle(int fingerId, Vec2 at, Vec2 delta, TouchPhase phase) {
    Touch t;
    t.fingerId = fingerId;
    t.position = at;
    t.deltaPosition = delta;
    t.phase = phase;
    frames_.push_back({t});
}

void ScriptedTouchSource::Tap(Vec2 at, int fingerId) {
    PushSingle(fingerId, at, {}, TouchPhase::Began);
    PushSingle(fingerId, at, {}, TouchPhase::Ended);
}

void ScriptedTouchSource::Drag(Vec2 from, Vec2 to, int steps, int fingerId) {
    PushSingle(fingerId, from, {}, TouchPhase::Began);
    Vec2 previous = from;
    for (int i = 1; i <= steps; ++i) {
        // Dividing by steps + 1 leaves the last stretch to the Ended frame. From x 0 to 8 with 3
        // steps, the moves land on 2, 4 and 6, and Ended at 8 has delta 2. With 0 steps, Ended
        // carries the whole distance.
        float t = static_cast<float>(i) / static_cast<float>(steps + 1);
        Vec2 at = from + (to - from) * t;
        PushSingle(fingerId, at, at - previous, TouchPhase::Moved);
        previous = at;
    }
    PushSingle(fingerId, to, to - previous, TouchPhase::Ended);
}

void ScriptedTouchSource::Hold(Vec2 at, int stationaryFrames, int fingerId) {
    PushSingle(fingerId, at, {}, TouchPhase::Began);
    for (int i = 0; i < stationaryFrames; ++i) PushSingle(fingerId, at, {}, TouchPhase::Stationary);
    PushSingle(fingerId, at, {}, TouchPhase::Ended);
}

void ScriptedTouchSource::NextFrame(TouchInput& input) {
    if (frames_.empty()) {
        input.ClearTouches();
        return;
    }
    // The input copies the touches, so the frame can be popped afterwards.
    input.SetFrameTouches(frames_.front());
    frames_.pop_front();
}

}  // namespace engine
