#pragma once
// FileLimits: the largest file of each kind the game will read, in one place. The
// shipped assets are far below these; a file above its limit is refused before any
// byte of it is read, so a hostile or runaway file cannot take the memory.

#include <cstdint>

namespace engine {

// A kind of file and the most bytes one may hold.
struct FileLimit {
    const char* kind;        // "model", "image", ...: names the limit in errors
    std::uint64_t maxBytes;  // bytes
    bool isRegularOnly;      // false: pipes and devices are read too, still bounded
};

namespace file_limits {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

inline constexpr FileLimit kModel{"model", 64 * kMiB, true};
inline constexpr FileLimit kImage{"image", 32 * kMiB, true};
inline constexpr FileLimit kSound{"sound", 64 * kMiB, true};
inline constexpr FileLimit kSceneFile{"scene or prefab", 8 * kMiB, true};
inline constexpr FileLimit kFont{"font", 32 * kMiB, true};
inline constexpr FileLimit kPreferences{"preferences file", 1 * kMiB, true};
// A replay may come through a pipe (--replay <(...)); the cap holds while reading.
inline constexpr FileLimit kReplay{"touch replay", 64 * kMiB, false};

// Decoded images: each side and the pixel count (RGBA8: 64 MiB at the most).
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = 4096ull * 4096ull;

// JSON nesting (objects and arrays) of scenes, prefabs, preferences and glTF.
inline constexpr int kMaxJsonDepth = 512;
// Files a prefab may pull in below it (prefab in prefab in ...), counting the first.
inline constexpr int kMaxLoadDepth = 32;

}  // namespace file_limits
}  // namespace engine
