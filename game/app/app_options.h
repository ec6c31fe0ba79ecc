#pragma once
// The facesling command line: what to run (window or headless), for how long, with
// which player (a person or a bot), and where assets and saves live.

#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace game {

// Decoy plays like Perfect but first shoots a second part of a type already on the face
// whenever the tray holds one, so it loses every level that has a decoy.
enum class BotKind { None, Perfect, Sloppy, Random, Decoy };

struct AppOptions {
    bool headless = false;
    int frames = -1;  // stop after this many frames; -1: run until quit or done
    int width = 0;    // 0: the mode's default (540x960 window, 1080x1920 headless)
    int height = 0;
    BotKind bot = BotKind::None;
    int levels = -1;        // stop after the bot finished this many levels; -1: never
    std::string prefsPath;  // empty: the platform's default place
    std::string assetsDir;  // empty: found next to the executable or the source tree
    std::string screenshotPath;
    float screenshotAt = 0.0f;  // seconds of game time
    std::string recordPath;
    std::string replayPath;
    std::string probePath;  // written at exit: the game's state as JSON
    engine::LogLevel logLevel = engine::LogLevel::Info;
    unsigned seed = 1;              // the random bot's dice
    bool botSavesPictures = false;  // the bot taps Save picture on every end screen
    bool fullscreen = false;
    int stateHashEvery = 0;  // print the state hash every N frames; 0: never
    // The 3D scene's share of the window per side, 0.5..1; 0: chosen from frame times
    // (screenshots and offscreen runs draw at 1 unless it is given).
    float renderScale = 0.0f;

    int Width() const { return width > 0 ? width : (headless ? 1080 : 540); }
    int Height() const { return height > 0 ? height : (headless ? 1920 : 960); }
};

struct ParsedOptions {
    std::optional<AppOptions> options;  // empty: exit with `exitCode`
    engine::ExitCode exitCode = engine::ExitCode::Ok;
    std::string message;  // help text or the error, for the console
};

ParsedOptions ParseAppOptions(int argc, const char* const* argv);
const char* BotKindName(BotKind kind);

}  // namespace game
