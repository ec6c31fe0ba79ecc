/*
 * Decodes a WAV image into 16-bit samples, keeping the channel order of the file. One loop walks
 * the chunks and notes the format and where the sample data lies, in whichever order they come;
 * the checks follow once the walk is over, and only then is each sample converted by ToSample16.
 * Values are put together byte by byte, so neither the host's byte order nor the alignment of the
 * buffer matters.
 */
#include "engine/io/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Le32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
    // reach the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t ToSample16(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t raw = Le32(p);
        std::memcpy(&f, &raw, 4);
        // NaN passes through clamp unchanged and has no valid integer result, so it becomes
        // silence, as do infinities.
        if (!std::isfinite(f)) f = 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
            // 32512.
            return static_cast<std::int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(Le16(p));
        case 24:
            // Little-endian data keeps its top two bytes last, so skipping the low byte reduces 24
            // bits to 16 by truncation; the 32-bit case skips two.
            return static_cast<std::int16_t>(Le16(p + 1));
        default:
            return static_cast<std::int16_t>(Le16(p + 2));
    }
}

}  // namespace

std::optional<PcmSound> ReadWav(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool hasFormat = false;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A whole chunk header must fit, which also keeps the subtraction for the available bytes from
    // wrapping below zero.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        size_t size = Le32(chunk + 4);
        size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                error = "the format chunk is cut short";
                return std::nullopt;
            }
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            blockAlign = Le16(chunk + 20);
            bits = Le16(chunk + 22);
            // The extensible form holds the real encoding in the first two bytes of its sub-format
            // field, 24 bytes into the chunk body.
            if (format == kFormatExtensible && size >= 40) format = Le16(chunk + 8 + 24);
            hasFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // a cut-off recording keeps what is there
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!hasFormat) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat) {
        error = "unsupported encoding " + std::to_string(format) + " (only PCM and float)";
        return std::nullopt;
    }
    if ((isFloat && bits != 32) ||
        (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    // Stereo 16-bit must have a block size of 4. Passing this check also means the block size is
    // not zero, which the division below needs.
    if (channels == 0 || rate == 0 || blockAlign != channels * (bits / 8)) {
        error = "inconsistent format (channels, rate or block size)";
        return std::nullopt;
    }
    PcmSound sound;
    sound.channels = channels;
    sound.sampleRate = static_cast<int>(rate);
    // A partial last frame is dropped: 10 bytes with a block size of 4 give 2 frames.
    size_t frames = dataSize / blockAlign;
    size_t bytesPerSample = bits / 8;
    sound.samples.reserve(frames * channels);
    for (size_t i = 0; i < frames * channels; ++i)
        sound.samples.push_back(ToSample16(data + i * bytesPerSample, bits, isFloat));
    return sound;
}

}  // namespace engine
