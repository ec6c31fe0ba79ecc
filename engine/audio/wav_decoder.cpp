// WAV decoding: walks the RIFF chunks, reads the format and converts the samples to
// interleaved 16-bit PCM.
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/audio_decoder.h"
#include "engine/log/log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from single bytes, low byte first, so neither alignment nor the host's byte
// order matters.
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Read32(const std::uint8_t* p) {
    // Each byte is widened before its shift; a high byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct WavFormat {
    std::uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Reads one sample at p, which must have all its bytes in range. DecodeWav has already limited the
// formats to 32-bit float and 8, 16, 24 or 32-bit PCM, which is why the default case can assume
// 32.
std::int16_t ConvertSample(const std::uint8_t* p, const WavFormat& f) {
    if (f.code == kFormatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        if (!(v == v)) v = 0.0f;  // NaN
        // Clamped before scaling, since converting a float outside the 16-bit range is undefined;
        // 1.0 becomes 32767 and -1.0 becomes -32767.
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        return static_cast<std::int16_t>(v * 32767.0f);
    }
    switch (f.bitsPerSample) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(Read16(p));
        case 24:
            return static_cast<std::int16_t>(Read16(p + 1));  // keep the top 16 bits
        default:
            return static_cast<std::int16_t>(Read16(p + 2));  // 32
    }
}

}  // namespace

// Returns null with `error` set on failure. The walk ends at the first data chunk, so the format
// chunk has to come before it; a data chunk of size zero is accepted and gives a clip without
// samples.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    WavFormat format;
    bool hasFormat = false;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        size_t size = Read32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The 16 bytes read below must be both claimed by the chunk and present in the file.
            if (size < 16 || size > available) {
                error = "format chunk is too short";
                return nullptr;
            }
            format.code = Read16(chunk + 8);
            format.channels = Read16(chunk + 10);
            format.sampleRate = static_cast<int>(Read32(chunk + 12));
            format.bitsPerSample = Read16(chunk + 22);
            // The extensible form keeps the real format code at the start of its sub-format field,
            // 24 bytes into the chunk body. A shorter chunk keeps the extensible code and is
            // refused below.
            if (format.code == kFormatExtensible && size >= 40) format.code = Read16(chunk + 32);
            hasFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
            if (size > available) {
                // Streamed or cut-off files: keep the samples that are there.
                Log::Warning(fmt::format("WAV '{}': data chunk claims {} bytes, file holds {}.",
                                         name, size, available));
                dataSize = available;
            }
            break;
        }
        // A chunk running past the end leaves nothing to walk to, so the checks below decide with
        // what was found.
        if (size > available) break;
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!hasFormat) {
        error = "no format chunk before the data";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    bool isPcm =
        format.code == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                      format.bitsPerSample == 24 || format.bitsPerSample == 32);
    bool isFloat = format.code == kFormatFloat && format.bitsPerSample == 32;
    if (!isPcm && !isFloat) {
        error = fmt::format("unsupported sample format {} with {} bits", format.code,
                            format.bitsPerSample);
        return nullptr;
    }
    // Also keeps the frame size below from being zero, and catches rates too large for int, which
    // turned negative in the cast.
    if (format.channels < 1 || format.sampleRate < 1) {
        error = fmt::format("bad format: {} channels at {} Hz", format.channels, format.sampleRate);
        return nullptr;
    }
    size_t bytesPerSample = static_cast<size_t>(format.bitsPerSample / 8);
    size_t frameBytes = bytesPerSample * static_cast<size_t>(format.channels);
    // With 16-bit stereo a frame is 4 bytes, so 10 bytes give 2 frames, or 4 samples, and the last
    // 2 bytes are ignored.
    size_t frames = dataSize / frameBytes;  // a trailing partial frame is dropped
    std::vector<std::int16_t> samples(frames * static_cast<size_t>(format.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = ConvertSample(data + i * bytesPerSample, format);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), format.channels,
                                       format.sampleRate);
}

}  // namespace engine
