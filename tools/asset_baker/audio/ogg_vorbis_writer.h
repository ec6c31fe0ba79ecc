#pragma once
// Encodes mono float samples (-1..1) as an Ogg Vorbis file with libvorbis. Making the
// samples is the synthesiser's job; the game decodes the result with its own reader.

#include <cstdint>
#include <string>
#include <vector>

namespace baker {

struct VorbisSettings {
    int sampleRate = 44100;
    float quality = 0.3f;  // libvorbis VBR quality, -0.1..1 (0.3 is "q3")
    int streamSerial = 1;  // fixed, so the same samples always give the same bytes
};

// The whole file. Its last page's granule position is the sample count, so a decoder
// gives back exactly samples.size() samples. Empty, with `error` set, when there are no
// samples or libvorbis refuses the settings.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples,
                                          const VorbisSettings& settings, std::string& error);

// A stream serial number derived from a name: stable across builds, distinct per sound.
int StreamSerialFor(const std::string& name);

}  // namespace baker
