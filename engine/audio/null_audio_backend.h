#pragma once
// NullAudioBackend: a silent backend with the same timing as a device: a voice plays
// for its clip's length divided by its pitch, looped voices keep playing. Time comes
// from Update(dt), or from a game clock when one is given. Used when no sound device
// exists (it then logs one warning) and in tests.

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/time/game_clock.h"

namespace engine {

inline constexpr const char* kNoSoundDeviceWarning = "No sound device: audio is silent.";

struct NullAudioBackendDesc {
    // When set, playback follows this clock's game time; otherwise only Update(dt).
    const GameClock* clock = nullptr;
    // Logs kNoSoundDeviceWarning once, at construction.
    bool isFallback = false;
};

class NullAudioBackend final : public AudioBackend {
  public:
    explicit NullAudioBackend(NullAudioBackendDesc desc = {});

    bool HasDevice() const override { return false; }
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
    void Update(float deltaSeconds) override;

    size_t VoiceCount() const;

  private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        std::uint32_t id = 0;  // 0 = free slot
        std::shared_ptr<const AudioClip> clip;
        State state = State::Stopped;
        float position = 0.0f;  // seconds into the clip
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Catches up with the clock (when following one) before any query or change.
    void SyncClock() const;
    static void Advance(Voice& v, float seconds);

    const GameClock* clock_;
    mutable float syncedTime_ = 0.0f;
    mutable std::vector<Voice> voices_;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
