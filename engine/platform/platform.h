#pragma once
// What every port (desktop window, browser page, headless loop) shares: the process
// exit codes, one table for all, so a script can tell a bad command line from a
// missing display from a bot that ran out of time.

namespace engine {

enum class ExitCode : int {
    Ok = 0,
    BadUsage = 2,          // the command line is wrong (the message says which option)
    NoDisplay = 3,         // no window system to open a window on
    NoGraphics = 4,        // no OpenGL 3.3 (desktop) or WebGL 2 (browser) context
    ScreenshotFailed = 5,  // --screenshot: the run ended before its time, or the PNG failed
    SetupFailed = 6,       // the assets, the save file or the first scene could not be set up
    BotUnfinished = 7,     // --levels: the bot did not finish them in the frames allowed
};

// For main()'s return value.
constexpr int ExitStatus(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace engine
