/*
 * Builds clips from 16-bit samples, float samples or a length of silence, and works out their
 * duration. All three ways end in the same constructor, which turns a bad format into an empty
 * clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {
    if (channels_ < 1 || sampleRate_ < 1) {
        Log::Warning(fmt::format("AudioClip '{}': bad format ({} channels, {} Hz); clip is empty.",
                                 name_, channels_, sampleRate_));
        // With zero channels and rate, IsValid is false and FrameCount and Length return 0 instead
        // of dividing by zero.
        samples_.clear();
        channels_ = 0;
        sampleRate_ = 0;
    }
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::span<const float> samples,
                                                int channels, int sampleRate) {
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // Clamp lets NaN through and lround has no defined result for it; infinities become
        // silence too.
        if (!std::isfinite(s)) s = 0.0f;
        s = std::clamp(s, -1.0f, 1.0f);
        // 1 maps to 32767, -1 to -32767 and 0.5 to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate) {
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    auto frames = static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>(frames, 0), 1,
                                       sampleRate);
}

std::int64_t AudioClip::FrameCount() const {
    // Integer division drops an incomplete last frame: 7 stereo samples count as 3.
    return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
}

float AudioClip::Length() const {
    return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_)
                           : 0.0f;
}

}  // namespace engine
