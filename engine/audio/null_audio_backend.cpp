/*
 * Keeps a position for each voice and moves it along by elapsed time, making no sound. Time enters
 * by one of two paths: Update's delta when there is no clock, or the clock's reading, which nearly
 * every call first catches up with through SyncClock. Both end in Advance, which ends or wraps a
 * voice. Because queries also catch up, the voice list and the synced time are mutable, and a
 * const call can turn a playing voice into a stopped one.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/math/math_util.h"

namespace engine {

NullAudioBackend::NullAudioBackend(NullAudioBackendDesc desc) : clock_(desc.clock) {
    if (clock_) syncedTime_ = clock_->time;
    if (desc.isFallback) Log::Warning(kNoSoundDeviceWarning);
}

// Reuses the first free slot, but under a fresh id, so a handle to a destroyed voice finds
// nothing.
VoiceId NullAudioBackend::CreateVoice() {
    SyncClock();
    std::uint32_t id = nextId_++;
    for (auto& v : voices_) {
        if (v.id == 0) {
            v = Voice{};
            v.id = id;
            return {id};
        }
    }
    voices_.push_back(Voice{});
    voices_.back().id = id;
    return {id};
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

void NullAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float pitch,
                            float volume, bool loop) {
    // Catching up first keeps earlier time off the new clip: synced at 2.0 s and played at 2.5 s,
    // a query at 2.6 s must count 0.1 s, not 0.6 s.
    SyncClock();
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = std::move(clip);
    // The test is written so that NaN also becomes 0; at pitch 0 a voice stays playing without
    // moving.
    v->pitch = pitch >= 0.0f ? pitch : 0.0f;
    v->volume = Clamp01(volume);
    v->loop = loop;
    v->position = 0.0f;
    // A clip with no samples ends at once, as on a device.
    v->state = v->clip && v->clip->Length() > 0.0f ? State::Playing : State::Stopped;
}

void NullAudioBackend::Pause(VoiceId voice) {
    SyncClock();
    if (Voice* v = Find(voice); v && v->state == State::Playing) v->state = State::Paused;
}

void NullAudioBackend::Resume(VoiceId voice) {
    // Runs while the voice is still paused, so the time spent paused is dropped.
    SyncClock();
    if (Voice* v = Find(voice); v && v->state == State::Paused) v->state = State::Playing;
}

void NullAudioBackend::Stop(VoiceId voice) {
    SyncClock();
    if (Voice* v = Find(voice)) {
        v->state = State::Stopped;
        v->position = 0.0f;
    }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    SyncClock();
    const Voice* v = Find(voice);
    return v && v->state == State::Playing;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    SyncClock();
    const Voice* v = Find(voice);
    return v && v->state == State::Paused;
}

float NullAudioBackend::PlaybackPosition(VoiceId voice) const {
    SyncClock();
    const Voice* v = Find(voice);
    return v ? v->position : 0.0f;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    SyncClock();
    if (Voice* v = Find(voice)) v->pitch = pitch >= 0.0f ? pitch : 0.0f;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    SyncClock();
    if (Voice* v = Find(voice)) v->volume = Clamp01(volume);
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    SyncClock();
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioBackend::Update(float deltaSeconds) {
    if (clock_) {
        SyncClock();  // the clock already carries this frame's time
        return;
    }
    if (!(deltaSeconds > 0.0f)) return;
    for (auto& v : voices_)
        if (v.id != 0) Advance(v, deltaSeconds);
}

size_t NullAudioBackend::VoiceCount() const {
    size_t n = 0;
    for (const auto& v : voices_) n += v.id != 0 ? 1 : 0;
    return n;
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    if (!voice.IsValid()) return nullptr;
    for (auto& v : voices_)
        if (v.id == voice.value) return &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::SyncClock() const {
    if (!clock_) return;
    float elapsed = clock_->time - syncedTime_;
    // Stored even when the clock has gone backwards, so playback holds for that step and counts on
    // from the new time.
    syncedTime_ = clock_->time;
    if (!(elapsed > 0.0f)) return;
    for (auto& v : voices_)
        if (v.id != 0) Advance(v, elapsed);
}

void NullAudioBackend::Advance(Voice& v, float seconds) {
    if (v.state != State::Playing || !v.clip) return;
    float length = v.clip->Length();
    v.position += seconds * v.pitch;
    // Frame times summed in floats fall a hair short of a clip's length: count 0.1 ms
    // before the end as the end, well below anything audible.
    if (v.position < length - 1e-4f) return;
    if (v.loop && length > 0.0f) {
        v.position = std::fmod(v.position, length);
        // A position within 0.1 ms before the end passes through fmod unchanged and must wrap
        // here; 2.35 s in a 2 s clip is already 0.35 s.
        if (v.position >= length - 1e-4f) v.position = 0.0f;
    } else {
        v.state = State::Stopped;
        v.position = 0.0f;
    }
}

}  // namespace engine
