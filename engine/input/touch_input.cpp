#include "engine/input/touch_input.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Within `reach` of [0, size]; a screen beyond the edge is as far as a finger goes.
float ClampNear(float v, float size, float reach) {
    return std::clamp(v, -reach, size + reach);
}

}  // namespace

void TouchInput::SetFrameTouches(const std::vector<Touch>& touches) {
    touches_.clear();
    // A screen size the game cannot use (zero, negative) bounds nothing; the largest
    // framebuffer the game opens does instead.
    constexpr int kLargestSide = 16384;
    const float w = static_cast<float>(screen_.width > 0 ? screen_.width : kLargestSide);
    const float h = static_cast<float>(screen_.height > 0 ? screen_.height : kLargestSide);
    for (Touch t : touches) {
        if (!IsFinite(t.position) || !IsFinite(t.deltaPosition)) {
            if (!hasWarnedNonFinite_)
                Log::Warning("A touch at a position that is not a finite number was ignored.");
            hasWarnedNonFinite_ = true;
            continue;
        }
        t.position = {ClampNear(t.position.x, w, w), ClampNear(t.position.y, h, h)};
        t.deltaPosition = {std::clamp(t.deltaPosition.x, -3 * w, 3 * w),
                           std::clamp(t.deltaPosition.y, -3 * h, 3 * h)};
        touches_.push_back(t);
    }
}

}  // namespace engine
