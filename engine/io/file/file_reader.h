#pragma once
// ReadWholeFile: every loader's way to read a whole file into memory, bounded by the
// limit of its kind (file_limits.h). The size is checked before reading and again
// while reading, so a file that grows, a pipe or /dev/zero stops at the limit too.
// Decoding what was read is left to the caller.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/file/file_limits.h"

namespace engine {

// The bytes of `file`, or nullopt with `error` naming the file and what failed
// ("<file>: 70.0 MiB is more than the model limit of 64.0 MiB").
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file,
                                                       const FileLimit& limit, std::string& error);
// The same as text.
std::optional<std::string> ReadWholeTextFile(const std::filesystem::path& file,
                                             const FileLimit& limit, std::string& error);

// "1.5 MiB", "300 bytes": sizes as errors show them.
std::string ByteSizeText(std::uint64_t bytes);

}  // namespace engine
