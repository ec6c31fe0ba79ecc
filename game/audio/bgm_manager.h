#pragma once
// BgmManager: the scene's background music. One audio source on the manager's own
// object plays a track from a list, or the success jingle, and follows the saved
// sound setting, which it reads once; saving the setting is UserData's job.

#include <vector>

#include "engine/audio/audio_clip_handle.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"

namespace game {

class BgmManager : public SingletonComponent<BgmManager> {
    FACESLING_COMPONENT(BgmManager)

  public:
    std::vector<engine::AudioClipHandle> bgmAudioClips;  // addressed from 0
    engine::AudioClipHandle successAudioClip;

    void PlayBgm() { PlayBgm(0); }
    // An ID outside the list does nothing and keeps what plays.
    void PlayBgm(int ID);
    void PlaySuccessBgm();
    void StopBgm();
    void PauseBgm();
    void ResumeBgm();
    // From the beginning of the current clip, whatever the sound setting.
    void ReplayCurrentBgm();
    // Not saved: the saved setting is read only at initialisation.
    void SwitchSoundActive(bool isActive);

    bool IsSoundActive() const { return _isActive; }
    engine::AudioSource* Source() const { return _source.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
    void BeforeFirstFrame() override;

  private:
    // The source on the own object, or null after a warning (once) when it has none.
    engine::AudioSource* RequireSource();

    engine::Ref<engine::AudioSource> _source;
    bool _isActive = true;
    bool _hasWarnedNoSource = false;
};

}  // namespace game
