#include "game/audio/bgm_manager.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/core/user_data.h"

namespace game {

void BgmManager::Init() {
    SingletonComponent<BgmManager>::Init();
    _isActive = UserData::SettingSound();
    _source = GetComponent<engine::AudioSource>();
}

void BgmManager::BeforeFirstFrame() {
    // A source set to play by itself must not override a saved "sound off".
    engine::AudioSource* source = RequireSource();
    if (!_isActive && source && source->IsPlaying()) source->Stop();
}

void BgmManager::PlayBgm(int ID) {
    if (ID < 0 || ID >= static_cast<int>(bgmAudioClips.size())) return;
    engine::AudioSource* source = RequireSource();
    if (!source) return;
    if (source->IsPlaying()) source->Stop();
    source->SetClip(bgmAudioClips[static_cast<size_t>(ID)]);
    // With sound off the track is only selected; switching sound on plays it.
    if (_isActive) source->Play();
}

void BgmManager::PlaySuccessBgm() {
    engine::AudioSource* source = RequireSource();
    if (!source) return;
    if (source->IsPlaying()) source->Stop();
    source->SetClip(successAudioClip);
    if (_isActive) source->Play();
}

void BgmManager::StopBgm() {
    engine::AudioSource* source = RequireSource();
    if (source && source->IsPlaying()) source->Stop();
}

void BgmManager::PauseBgm() {
    engine::AudioSource* source = RequireSource();
    if (source && source->IsPlaying()) source->Pause();
}

void BgmManager::ResumeBgm() {
    engine::AudioSource* source = RequireSource();
    if (_isActive && source && !source->IsPlaying()) source->Resume();
}

void BgmManager::ReplayCurrentBgm() {
    engine::AudioSource* source = RequireSource();
    // Nothing selected yet: nothing to replay (and no "no clip" warning).
    if (source && source->Clip()) source->Play();
}

void BgmManager::SwitchSoundActive(bool isActive) {
    if (isActive == _isActive) return;
    _isActive = isActive;
    if (_isActive) {
        ReplayCurrentBgm();
    } else {
        StopBgm();
    }
}

engine::AudioSource* BgmManager::RequireSource() {
    // Looked up again while missing: code may add the source after the manager.
    if (!_source) _source = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = _source.Get();
    if (!source && !_hasWarnedNoSource) {
        _hasWarnedNoSource = true;
        engine::Log::Warning(
            fmt::format("BgmManager on '{}': no AudioSource on the object; the music stays silent.",
                        Owner().Name()));
    }
    return source;
}

void BgmManager::Reflect(engine::FieldVisitor& v) {
    v.List("bgmAudioClips", bgmAudioClips);
    v.Field("successAudioClip", successAudioClip);
}

}  // namespace game
