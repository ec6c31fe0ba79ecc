#pragma once
// Small sound-making blocks for the baker: a seeded noise source, a resonant filter,
// envelopes, a mixing buffer and level normalisation. The sounds themselves are in
// SoundSet and MusicTrack.

#include <cstdint>
#include <functional>
#include <vector>

namespace baker {

inline constexpr float kTwoPi = 6.28318530718f;

// Repeatable white noise in -1..1 (xorshift), the same for the same seed everywhere.
class NoiseSource {
  public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    float Next();

  private:
    std::uint32_t state_;
};

// State-variable filter; cutoff may change every sample.
class ResonantFilter {
  public:
    explicit ResonantFilter(float damping = 0.7f) : damping_(damping) {}
    // Returns the band-pass output; LowPass() holds the low-pass of the same step.
    float Step(float input, float cutoffHz, int sampleRate);
    float LowPass() const { return low_; }

  private:
    float damping_;
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// 0 -> 1 over attack seconds, then exponential fall with the given time constant.
float PluckEnvelope(float t, float attack, float decay);
// Linear attack, hold at 1, linear release ending at `length`: 0 outside.
float PadEnvelope(float t, float attack, float release, float length);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

// A mono mix that can wrap notes around its end, for loops.
class MixBuffer {
  public:
    MixBuffer(float seconds, int sampleRate, bool isLoop);

    int SampleRate() const { return sampleRate_; }
    // Adds voice(t) for t in [0, seconds) starting at `start` seconds.
    void Add(float start, float seconds, const std::function<float(float t)>& voice);
    // Scales so the loudest sample has magnitude `peak` (no-op for silence).
    void Normalise(float peak);
    const std::vector<float>& Samples() const { return samples_; }

  private:
    int sampleRate_;
    bool isLoop_;
    std::vector<float> samples_;
};

}  // namespace baker
