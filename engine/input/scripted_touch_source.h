#pragma once
// ScriptedTouchSource: plays a queue of per-frame touch lists, one list per frame, for
// tests, the bot and replays. Frame helpers (Tap, Drag, Hold) fill in phases and
// deltas; once the queue is empty, frames have no touches.

#include <deque>
#include <vector>

#include "engine/input/touch_replay.h"
#include "engine/input/touch_source.h"

namespace engine {

class ScriptedTouchSource final : public TouchSource {
  public:
    using Frame = std::vector<Touch>;

    // Queues one frame as given (deltas included).
    void PushFrame(Frame touches) { frames_.push_back(std::move(touches)); }
    // Queues every frame of a replay, in order.
    void PushReplay(const TouchReplay& replay) {
        for (const auto& f : replay.frames) frames_.push_back(f);
    }
    // Queues `count` frames with no touches.
    void PushIdle(int count = 1);
    // Finger down on one frame, up on the next, at the same place.
    void Tap(Vec2 at, int fingerId = 0);
    // Began at `from`, `steps` Moved frames on a straight line, Ended at `to`.
    void Drag(Vec2 from, Vec2 to, int steps, int fingerId = 0);
    // Began, then Stationary frames, then Ended, all at `at`.
    void Hold(Vec2 at, int stationaryFrames, int fingerId = 0);

    void NextFrame(TouchInput& input) override;
    size_t PendingFrames() const { return frames_.size(); }
    void Clear() { frames_.clear(); }

  private:
    void PushSingle(int fingerId, Vec2 at, Vec2 delta, TouchPhase phase);

    std::deque<Frame> frames_;
};

}  // namespace engine
