#include "engine/io/ogg_reader.h"

#include <climits>
#include <cstdlib>

// The decoder is compiled here, once; its symbols carry stb_vorbis_ names only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<PcmSound> ReadOgg(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return std::nullopt;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                          &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        std::free(output);
        error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    PcmSound sound;
    sound.channels = channels;
    sound.sampleRate = rate;
    sound.samples.assign(output, output + static_cast<size_t>(frames) * channels);
    std::free(output);
    return sound;
}

}  // namespace engine
