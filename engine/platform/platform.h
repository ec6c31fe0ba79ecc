#pragma once
// The contract every port keeps (desktop window, browser page, headless loop): open,
// run frames fed by the game's frame callbacks, close; and the process exit codes,
// one table for all, so a script can tell a bad command line from a missing display
// from a bot that ran out of time.
//
// The game owns the scene's input hook and its sound service; a port hands it the
// screen and the pointer (mouse or fingers) each frame, draws through the scene's
// render hook, and opens a sound device only when its description asks for one.
// Every port runs the same frame body (FrameLoop, frame_loop.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/input/touch_input.h"

namespace engine {

class FramePictures;
class Scene;
class TouchSource;
struct GameClock;

enum class ExitCode : int {
    Ok = 0,
    BadUsage = 2,          // the command line is wrong (the message says which option)
    NoDisplay = 3,         // no window system to open a window on
    NoGraphics = 4,        // no OpenGL 3.3 (desktop) or WebGL 2 (browser) context
    ScreenshotFailed = 5,  // --screenshot: the run ended before its time, or the PNG failed
    SetupFailed = 6,       // the assets, the save file or the first scene could not be set up
    BotUnfinished = 7,     // --levels: the bot did not finish them in the frames allowed
    OutputFailed = 8,      // --record or --probe: the file could not be written at the end
};

// For main()'s return value.
constexpr int ExitStatus(ExitCode code) {
    return static_cast<int>(code);
}

// What every port is told; each port's own description adds what only it knows.
struct PlatformDesc {
    int width = 540;  // a window's size in screen units; offscreen and headless: pixels
    int height = 960;
    std::filesystem::path assetsRoot = "assets";  // where the renderer finds its shaders
    // Seconds per frame; 0: real time (offscreen and headless frames take 1/60 s).
    float fixedStep = 0.0f;
    long long maxFrames = -1;  // stop after this many frames; -1: until done or closed
    bool withSound = false;    // open the sound device (TakeSound hands it over)
    bool shadows = true;
};

// What a port hands the game before each frame.
struct FrameInput {
    ScreenSize screen;               // the framebuffer the frame is drawn to, in pixels
    TouchSource* pointer = nullptr;  // the port's mouse or fingers; null when headless
};

// The game's side of a frame, called by FrameLoop in this order. Only `frame` is needed.
struct FrameCallbacks {
    std::function<void(const FrameInput& input)> input;  // before the frame
    // One frame of the game, `seconds` long: the scene's step (which draws through
    // the scene's render hook) and the sound's update.
    std::function<void(float seconds)> frame;
    std::function<void()> afterFrame;  // bookkeeping once the frame is over
    std::function<bool()> done;        // true once the run is over (a bot finished)
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Opens what frames are shown on (a window, a canvas, nothing) and, when asked, the
    // sound device. Ok, or why not (already logged, with what to do).
    virtual ExitCode Open() = 0;
    // The sound device opened by Open, for the caller to own from now on: the silent
    // fallback (warning once) when none opened; null when the description did not
    // ask for sound. `clock` drives the fallback.
    virtual std::unique_ptr<AudioBackend> TakeSound(const GameClock* clock) = 0;
    // Runs frames of `scene` until `callbacks.done`, maxFrames or the player quits.
    // A browser page returns Ok at once and runs the frames from then on; the scene and
    // the callbacks' captures must then live as long as the page.
    virtual ExitCode Run(Scene& scene, FrameCallbacks callbacks) = 0;
    // Lets go of the window and the GPU objects (the destructor does it too).
    virtual void Close() = 0;
    virtual long long FramesRun() const = 0;
    // Where the game asks for a picture of a drawn frame to keep; null on a port that
    // draws nothing. Lives as long as the port.
    virtual FramePictures* Pictures() { return nullptr; }
};

}  // namespace engine
