#pragma once
// ResonantFilter: a state-variable filter whose cutoff may change every sample (sweeps
// for whooshes and shakers). What goes in is the caller's choice.

namespace baker {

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

}  // namespace baker
