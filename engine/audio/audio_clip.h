#pragma once
// AudioClip: decoded sound (interleaved 16-bit PCM, channel count, sample rate) with
// its name and resource path. Loading files is left to the resources; playing to a
// backend.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip() = default;
    // Interleaved samples; `channels` >= 1, `sampleRate` > 0 (bad values log and give 0 length).
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    // Float samples in -1..1 are converted to 16-bit (clamped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::span<const float> samples,
                                                int channels, int sampleRate);
    // Silence of the given length: handy for tests and placeholders.
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds,
                                             int sampleRate = 8000);

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    std::int64_t FrameCount() const;
    // Seconds at pitch 1.
    float Length() const;
    bool IsValid() const { return channels_ > 0 && sampleRate_ > 0; }

  private:
    std::string name_;
    std::string path_;  // resource path it was loaded from; empty when made in code
    std::vector<std::int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
};

}  // namespace engine
