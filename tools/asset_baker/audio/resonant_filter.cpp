#include "tools/asset_baker/audio/resonant_filter.h"

#include <algorithm>
#include <cmath>

namespace baker {

float ResonantFilter::Step(float input, float cutoffHz, int sampleRate) {
    // Above a fifth of the rate this filter turns unstable; clamp there.
    const float f =
        2.0f * std::sin(3.14159265f * std::min(cutoffHz, sampleRate * 0.2f) / sampleRate);
    low_ += f * band_;
    const float high = input - low_ - damping_ * band_;
    band_ += f * high;
    return band_;
}

}  // namespace baker
