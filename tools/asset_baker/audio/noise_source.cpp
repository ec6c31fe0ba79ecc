/*
 * Steps a 32-bit xorshift state, which must not be zero or it would stay zero.
 */
#include "tools/asset_baker/audio/noise_source.h"

namespace baker {

float NoiseSource::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly; dividing gives 0 to just below 2.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace baker
