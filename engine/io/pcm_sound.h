#pragma once
// PcmSound: decoded sound as interleaved 16-bit samples, what the file readers give
// and the audio clip takes. Playing it is the audio module's job.

#include <cstdint>
#include <vector>

namespace engine {

struct PcmSound {
    std::vector<std::int16_t> samples;  // interleaved, channels per frame
    int channels = 0;
    int sampleRate = 0;  // frames per second
};

}  // namespace engine
