#pragma once
// TouchReplay: a recorded touch stream, one entry per frame, and its text form:
//   facesling-touches 1            <- header and version, first line that is not a comment
//   screen 1080 1920               <- optional: the screen it was recorded on
//   frame                          <- one line per frame; this one has no touches
//   frame 0 540 960 began 1 10 20 moved
// Each touch is four words: finger id, x, y (pixels, origin bottom-left), phase
// (began, moved, stationary, ended, cancelled). Lines starting with # are comments.
// Deltas are not stored; reading recomputes them from the finger's previous touch.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/touch_input.h"

namespace engine {

class TouchReplay {
  public:
    using Frame = std::vector<Touch>;

    ScreenSize screen;
    std::vector<Frame> frames;

    // Appends the frame's touches (what --record does each frame).
    void Record(const TouchInput& input) { frames.push_back(input.Touches()); }

    std::string ToText() const;
    // nullopt after logging "<source>:<line>: <what is wrong>"; nothing half-read.
    static std::optional<TouchReplay> Parse(std::string_view text, std::string_view source);
    static std::optional<TouchReplay> Load(const std::filesystem::path& file);
    // False (logged) when the file cannot be written.
    bool Save(const std::filesystem::path& file) const;

    static const char* PhaseName(TouchPhase phase);
    static std::optional<TouchPhase> ParsePhase(std::string_view name);
};

}  // namespace engine
