#pragma once
// MusicTrack: the gentle background loop (four bars, I-vi-IV-V in C at 96 beats a
// minute: bass, soft chord pad, bell melody, light shaker) as a 22050 Hz mono Ogg Vorbis
// file whose end runs straight into its start.

#include <cstddef>
#include <string>

#include "tools/asset_baker/bake/baked_file.h"

namespace baker {

inline constexpr int kMusicSampleRate = 22050;
inline constexpr float kMusicBeatsPerMinute = 96.0f;
inline constexpr int kMusicBars = 4;
inline constexpr float kMusicQuality = 0.4f;  // libvorbis VBR quality

// Length of the loop in seconds (whole bars), and in samples: exactly what a decoder
// must give back for the loop to close without a gap.
float MusicLoopSeconds();
size_t MusicLoopSamples();

// Empty bytes, with `error` set, when the encoder refuses.
BakedFile BuildMusicTrack(std::string& error);

}  // namespace baker
