/*
 * Generates and shapes audio one sample at a time, then sums it into a buffer. Noise and filter
 * objects remember their last step, while the envelopes and the note conversion are pure functions
 * of their arguments. The mix calls a voice with time counted from that voice's own start, and
 * levelling is meant to come after the last voice is added.
 */
#include "tools/asset_baker/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace baker {

float NoiseSource::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly: 0 gives -1, and the largest value gives just under 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float ResonantFilter::Step(float input, float cutoffHz, int sampleRate) {
    const float f =
        2.0f * std::sin(3.14159265f * std::min(cutoffHz, sampleRate * 0.2f) / sampleRate);
    // The order matters: low takes the previous band, high takes the new low, and band takes the
    // new high.
    low_ += f * band_;
    const float high = input - low_ - damping_ * band_;
    band_ += f * high;
    return band_;
}

float PluckEnvelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // With a zero attack this branch is never taken, so there is no division by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float PadEnvelope(float t, float attack, float release, float length) {
    if (t <= 0.0f || t >= length) return 0.0f;
    // The lowest of the three lines wins, so if attack and release overlap the peak stays below 1.
    return std::min({1.0f, t / attack, (length - t) / release});
}

float NoteFrequency(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

MixBuffer::MixBuffer(float seconds, int sampleRate, bool isLoop)
    : sampleRate_(sampleRate),
      isLoop_(isLoop),
      samples_(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

void MixBuffer::Add(float start, float seconds, const std::function<float(float t)>& voice) {
    const long first = std::lround(start * sampleRate_);
    const long count = std::lround(seconds * sampleRate_);
    const long size = static_cast<long>(samples_.size());
    for (long i = 0; i < count; ++i) {
        long index = first + i;
        if (isLoop_) {
            // A tail past the end lands at the start: in a 1000-sample loop, a 200-sample note at
            // 900 also fills 0 to 99.
            index %= size;
        } else if (index >= size) {
            break;
        }
        samples_[static_cast<size_t>(index)] += voice(static_cast<float>(i) / sampleRate_);
    }
}

void MixBuffer::Normalise(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from, and dividing by it would fail.
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : samples_) s *= gain;
}

}  // namespace baker
