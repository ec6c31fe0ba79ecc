#pragma once
// TouchSource: where a frame's touches come from (mouse, browser touch, a script).
// The platform calls NextFrame from the scene's input hook:
//   scene.SetInputHook([&](Scene& s) { source.NextFrame(s.Touches()); });

#include "engine/input/touch_input.h"

namespace engine {

class TouchSource {
  public:
    virtual ~TouchSource() = default;
    // Replaces `input`'s touches with this frame's.
    virtual void NextFrame(TouchInput& input) = 0;
};

}  // namespace engine
