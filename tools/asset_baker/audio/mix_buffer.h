#pragma once
// MixBuffer: a mono mix that voices are added into at given start times; a loop wraps
// notes that ring past its end around to its start, so the loop point cannot click.
// Encoding the result is the WAV writer's job.

#include <functional>
#include <vector>

namespace baker {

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
