#pragma once
// OpenAlAudioBackend: plays voices on a sound device through OpenAL, one AL source per
// voice and one AL buffer per clip. Playing state comes from the AL source itself.
// CreateAudioBackend() falls back to the silent NullAudioBackend (one warning) when no
// device opens. Decoding clips and choosing what plays are left to engine/audio.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/time/game_clock.h"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
  public:
    // Null (logged) when no device or context can be opened.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    // The same, but the reason for a null goes to `failure` instead of the log: for
    // opening on a worker thread while the window opens.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& failure);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    bool HasDevice() const override { return true; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
              bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    float PlaybackPosition(VoiceId voice) const override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    // Frees the buffers of clips that are gone and no longer queued.
    void Update(float deltaSeconds) override;

    size_t VoiceCount() const { return sources_.size(); }

  private:
    OpenAlAudioBackend(void* device, void* context) : device_(device), context_(context) {}
    unsigned SourceOf(VoiceId voice) const;
    // The AL buffer holding `clip`, uploaded on first use; 0 (logged) for clips AL
    // cannot take.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    int StateOf(VoiceId voice) const;

    struct ClipBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    void* device_;
    void* context_;
    std::unordered_map<std::uint32_t, unsigned> sources_;  // voice id -> AL source
    std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
    std::uint32_t nextId_ = 1;
};

// The device backend when one opens, else the null backend (warning once). With
// `clock` the null backend follows that game clock.
std::unique_ptr<AudioBackend> CreateAudioBackend(const GameClock* clock = nullptr);
// What CreateAudioBackend gives, from a device opened beforehand (null = none).
std::unique_ptr<AudioBackend> AudioBackendOrFallback(std::unique_ptr<OpenAlAudioBackend> device,
                                                     const GameClock* clock = nullptr);

}  // namespace engine
