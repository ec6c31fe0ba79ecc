#pragma once
// One finger on the screen this frame. Positions are framebuffer pixels, origin at
// the bottom-left, y up.

#include "engine/math/vec2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
