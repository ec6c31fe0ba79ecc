/*
 * Drives one voice on the scene's audio backend from a component's settings and lifecycle. Play is
 * the one call that obtains a voice, through Backend(); the setters, Stop, Pause and the queries
 * go through CurrentBackend() and act only while the scene's backend is still the one the voice
 * was made on. Settings are also kept in the component, so a change made without a voice takes
 * effect at the next Play.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/math/math_util.h"
#include "engine/scene/scene.h"

namespace engine {

// --- lifecycle ---------------------------------------------------------------

void AudioSource::OnEnabled() {
    if (playWhenEnabled) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::OnDestroyed() {
    // The backend may have been swapped or removed meanwhile: free only on the one we used.
    if (voice_.IsValid() && voiceBackend_ && voiceBackend_ == CurrentBackend())
        voiceBackend_->DestroyVoice(voice_);
    // With both cleared, later calls find no valid voice and do nothing.
    voice_ = {};
    voiceBackend_ = nullptr;
}

// --- settings ----------------------------------------------------------------

void AudioSource::SetClip(AudioClipHandle clip) {
    // Stops first, because the voice was started with the old clip; the new one is heard only
    // after another Play.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetPitch(float pitch) {
    // NaN needs its own test: it is not less than 0, so the clamp below would let it through. A
    // pitch of -0.5 is stored as 0.
    if (std::isnan(pitch)) {
        Log::Warning(fmt::format("AudioSource on '{}': pitch NaN refused, keeping {}.",
                                 Owner().Name(), pitch_));
        return;
    }
    pitch_ = pitch < 0.0f ? 0.0f : pitch;  // a device cannot play backwards
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->SetPitch(voice_, pitch_);
}

void AudioSource::SetVolume(float volume) {
    // NaN keeps the volume already set, without a warning; 1.4 is stored as 1.
    volume_ = std::isnan(volume) ? volume_ : Clamp01(volume);
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->SetLoop(voice_, loop_);
}

// --- playback ----------------------------------------------------------------

void AudioSource::Play() {
    // A handle that names a path but holds no clip is also false here, and the message then adds
    // that path.
    if (!clip_) {
        Log::Warning(fmt::format("AudioSource on '{}': no clip to play{}.", Owner().Name(),
                                 clip_.Path().empty() ? "" : " (" + clip_.Path() + " not loaded)"));
        return;
    }
    if (AudioBackend* b = Backend()) b->Play(voice_, clip_.Get(), pitch_, volume_, loop_);
}

void AudioSource::Stop() {
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->Stop(voice_);
}

void AudioSource::Pause() {
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioBackend* b = CurrentBackend(); b && voice_.IsValid() && b == voiceBackend_)
        b->Resume(voice_);
}

bool AudioSource::IsPlaying() const {
    AudioBackend* b = CurrentBackend();
    return b && voice_.IsValid() && b == voiceBackend_ && b->IsPlaying(voice_);
}

bool AudioSource::IsPaused() const {
    AudioBackend* b = CurrentBackend();
    return b && voice_.IsValid() && b == voiceBackend_ && b->IsPaused(voice_);
}

float AudioSource::Time() const {
    AudioBackend* b = CurrentBackend();
    return b && voice_.IsValid() && b == voiceBackend_ ? b->PlaybackPosition(voice_) : 0.0f;
}

// --- private -----------------------------------------------------------------

AudioBackend* AudioSource::CurrentBackend() const {
    Scene* scene = GetScene();
    return scene ? scene->GetService<AudioBackend>() : nullptr;
}

AudioBackend* AudioSource::Backend() {
    AudioBackend* b = CurrentBackend();
    if (!b) {
        // The flag is never reset, so repeated Play calls on one source warn once.
        if (!warnedNoBackend_) {
            Log::Warning(fmt::format("AudioSource on '{}': no audio backend, playing silently.",
                                     Owner().Name()));
            warnedNoBackend_ = true;
        }
        return nullptr;
    }
    // An id has meaning only on the backend that issued it, and two backends may both have issued
    // 1, so the pointer is compared as well.
    if (b != voiceBackend_ || !voice_.IsValid()) {
        voiceBackend_ = b;  // a new backend: the old voice went with the old one
        voice_ = b->CreateVoice();
    }
    return b;
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clip_);
    v.Field("pitch", pitch_);
    v.Field("volume", volume_);
    v.Field("loop", loop_);
    v.Field("playWhenEnabled", playWhenEnabled);
    // The visitor can write the fields directly, past the setters, so the limits are applied again
    // here. NaN has no earlier value to fall back on and becomes 1; a pitch of -2 becomes 0.
    if (pitch_ < 0.0f || std::isnan(pitch_)) pitch_ = std::isnan(pitch_) ? 1.0f : 0.0f;
    volume_ = std::isnan(volume_) ? 1.0f : Clamp01(volume_);
}

}  // namespace engine
