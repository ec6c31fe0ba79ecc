/*
 * Runs whichever callbacks are set, in a fixed order, then reports whether another frame should
 * follow.
 */
#include "engine/platform/frame_loop.h"

namespace engine {

bool FrameLoop::RunFrame(const FrameInput& input, float seconds) {
    if (callbacks_.input) callbacks_.input(input);
    if (callbacks_.frame) callbacks_.frame(seconds);
    ++framesRun_;
    if (callbacks_.afterFrame) callbacks_.afterFrame();
    return !IsDone();
}

}  // namespace engine
