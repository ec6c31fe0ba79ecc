/*
 * Plays sounds nobody else has to look after, on voices listed in oneShots_ and freed by a later
 * call once they end.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>

namespace engine {

VoiceId AudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float pitch,
                                  float volume) {
    // Comes before the clip check, so a call with a null clip still frees finished voices.
    std::erase_if(oneShots_, [this](VoiceId v) {
        if (IsPlaying(v)) return false;
        DestroyVoice(v);
        return true;
    });
    if (!clip) return {};
    const VoiceId voice = CreateVoice();
    if (!voice.IsValid()) return {};
    // A pitch of -1 becomes 0 and a volume of 1.7 becomes 1.
    Play(voice, std::move(clip), std::max(pitch, 0.0f), std::clamp(volume, 0.0f, 1.0f), false);
    oneShots_.push_back(voice);
    return voice;
}

size_t AudioBackend::PlayingOneShotCount() const {
    return static_cast<size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                             [this](VoiceId v) { return IsPlaying(v); }));
}

}  // namespace engine
