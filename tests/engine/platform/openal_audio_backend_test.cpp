// OpenAL backend against OpenAL Soft's own devices: a wave-file writer (real sound
// out), a silent device (state from AL), and none (the null fallback). Each suite runs
// in its own process with its device chosen by ctest; run directly, they skip.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/platform/openal_audio_backend.h"
#include "tests/device_required.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.6f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / rate);
    return AudioClip::FromFloat("tone", samples, 1, rate);
}

// Waits (real time: the device plays in real time) until the voice stops.
bool WaitUntilStopped(AudioBackend& backend, VoiceId voice, double timeoutSeconds = 5.0) {
    // The steady clock is used because a change to the system time must not stretch or cut the
    // timeout.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (backend.IsPlaying(voice)) {
        // A voice that never stops gives false here, so the caller's ASSERT fails instead of the
        // test hanging.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Length runs from the first loud frame to the last, so the silence that ends a burst is not part
// of it.
struct Burst {
    double start;  // seconds into the file
    double length;
};

// Runs of sound in a 16-bit PCM WAV file, split at gaps of silence >= 0.1 s.
std::vector<Burst> ReadBursts(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Burst> bursts;
    // A plain PCM WAV header takes 44 bytes; a shorter or missing file gives no bursts, which the
    // caller sees as a wrong count.
    if (bytes.size() < 44) return bursts;
    // WAV numbers are little-endian. The casts to unsigned char matter where char is signed: a
    // byte of 0xAC would otherwise turn negative and spoil the upper bits. Bytes 0x44 0xAC give
    // 0xAC44, which is 44100.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    unsigned channels = 1, rate = 44100, bits = 16;
    // The first 12 bytes are the RIFF tag, the file size and the WAVE tag; chunks follow. A
    // dataStart of 0 stands for no data chunk found.
    size_t pos = 12, dataStart = 0, dataSize = 0;
    // Each chunk has a 4-byte id and a 4-byte size before its body. Walking them by size finds the
    // sound even when other chunks stand between fmt and data.
    while (pos + 8 <= bytes.size()) {
        std::string id(bytes.data() + pos, 4);
        size_t size = u32(pos + 4);
        // The body starts at pos + 8 with a 2-byte format tag, which puts channels at 10, rate at
        // 12 and bits at 22.
        if (id == "fmt ") {
            channels = u16(pos + 10);
            rate = u32(pos + 12);
            bits = u16(pos + 22);
        } else if (id == "data") {
            dataStart = pos + 8;
            // The size in the header may exceed what the file holds, so it is cut to the bytes
            // really read.
            dataSize = std::min(size, bytes.size() - dataStart);
            break;
        }
        pos += 8 + size;
    }
    if (!dataStart || (bits != 16 && bits != 32 && bits != 8)) return bursts;
    // A frame is one sample for every channel: 2 channels of 16 bits make 4 bytes.
    size_t frameBytes = channels * bits / 8;
    size_t frames = dataSize / frameBytes;
    // Judges a frame by its first channel alone, scaled to about -1 to 1. 16-bit samples are
    // signed, 8-bit ones are unsigned around 128, and 32-bit ones are read as floats.
    auto loud = [&](size_t f) {
        const char* p = bytes.data() + dataStart + f * frameBytes;
        double v = bits == 16  ? static_cast<std::int16_t>(u16(p - bytes.data())) / 32768.0
                   : bits == 8 ? (static_cast<unsigned char>(*p) - 128) / 128.0
                               : *reinterpret_cast<const float*>(p);
        return std::fabs(v) > 0.02;
    };
    // A tenth of a second in frames, 4410 at 44100. It must stay shorter than the pauses the test
    // leaves between sounds and longer than the dips within a tone.
    size_t gap = rate / 10;
    size_t f = 0;
    while (f < frames) {
        while (f < frames && !loud(f)) ++f;
        if (f >= frames) break;
        // The scan goes on until a whole gap is quiet, and any loud frame resets the count, so
        // zero crossings don't split a tone. The burst ends at last, not at f, which by then may
        // be a gap further on.
        size_t first = f, last = f, quiet = 0;
        for (; f < frames && quiet < gap; ++f) {
            if (loud(f)) {
                last = f;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        bursts.push_back(
            {static_cast<double>(first) / rate, static_cast<double>(last - first) / rate});
    }
    return bursts;
}

TEST(WaveDevice, ClipLengthAndPitchShowInTheWrittenFile) {
    // This check also guards the std::string below, which must not be built from a null pointer.
    if (!HasEnv("FACESLING_TEST_WAVE_FILE"))
        FACESLING_SKIP_WITHOUT_DEVICE("run through ctest (wave device)");
    std::string file = std::getenv("FACESLING_TEST_WAVE_FILE");
    // A file left by an earlier run must not be measured in place of this one.
    std::remove(file.c_str());
    {
        auto backend = OpenAlAudioBackend::Open();
        ASSERT_NE(backend, nullptr);
        auto clip = Tone(0.5f);
        VoiceId voice = backend->CreateVoice();
        backend->Play(voice, clip, 1.0f, 1.0f, false);
        EXPECT_TRUE(backend->IsPlaying(voice));
        ASSERT_TRUE(WaitUntilStopped(*backend, voice));
        // 300 ms of silence is well over the 0.1 s gap, so the two plays are read as two bursts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        backend->Play(voice, clip, 2.0f, 1.0f, false);
        ASSERT_TRUE(WaitUntilStopped(*backend, voice));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }  // closing the device finishes the file
    std::vector<Burst> bursts = ReadBursts(file);
    ASSERT_EQ(bursts.size(), 2u) << "file " << file;
    EXPECT_NEAR(bursts[0].length, 0.5, 0.05);
    // Pitch 2 runs through the clip twice as fast: 0.5 s becomes 0.25 s.
    EXPECT_NEAR(bursts[1].length, 0.25, 0.05);
}

class SilentDevice : public ::testing::Test {
  protected:
    // A skip or a failed ASSERT in SetUp keeps gtest from running the test body, so the tests use
    // backend_ without a null check.
    void SetUp() override {
        if (!HasEnv("ALSOFT_DRIVERS"))
            FACESLING_SKIP_WITHOUT_DEVICE("run through ctest (silent device)");
        backend_ = OpenAlAudioBackend::Open();
        ASSERT_NE(backend_, nullptr);
        voice_ = backend_->CreateVoice();
    }
    std::unique_ptr<OpenAlAudioBackend> backend_;
    VoiceId voice_;
};

TEST_F(SilentDevice, PlayingStateComesFromTheSource) {
    backend_->Play(voice_, Tone(0.2f), 1.0f, 1.0f, false);
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    EXPECT_FALSE(backend_->IsPaused(voice_));
    ASSERT_TRUE(WaitUntilStopped(*backend_, voice_));
    EXPECT_FALSE(backend_->IsPlaying(voice_));
}

// The tone lasts 1 s, so it can't run out during the 150 ms of play and then pass for paused or
// stopped. A paused voice counts as not playing, and Stop, unlike Pause, puts the position back to
// 0.
TEST_F(SilentDevice, PauseKeepsThePlaceAndResumeGoesOn) {
    backend_->Play(voice_, Tone(1.0f), 1.0f, 1.0f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    backend_->Pause(voice_);
    EXPECT_TRUE(backend_->IsPaused(voice_));
    EXPECT_FALSE(backend_->IsPlaying(voice_));
    float at = backend_->PlaybackPosition(voice_);
    EXPECT_GT(at, 0.0f);
    // Real time passes while paused; an equal position afterwards shows that the source stood
    // still.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FLOAT_EQ(backend_->PlaybackPosition(voice_), at);
    backend_->Resume(voice_);
    EXPECT_TRUE(backend_->IsPlaying(voice_));
    EXPECT_GE(backend_->PlaybackPosition(voice_), at);
    backend_->Stop(voice_);
    EXPECT_FALSE(backend_->IsPlaying(voice_));
    EXPECT_FLOAT_EQ(backend_->PlaybackPosition(voice_), 0.0f);
}

TEST_F(SilentDevice, BadInputIsHarmless) {
    // Negative and NaN pitch clamp to 0, unknown voices and empty clips do nothing.
    backend_->Play(voice_, Tone(0.2f), -3.0f, 2.0f, false);
    backend_->SetPitch(voice_, std::nanf(""));
    backend_->Play(VoiceId{9999}, Tone(0.2f), 1.0f, 1.0f, false);
    EXPECT_FALSE(backend_->IsPlaying(VoiceId{9999}));
    backend_->Play(voice_, std::make_shared<AudioClip>(), 1.0f, 1.0f, false);
    EXPECT_FALSE(backend_->IsPlaying(voice_));
    backend_->DestroyVoice(voice_);
    // Destroying the same voice twice must leave the count at 0.
    backend_->DestroyVoice(voice_);
    EXPECT_EQ(backend_->VoiceCount(), 0u);
}

TEST_F(SilentDevice, LoopedVoiceKeepsPlaying) {
    backend_->Play(voice_, Tone(0.05f), 1.0f, 1.0f, true);
    // Four times the clip's 50 ms, long after a single play would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(backend_->IsPlaying(voice_));
}

TEST(NoDevice, FallsBackToTheNullBackendWithOneWarning) {
    if (!HasEnv("ALSOFT_DRIVERS")) FACESLING_SKIP_WITHOUT_DEVICE("run through ctest (no device)");
    // The capture has to exist before the backend is made, since the warning comes during
    // creation.
    LogCapture log;
    auto backend = CreateAudioBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->HasDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning, kNoSoundDeviceWarning), 1);
    // Same timing as a device, by Update.
    VoiceId voice = backend->CreateVoice();
    backend->Play(voice, Tone(0.5f), 2.0f, 1.0f, false);
    // The 0.5 s clip at pitch 2 lasts 0.25 s: it still plays at 0.2 and is over at 0.3. No real
    // time needs to pass.
    backend->Update(0.2f);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Update(0.1f);
    EXPECT_FALSE(backend->IsPlaying(voice));
}

}  // namespace
}  // namespace engine
