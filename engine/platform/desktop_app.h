#pragma once
// DesktopApp: runs a scene in a GLFW window: the frame loop (scene.Step with the real
// frame time, or a fixed step) paced at the display's rate, the mouse as finger 0, F11
// for fullscreen, Esc to quit, drawing through SceneRenderer only when the picture would
// change, sound through OpenAL (or the null backend), and PNG screenshots at a game
// time. Building the scene is the caller's job.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/scene_renderer.h"
#include "engine/input/mouse_touch_source.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioBackend;

struct DesktopAppDesc {
    int width = 540;  // window size in screen units (headless: framebuffer pixels)
    int height = 960;
    std::string title = "Facesling";
    std::filesystem::path assetsRoot = "assets";
    // No window on screen: frames go to an offscreen target of width x height.
    bool isHeadless = false;
    // Seconds per frame; 0 = real time (headless always steps 1/60 when 0).
    float fixedStep = 0.0f;
    // Frames a second a window keeps to when vsync does not: 0 = the display's rate, or
    // 60 when it reports none. Offscreen runs go as fast as they can.
    double paceFps = 0.0;
    int maxFrames = -1;  // stop after this many frames; -1 = until the window closes
    std::filesystem::path screenshotFile;  // empty = none
    float screenshotAt = 0.0f;             // game seconds
    bool shadows = true;
    int samples = 4;           // MSAA; windows drawn by a software GL go without
    float renderScale = 1.0f;  // of the 3D scene, 0.5..1; 0 = chosen from frame times
    // Replaces the mouse as the source of touches (a bot, a replay); the screen size
    // is set before it runs.
    std::function<void(Scene&)> touchSource;
    // Runs after every frame; returning false ends the run (e.g. a bot is done).
    std::function<bool(Scene&)> afterFrame;
};

class DesktopApp {
  public:
    explicit DesktopApp(DesktopAppDesc desc = {});
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window (logging a clear message and returning NoDisplay or NoGraphics
    // on failure), then runs frames until closed or maxFrames.
    ExitCode Run(Scene& scene);

    // What Run uses; valid while it runs (and after, for tests).
    AudioBackend* Audio() const { return audio_.get(); }
    MouseTouchSource& Mouse() { return mouse_; }
    int FramesRun() const { return framesRun_; }
    // Frames drawn, and frames whose picture would not have changed (the window kept
    // the last one).
    int FramesDrawn() const { return framesDrawn_; }
    int FramesSkipped() const { return framesSkipped_; }
    bool HasTakenScreenshot() const { return hasTakenScreenshot_; }

    // For the window callbacks.
    void OnKey(int key, int action);
    void OnMouseButton(int button, int action);
    void OnCursor(double x, double y);
    void OnFocus(bool isFocused);
    void OnRefresh() { mustDraw_ = true; }

  private:
    void DrawFrame(Scene& scene);
    // Binds where the window's frame is drawn: its multisampled target (made at this
    // size when needed) or the window itself.
    void BindWindowTarget(int width, int height);
    bool TakeScreenshot(int width, int height);
    Vec2 CursorToFramebuffer(double x, double y) const;

    DesktopAppDesc desc_;
    GlWindow window_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<class RenderTarget> offscreen_;
    std::unique_ptr<class RenderTarget> multisampled_;  // GPU windows only, resolved each frame
    MouseTouchSource mouse_;
    int framesRun_ = 0;
    int framesDrawn_ = 0;
    int framesSkipped_ = 0;
    std::uint64_t drawnFingerprint_ = 0;
    bool mustDraw_ = true;  // nothing drawn yet, or the window lost its picture
    bool hasTakenScreenshot_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace engine
