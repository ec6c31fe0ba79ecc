#pragma once
// Builds small media files in memory for the import tests: a .glb with a morph
// target and an embedded PNG, PNG images, and WAV files in several encodings.

#include <cstdint>
#include <string>
#include <vector>

namespace iotest {

// A model: node "Head" (translation 0,1,2) with child "Mouth" (turned 90 degrees
// about y) drawing mesh "mouthMesh": a quad of 4 vertices, 2 triangles, morph targets
// "smile" (weight 0.5) and "blink", a red "Toon" material with "_Hue" 0.25 and a
// 2x1 texture (left pixel green, right pixel blue).
std::vector<std::uint8_t> MakeMouthGlb();

// A w x h PNG; pixel (x, y) counted from the top row has colour `pixel(x, y)`.
std::vector<std::uint8_t> MakePng(int w, int h, std::uint32_t (*pixel)(int x, int y));

// A WAV with the given format code (1 PCM, 3 float), bits and channels, holding
// `samples` (already encoded, little-endian) as its data chunk.
std::vector<std::uint8_t> MakeWav(int format, int bits, int channels, int rate,
                                  const std::vector<std::uint8_t>& data);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace iotest
