/*
 * Encodes mono float samples into an Ogg Vorbis stream held in memory. EncodeOggVorbis opens an
 * encoder, feeds it chunks, ends the stream and takes the bytes, in that order. Inside, samples
 * become blocks, blocks become packets and packets become pages, which are appended to one byte
 * vector. A refusal returns an empty vector and a reason in `error`.
 */
#include "tools/asset_baker/audio/ogg_vorbis_writer.h"

#include <algorithm>
#include <cmath>

#include <vorbis/vorbisenc.h>

namespace baker {

namespace {

constexpr int kChunkFrames = 1024;  // samples handed to the encoder per call

// Owns libvorbis's encoder state so every exit path clears it.
class VorbisEncoder {
  public:
    // These two cannot fail, so the destructor clears them without a flag; the other three states
    // are cleared only if they were started.
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // Clears in the reverse order of starting, because the block was set up from the dsp state and
    // that from info_.
    ~VorbisEncoder() {
        if (hasStream_) ogg_stream_clear(&stream_);
        if (hasBlock_) vorbis_block_clear(&block_);
        if (hasDsp_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // A copy would share libvorbis's allocations and free them twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Open(const VorbisSettings& settings, std::string& error) {
        if (settings.sampleRate <= 0) {
            error = "sample rate must be positive, not " + std::to_string(settings.sampleRate);
            return false;
        }
        // libvorbis would quietly clamp it: say so instead of baking another quality.
        if (!(settings.quality >= -0.1f && settings.quality <= 1.0f)) {
            // NaN fails both comparisons, so the negated range test catches it too.
            error = "quality must be -0.1..1, not " + std::to_string(settings.quality);
            return false;
        }
        if (vorbis_encode_init_vbr(&info_, 1, settings.sampleRate, settings.quality) != 0) {
            error = "libvorbis refuses mono at " + std::to_string(settings.sampleRate) +
                    " Hz, quality " + std::to_string(settings.quality);
            return false;
        }
        // Each step runs only if the one before it succeeded, so hasStream_ alone tells whether
        // all three did, and the flags tell the destructor how far it got.
        hasDsp_ = vorbis_analysis_init(&dsp_, &info_) == 0;
        hasBlock_ = hasDsp_ && vorbis_block_init(&dsp_, &block_) == 0;
        hasStream_ = hasBlock_ && ogg_stream_init(&stream_, settings.streamSerial) == 0;
        if (!hasStream_) {
            error = "libvorbis could not start an encoder";
            return false;
        }
        ogg_packet identification, comments, codebooks;
        // Vorbis requires these three headers first and in this order; a decoder cannot read audio
        // packets without the codebooks.
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // Audio starts on a fresh page, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
        return true;
    }

    // A count of 0 ends the stream (libogg then flushes the last page itself).
    void Write(const float* samples, int count) {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            for (int i = 0; i < count; ++i) {
                const float s = samples[i];
                // The finite check has to come first: clamp would let NaN through and turn
                // infinity into full scale.
                buffer[0][i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
            }
        }
        vorbis_analysis_wrote(&dsp_, count);
        // Draining after each write takes out the finished blocks before more samples are added.
        Drain();
    }

    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

  private:
    // Moves everything that is ready from samples to pages. Blocks overlap and vary in size, so
    // one write may complete several or none; what is left waits inside libvorbis for the next
    // call.
    void Drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                // Packets gather in the stream until a page is full, so many of them produce no
                // page at once.
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page);
            }
        }
    }

    void Append(const ogg_page& page) {
        // A page is its header followed directly by its body, and libogg reuses that memory, so
        // both are copied out now.
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool hasDsp_ = false, hasBlock_ = false, hasStream_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples,
                                          const VorbisSettings& settings, std::string& error) {
    if (samples.empty()) {
        error = "no samples to encode";
        return {};
    }
    VorbisEncoder encoder;
    if (!encoder.Open(settings, error)) return {};
    for (size_t at = 0; at < samples.size(); at += kChunkFrames) {
        // The last chunk takes what is left: 2500 samples go in as 1024, 1024 and 452.
        const size_t count = std::min<size_t>(kChunkFrames, samples.size() - at);
        encoder.Write(samples.data() + at, static_cast<int>(count));
    }
    // Without this end mark the samples still buffered and the last page would be lost.
    encoder.Write(nullptr, 0);
    return encoder.TakeBytes();
}

// Derives the serial from the name instead of a random number, so baking the same sound again
// gives the same bytes.
int StreamSerialFor(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        // The cast makes characters above 127 hash alike whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Dropping the top bit keeps the result from being negative.
    return static_cast<int>(hash & 0x7FFFFFFF);
}

}  // namespace baker
