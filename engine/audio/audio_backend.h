#pragma once
// AudioBackend: the device behind audio sources. A voice plays one clip at a pitch
// and volume, looped or once, and can be paused, resumed and stopped. Backends:
// OpenAL (a device) and NullAudioBackend (silent, same timing by the game clock).
// Scenes reach it as a service: scene.GetService<engine::AudioBackend>(). The backend
// must outlive the scene (sources stop when destroyed) or be unset from it first.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceId {
    std::uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // False for a backend that makes no sound (null, or a device that failed to open).
    virtual bool HasDevice() const = 0;

    virtual VoiceId CreateVoice() = 0;
    // Stops and frees; unknown ids are ignored.
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Starts `clip` from its beginning (restarts a playing or paused voice).
    // pitch >= 0 (1 = normal), volume 0..1.
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float pitch,
                      float volume, bool loop) = 0;
    // Pause keeps the position; Resume continues from it; Stop rewinds.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True while the clip sounds (false when paused, stopped or finished).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float PlaybackPosition(VoiceId voice) const = 0;

    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // Called once a frame by the app loop with the frame's game time.
    virtual void Update(float deltaSeconds) = 0;

    // Plays `clip` once on a voice the backend keeps itself, so the sound outlives
    // whoever asked for it (a tap whose scene reloads at once is heard in full).
    // Finished one-shot voices are freed on the next call. Returns the voice, or an
    // invalid id for a missing clip.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float pitch = 1.0f,
                        float volume = 1.0f);
    // One-shot voices still sounding.
    size_t PlayingOneShotCount() const;

  private:
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
