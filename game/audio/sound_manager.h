#pragma once
// SoundManager: the scene's named sound effects, one audio source per name (created
// on the manager's own object at initialisation) so that different effects can sound
// at once. Follows the saved sound setting, read once; saving it is UserData's job.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_handle.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"

namespace game {

class SoundManager : public SingletonComponent<SoundManager> {
    FACESLING_COMPONENT(SoundManager)

  public:
    std::vector<engine::AudioClipHandle> seAudioClips;
    std::vector<std::string> seAudioNames;  // the name of the clip at the same position

    // Logs "Sound <name> is not found!" (info) for an unknown name. A pitch of exactly
    // 1 keeps the pitch the last call set.
    void RingSoundEffect(const std::string& name, bool enableOverlap = false, float pitch = 1.0f);
    // Rings the effect once on a voice of the audio backend's own, which a scene load
    // does not stop: for a tap that reloads the scene at once. Same rules as
    // RingSoundEffect for sound off and unknown names; plays at the source's pitch.
    void RingSoundEffectThroughLoad(const std::string& name);
    void StopSoundEffect(const std::string& name);  // unknown names: ignored
    void StopAllSoundEffects();
    // Not saved: the saved setting is read only at initialisation.
    void SwitchSoundActive(bool isActive);

    bool IsSoundActive() const { return _isActive; }
    // The effect's source, or null for an unknown name.
    engine::AudioSource* SourceOf(const std::string& name) const;
    size_t SourceCount() const { return _audioSources.size(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;

  private:
    void InitAudioSources();

    std::map<std::string, engine::Ref<engine::AudioSource>> _audioSources;
    bool _isActive = true;
};

}  // namespace game
