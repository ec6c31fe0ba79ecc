#pragma once
// MusicTrack: the gentle background loop (four bars, I-vi-IV-V in C at 96 beats a
// minute: bass, soft chord pad, bell melody, light shaker) as a 22050 Hz mono WAV whose
// end runs straight into its start.

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

inline constexpr int kMusicSampleRate = 22050;
inline constexpr float kMusicBeatsPerMinute = 96.0f;
inline constexpr int kMusicBars = 4;

// Length of the loop in seconds (whole bars).
float MusicLoopSeconds();

BakedFile BuildMusicTrack();

}  // namespace baker
