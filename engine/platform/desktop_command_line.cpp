/*
 * Binds the shared options to a DesktopAppDesc and, once CLI11 has parsed them, checks the values
 * and fills in the frame size. AddTo must come before the parse and Finish after it.
 */
#include "engine/platform/desktop_command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace engine {

namespace {
constexpr int kMaxSide = 16384;
}

// Both numbers must use up their whole side of the first x, so "540x960x2" and "540x 960" fail, as
// does a number too big for int. The outputs are written only on success.
bool ParseFrameSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto rw = std::from_chars(begin, begin + x, w);
    auto rh = std::from_chars(begin + x + 1, end, h);
    if (rw.ec != std::errc() || rw.ptr != begin + x || rh.ec != std::errc() || rh.ptr != end)
        return false;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

// The parser keeps references to these fields, so this object must stay in place until parsing is
// done.
void DesktopCommandLine::AddTo(CLI::App& app) {
    app.add_flag("--headless", desc.isHeadless, "Run with no window (offscreen frames)");
    app.add_option("--frames", desc.maxFrames, "Stop after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--size", size, "Frame size WxH (1080x1920 headless, 540x960 window)");
    app.add_option("--screenshot", desc.screenshotFile, "Write a PNG of one frame to FILE");
    app.add_option("--at", desc.screenshotAt, "Game time of the screenshot, seconds");
    app.add_option("--assets", desc.assetsRoot, "Folder of the game's assets");
}

bool DesktopCommandLine::Finish(std::string& error) {
    if (size.empty()) {
        desc.width = desc.isHeadless ? 1080 : 540;
        desc.height = desc.isHeadless ? 1920 : 960;
    } else if (!ParseFrameSize(size, desc.width, desc.height)) {
        error = "--size: expected WxH with whole numbers from 1 to 16384, got '" + size + "'";
        return false;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(desc.screenshotAt >= 0.0f)) {
        error = "--at: the game time must be zero or more seconds";
        return false;
    }
    if (desc.screenshotAt > 0.0f && desc.screenshotFile.empty()) {
        error = "--at needs --screenshot FILE";
        return false;
    }
    return true;
}

}  // namespace engine
