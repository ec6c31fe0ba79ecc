#pragma once
// DesktopCommandLine: the app loop's command-line options (--headless, --frames,
// --size, --screenshot, --at, --assets) added to the game's CLI11 parser, turned into
// a DesktopAppDesc. The game adds its own options beside them.

#include <string>

#include "engine/platform/desktop_app.h"

namespace CLI {
class App;
}

namespace engine {

struct DesktopCommandLine {
    DesktopAppDesc desc;
    std::string size;  // "WxH"; empty = 1080x1920 headless, 540x960 in a window

    void AddTo(CLI::App& app);
    // Applies the parsed values. False, with `error` saying what is wrong, for a bad
    // size, a negative time, or --at without --screenshot.
    bool Finish(std::string& error);
};

// "1080x1920" -> 1080, 1920; false for anything else or sizes outside 1..16384.
bool ParseFrameSize(const std::string& text, int& width, int& height);

}  // namespace engine
