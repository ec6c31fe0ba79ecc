// Ogg Vorbis decoding through stb_vorbis, whose implementation is compiled here once.
#include <cstdlib>

#include "engine/audio/audio_decoder.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error) {
    // The decoder takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "empty or oversized Ogg file";
        return nullptr;
    }
    int channels = 0;
    int sampleRate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                          &sampleRate, &output);
    if (frames < 0 || !output || channels < 1) {
        // The pointer started as null and freeing null does nothing, so this covers failures both
        // before and after the buffer was allocated.
        std::free(output);
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    // The frame count is per channel and the samples are interleaved: 1000 stereo frames give 2000
    // values. Widening before the multiplication avoids int overflow.
    std::vector<std::int16_t> samples(output, output + static_cast<size_t>(frames) * channels);
    // The decoder allocates its output with malloc and leaves it to the caller, hence free and not
    // delete.
    std::free(output);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

}  // namespace engine
