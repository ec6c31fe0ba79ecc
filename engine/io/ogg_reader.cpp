#include "engine/io/ogg_reader.h"

#include "engine/audio/audio_decoder.h"

namespace engine {

// The decoder itself lives in the audio module; this adapts it to the readers' shape.
std::optional<PcmSound> ReadOgg(std::span<const std::uint8_t> bytes, std::string& error) {
    std::shared_ptr<AudioClip> clip = DecodeOggVorbis(bytes, "ogg", error);
    if (!clip) return std::nullopt;
    PcmSound sound;
    sound.channels = clip->Channels();
    sound.sampleRate = clip->SampleRate();
    sound.samples = clip->Samples();
    return sound;
}

}  // namespace engine
