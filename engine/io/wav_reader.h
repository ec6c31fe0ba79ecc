#pragma once
// ReadWav: decodes a RIFF/WAVE file held in memory: integer PCM of 8, 16, 24 or 32
// bits and 32-bit float, plain or "extensible", any channel count. Other encodings
// are refused with a message; resampling is left to the audio backend.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/io/pcm_sound.h"

namespace engine {

// nullopt with `error` saying what is wrong with the data.
std::optional<PcmSound> ReadWav(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
