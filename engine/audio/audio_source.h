#pragma once
// AudioSource: plays one clip on the scene's audio backend at a pitch and volume,
// looped or once. Without a backend service it stays silent, reports not playing and
// logs one warning. The sound itself is the backend's job.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip_handle.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource final : public Component {
    FACESLING_COMPONENT(AudioSource)

  public:
    bool playWhenEnabled = false;  // plays when enabled

    const AudioClipHandle& Clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(AudioClipHandle clip);
    float Pitch() const { return pitch_; }
    // Clamped to >= 0; NaN is refused with a warning.
    void SetPitch(float pitch);
    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool IsLooping() const { return loop_; }
    void SetLoop(bool loop);

    // Starts the clip from its beginning.
    void Play();
    void Stop();
    // Pause keeps the position; UnPause (= Resume) continues a paused source only.
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip (0 when silent or stopped).
    float Time() const;

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    // The scene's backend with this source's voice on it, or null (warned once).
    AudioBackend* Backend();
    AudioBackend* CurrentBackend() const;

    AudioClipHandle clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool loop_ = false;

    // runtime
    AudioBackend* voiceBackend_ =
        nullptr;  // backend the voice lives on (a service, not a scene object)
    VoiceId voice_;
    bool warnedNoBackend_ = false;
};

}  // namespace engine
