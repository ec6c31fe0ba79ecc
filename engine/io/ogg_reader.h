#pragma once
// ReadOgg: decodes an Ogg Vorbis file held in memory (stb_vorbis) to 16-bit PCM.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/io/pcm_sound.h"

namespace engine {

// nullopt with `error` set when the data is not a readable Ogg Vorbis stream.
std::optional<PcmSound> ReadOgg(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
