#pragma once
// Audio file decoding: WAV (8/16/24/32-bit integer PCM, 32-bit float) and Ogg Vorbis
// into AudioClips. Finding files by resource path is left to the resources, which
// call LoadAudioClipFile from their ".wav" / ".ogg" loaders.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Decodes a whole WAV file; null with `error` set ("no data chunk", ...) on failure.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error);
// Decodes a whole Ogg Vorbis file; null with `error` set on failure.
std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error);

// Reads and decodes `file` by its extension (.wav or .ogg). The clip's name is the
// file stem and its path `resourcePath`. Null after logging an error that names the
// file and what was wrong.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::filesystem::path& file,
                                             const std::string& resourcePath);

}  // namespace engine
