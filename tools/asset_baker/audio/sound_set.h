#pragma once
// SoundSet: synthesises the game's sound effects (shoot, stick, star, success, fail,
// button) as 16-bit mono 44100 Hz WAV files under "Audio/".

#include <vector>

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

inline constexpr int kEffectSampleRate = 44100;

std::vector<BakedFile> BuildSoundEffects();

}  // namespace baker
