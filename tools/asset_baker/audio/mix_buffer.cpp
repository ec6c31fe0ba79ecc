/*
 * Turns times into sample indices and sums voices there; Normalise belongs after the last Add,
 * since it measures the whole mix.
 */
#include "tools/asset_baker/audio/mix_buffer.h"

#include <algorithm>
#include <cmath>

namespace baker {

MixBuffer::MixBuffer(float seconds, int sampleRate, bool isLoop)
    : sampleRate_(sampleRate),
      isLoop_(isLoop),
      samples_(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

void MixBuffer::Add(float start, float seconds, const std::function<float(float t)>& voice) {
    const long first = std::lround(start * sampleRate_);
    const long count = std::lround(seconds * sampleRate_);
    const long size = static_cast<long>(samples_.size());
    // An empty mix has nowhere to write, and the modulo below would divide by zero.
    if (size == 0) return;
    for (long i = 0; i < count; ++i) {
        long index = first + i;
        if (isLoop_) {
            index %= size;
        } else if (index >= size) {
            break;
        }
        // Time runs from the note's own start, so a wrapped note carries on instead of restarting.
        samples_[static_cast<size_t>(index)] += voice(static_cast<float>(i) / sampleRate_);
    }
}

void MixBuffer::Normalise(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to divide by.
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : samples_) s *= gain;
}

}  // namespace baker
