/*
 * Turns two parallel lists of clips and names into audio sources on the owner, then plays and
 * stops them by name. Init has to run before an effect can be found, since the name map is filled
 * only there. Playing is gated by a flag copied from the saved sound setting; stopping is not.
 * Lookups for a single effect go through SourceOf, which also yields null for a source that has
 * been destroyed.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/user_data.h"

namespace game {

void SoundManager::Init() {
    _isActive = UserData::SettingSound();
    InitAudioSources();
}

void SoundManager::RingSoundEffect(const std::string& name, bool enableOverlap, float pitch) {
    if (!_isActive) return;
    engine::AudioSource* source = SourceOf(name);
    if (!source) {
        engine::Log::Info(fmt::format("Sound {} is not found!", name));
        return;
    }
    if (pitch != 1.0f) source->SetPitch(pitch);
    if (!enableOverlap && source->IsPlaying()) source->Stop();
    // With overlap the playing source restarts: one voice per effect.
    source->Play();
}

void SoundManager::RingSoundEffectThroughLoad(const std::string& name) {
    if (!_isActive) return;
    engine::AudioSource* source = SourceOf(name);
    if (!source) {
        engine::Log::Info(fmt::format("Sound {} is not found!", name));
        return;
    }
    engine::Scene* scene = GetScene();
    auto* backend = scene ? scene->GetService<engine::AudioBackend>() : nullptr;
    // Without a backend the effect's own source stays silent too; it warns once.
    if (!backend) {
        source->Play();
        return;
    }
    // Pitch is read off the named source, so a pitch of 1.5 left by an earlier RingSoundEffect
    // call applies here too.
    backend->PlayOneShot(source->Clip().Get(), source->Pitch(), source->Volume());
}

void SoundManager::StopSoundEffect(const std::string& name) {
    engine::AudioSource* source = SourceOf(name);
    if (source && source->IsPlaying()) source->Stop();
}

void SoundManager::StopAllSoundEffects() {
    for (auto& [name, ref] : _audioSources) {
        engine::AudioSource* source = ref.Get();
        if (source && source->IsPlaying()) source->Stop();
    }
}

void SoundManager::SwitchSoundActive(bool isActive) {
    if (isActive == _isActive) return;
    _isActive = isActive;
    // The flag alone would only hold back new effects, so sources already playing are stopped
    // here.
    if (!_isActive) StopAllSoundEffects();
}

engine::AudioSource* SoundManager::SourceOf(const std::string& name) const {
    auto it = _audioSources.find(name);
    return it == _audioSources.end() ? nullptr : it->second.Get();
}

void SoundManager::InitAudioSources() {
    // Pairs by position up to the shorter list: 5 clips and 3 names give at most 3 sources.
    const size_t n = std::min(seAudioClips.size(), seAudioNames.size());
    if (seAudioClips.size() != seAudioNames.size())
        engine::Log::Warning(
            fmt::format("SoundManager on '{}': {} clips but {} names; the surplus is ignored.",
                        Owner().Name(), seAudioClips.size(), seAudioNames.size()));
    for (size_t i = 0; i < n; ++i) {
        const std::string& name = seAudioNames[i];
        // Tested before AddComponent, so a repeated name leaves no unused source on the owner.
        if (_audioSources.count(name)) continue;  // the first clip under a name wins
        auto& source = Owner().AddComponent<engine::AudioSource>();
        source.SetClip(seAudioClips[i]);
        _audioSources.emplace(name, engine::Ref<engine::AudioSource>(&source));
    }
}

void SoundManager::Reflect(engine::FieldVisitor& v) {
    v.List("seAudioClips", seAudioClips);
    v.List("seAudioNames", seAudioNames);
}

}  // namespace game
