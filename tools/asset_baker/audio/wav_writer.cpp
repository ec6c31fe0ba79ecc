/*
 * Writes a 44-byte header followed by the samples as 16-bit integers, low byte first. The sizes in
 * the header are worked out before any sample is written, so they must match what the loop at the
 * end appends. No samples gives a valid header with empty data.
 */
#include "tools/asset_baker/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace baker {

namespace {

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// Low byte first, as WAV requires: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // Counts everything after the first 8 bytes: 44 - 8 = 36, plus the data.
    PutLittle(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittle(out, 16, 4);  // chunk size
    PutLittle(out, 1, 2);   // PCM
    PutLittle(out, 1, 2);   // mono
    PutLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittle(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    PutLittle(out, 2, 2);                                           // block align
    PutLittle(out, 16, 2);                                          // bits per sample
    PutText(out, "data");
    PutLittle(out, dataBytes, 4);
    for (float s : samples) {
        // Without the clamp, a sample above 1 would wrap to a negative value.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutLittle(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
    }
    return out;
}

}  // namespace baker
