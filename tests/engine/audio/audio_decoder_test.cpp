/*
 * Checks the decoding of WAV and Ogg Vorbis bytes into 16-bit clips, and the loading of such files
 * from disk. The WAV cases are assembled in memory by a small chained builder, so each one can
 * break a single detail of the format. The decoders report failure through a null clip and a
 * reason in the error string, while the file loader turns that reason into a log line. Damage that
 * still leaves usable samples gives a clip and a warning instead.
 */
#include "engine/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

// Builds WAV files in memory, one chunk at a time.
struct WavBuilder {
    // The RIFF size field stays 0 throughout, so the cases that decode also show that the decoder
    // does not rely on it.
    std::vector<std::uint8_t> bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};

    // WAV numbers are little-endian, so the low byte goes first. Returning the builder lets calls
    // be chained.
    WavBuilder& Put16(unsigned v) {
        bytes.push_back(v & 0xFF);
        bytes.push_back((v >> 8) & 0xFF);
        return *this;
    }
    WavBuilder& Put32(std::uint32_t v) { return Put16(v & 0xFFFF).Put16(v >> 16); }
    // A claimedSize other than 0 is written in place of the true body size, to imitate a damaged
    // file; 0 means the header tells the truth.
    WavBuilder& Chunk(const char* id, const std::vector<std::uint8_t>& body,
                      std::uint32_t claimedSize = 0) {
        bytes.insert(bytes.end(), id, id + 4);
        Put32(claimedSize ? claimedSize : static_cast<std::uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        // RIFF chunks start on even offsets, so an odd body gets a pad byte that its size does not
        // count: the 3-byte LIST body below has size 3 but takes 4 bytes.
        if (body.size() & 1) bytes.push_back(0);
        return *this;
    }
    WavBuilder& Format(unsigned code, unsigned channels, std::uint32_t rate, unsigned bits) {
        WavBuilder body;
        // A new builder starts with the RIFF header, which must not end up inside the format
        // chunk.
        body.bytes.clear();
        // The last field here is bytes per second and the next one bytes per frame: 16-bit stereo
        // at 8000 Hz gives 32000 and 4.
        body.Put16(code).Put16(channels).Put32(rate).Put32(rate * channels * bits / 8);
        body.Put16(channels * bits / 8).Put16(bits);
        return Chunk("fmt ", body.bytes);
    }
};

// Negative values come out in two's complement: -1000 is 0xFC18, stored as 0x18, 0xFC.
std::vector<std::uint8_t> Le16(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

TEST(DecodeWav, ReadsEachSampleFormatTo16Bit) {
    std::vector<std::uint8_t> floats(8);
    const float fv[] = {0.5f, -2.0f};
    // Copies the floats in the host's byte order, which matches the file format on a little-endian
    // machine.
    std::memcpy(floats.data(), fv, 8);
    struct Case {
        const char* name;
        WavBuilder wav;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // 8-bit samples are unsigned around 128, so 255 becomes 127 << 8 and 0 becomes -32768. Wider
    // integers keep their upper 16 bits: 0x123411 gives 0x1234. Float 0.5 times 32767 is 16383.5,
    // cut to 16383, and -2 is clamped first. In the last case a stereo frame takes 4 bytes, so 2
    // of the 6 bytes are left over and dropped.
    Case cases[] = {
        {"16-bit mono",
         WavBuilder().Format(1, 1, 8000, 16).Chunk("data", Le16({1000, -1000, 7})),
         1,
         {1000, -1000, 7}},
        {"8-bit stereo",
         WavBuilder().Format(1, 2, 8000, 8).Chunk("data", {128, 255, 0, 128}),
         2,
         {0, 127 << 8, -32768, 0}},
        {"24-bit keeps the top bits",
         WavBuilder().Format(1, 1, 8000, 24).Chunk("data", {0x11, 0x34, 0x12, 0x00, 0x00, 0x80}),
         1,
         {0x1234, -32768}},
        {"32-bit integer keeps the top bits",
         WavBuilder().Format(1, 1, 8000, 32).Chunk("data", {0x00, 0x00, 0x34, 0x12}),
         1,
         {0x1234}},
        {"32-bit float, clamped",
         WavBuilder().Format(3, 1, 8000, 32).Chunk("data", floats),
         1,
         {16383, -32767}},
        {"unknown chunks are skipped",
         WavBuilder().Chunk("LIST", {1, 2, 3}).Format(1, 1, 8000, 16).Chunk("data", Le16({5})),
         1,
         {5}},
        {"a partial frame is dropped",
         WavBuilder().Format(1, 2, 8000, 16).Chunk("data", {1, 0, 2, 0, 3, 0}),
         2,
         {1, 2}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = DecodeWav(c.wav.bytes, "t", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 8000);
        EXPECT_EQ(clip->Samples(), c.samples);
    }
}

TEST(DecodeWav, RefusesBrokenFilesWithAReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Each entry is wrong in one way, and the reason is compared as a whole string, so rewording a
    // message in the decoder means changing it here. The short format body has 4 bytes where the
    // builder's own has 16.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"other RIFF",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
         "not a RIFF/WAVE file"},
        {"no format", WavBuilder().Chunk("data", Le16({1})).bytes,
         "no format chunk before the data"},
        {"no data", WavBuilder().Format(1, 1, 8000, 16).bytes, "no data chunk"},
        {"compressed", WavBuilder().Format(2, 1, 8000, 4).Chunk("data", {1, 2}).bytes,
         "unsupported sample format 2 with 4 bits"},
        {"no channels", WavBuilder().Format(1, 0, 8000, 16).Chunk("data", {1, 2}).bytes,
         "bad format: 0 channels at 8000 Hz"},
        {"short format", WavBuilder().Chunk("fmt ", {1, 0, 1, 0}).bytes,
         "format chunk is too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(DecodeWav(c.bytes, "t", error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DecodeWav, ACutOffDataChunkKeepsWhatIsThereWithAWarning) {
    LogCapture log;
    // The header claims 1000 bytes but only 6 follow, so the three samples that are there must
    // survive.
    WavBuilder wav = WavBuilder().Format(1, 1, 8000, 16).Chunk("data", Le16({1, 2, 3}), 1000);
    std::string error;
    auto clip = DecodeWav(wav.bytes, "cut", error);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "WAV 'cut': data chunk claims 1000 bytes"), 1);
}

TEST(DecodeOggVorbis, RefusesBytesThatAreNoVorbisStream) {
    std::string error;
    // An Ogg stream starts with "OggS", which 64 equal bytes cannot contain.
    const std::vector<std::uint8_t> junk(64, 7);
    EXPECT_EQ(DecodeOggVorbis(junk, "junk", error), nullptr);
    EXPECT_EQ(error, "not a readable Ogg Vorbis stream");
}

TEST(LoadAudioClipFile, NamesTheClipAfterTheFileAndLogsFailures) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir =
        fs::temp_directory_path() / ("facesling_audio_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WavBuilder wav = WavBuilder().Format(1, 1, 4000, 16).Chunk("data", Le16({0, 0, 0, 0}));
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is loaded below.
    std::ofstream(dir / "pop.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.bytes.data()),
               static_cast<std::streamsize>(wav.bytes.size()));
    std::ofstream(dir / "bad.ogg", std::ios::binary) << "not vorbis";

    auto clip = LoadAudioClipFile(dir / "pop.wav", "Audio/pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "pop");
    EXPECT_EQ(clip->Path(), "Audio/pop");
    // 4 frames at 4000 Hz last 0.001 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.001f);

    // Starts after the good load, so it records only the two failures.
    LogCapture log;
    EXPECT_EQ(LoadAudioClipFile(dir / "bad.ogg", "Audio/bad"), nullptr);
    EXPECT_EQ(LoadAudioClipFile(dir / "missing.wav", "Audio/missing"), nullptr);
    // Undecodable and unreadable files have separate messages; both name the clip by its asset
    // path, not by its place on disk.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Audio clip \"Audio/bad\" cannot be decoded: not a readable Ogg Vorbis "
                        "stream."));
    EXPECT_EQ(log.Count(LogLevel::Error, "Audio clip \"Audio/missing\" cannot be read"), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
