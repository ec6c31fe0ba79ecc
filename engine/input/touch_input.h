#pragma once
// The touches of the current frame and the screen size. Platform sources (mouse,
// browser touch, scripts) fill it in the frame's input step; the game only reads.

#include <vector>

#include "engine/input/touch.h"
#include "engine/log/assert.h"

namespace engine {

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

class TouchInput {
  public:
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const {
        FACESLING_ASSERT(i >= 0 && static_cast<size_t>(i) < touches_.size(),
                         "TouchInput::GetTouch: index past TouchCount()");
        return touches_[static_cast<size_t>(i)];
    }
    const std::vector<Touch>& Touches() const { return touches_; }

    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize s) { screen_ = s; }

    // Sources replace the frame's touches in the input step. Whatever a source
    // delivers, the game sees finite positions no further than a screen beyond each
    // edge: a touch at NaN or infinity is dropped (one warning), a huge one clamped.
    void SetFrameTouches(const std::vector<Touch>& touches);
    void ClearTouches() { touches_.clear(); }

  private:
    std::vector<Touch> touches_;
    ScreenSize screen_;
    bool hasWarnedNonFinite_ = false;
};

}  // namespace engine
