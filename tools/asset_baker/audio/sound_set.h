#pragma once
// SoundSet: synthesises the game's sound effects (shoot, stick, star, success, fail,
// button) as mono 44100 Hz Ogg Vorbis files under "Audio/".

#include <string>
#include <vector>

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

inline constexpr int kEffectSampleRate = 44100;
inline constexpr float kEffectQuality = 0.4f;  // libvorbis VBR quality

// Empty, with `error` naming what failed, when a sound cannot be encoded.
std::vector<BakedFile> BuildSoundEffects(std::string& error);

}  // namespace baker
