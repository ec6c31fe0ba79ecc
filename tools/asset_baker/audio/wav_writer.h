#pragma once
// Encodes mono float samples (-1..1) as a 16-bit PCM WAV file. Making the samples is
// the synthesiser's job.

#include <cstdint>
#include <vector>

namespace baker {

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace baker
