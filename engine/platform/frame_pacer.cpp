#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double framesPerSecond)
    : period_(1.0 / std::clamp(framesPerSecond, 1.0, 1000.0)) {}

double FramePacer::WaitAfterFrame(double now) {
    if (nextStart_ < 0.0) nextStart_ = now;
    nextStart_ += period_;
    // Behind the beat: start now and count the beat from here.
    if (nextStart_ <= now) {
        nextStart_ = now;
        return 0.0;
    }
    return nextStart_ - now;
}

}  // namespace engine
