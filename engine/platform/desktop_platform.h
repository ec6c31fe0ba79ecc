#pragma once
// DesktopPlatform: frames in a GLFW window with an OpenGL 3.3 context: real time (or a
// fixed step), the mouse as finger 0, F11 for fullscreen, Esc to quit, drawing through
// SceneRenderer, PNG screenshots at a game time, and the pictures the game asks to keep
// (PNG files in the player's pictures folder). Offscreen, it draws into a target
// of the description's size at a fixed step behind a hidden window (screenshots of
// headless runs; the GL context still needs a display).

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/gfx/scene_renderer.h"
#include "engine/input/mouse_touch_source.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_pictures.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/platform.h"

namespace engine {

class OpenAlAudioBackend;
class RenderTarget;

struct DesktopDesc : PlatformDesc {
    std::string title = "Facesling";
    // No window on screen: frames go to an offscreen target of width x height.
    bool isOffscreen = false;
    bool isFullscreen = false;  // a window starts fullscreen (F11 toggles)
    // Frames a second a window keeps to when vsync does not: 0 = the display's rate, or
    // 60 when it reports none. Offscreen runs go as fast as they can.
    double paceFps = 0.0;
    std::filesystem::path screenshotFile;  // empty = none
    float screenshotAt = 0.0f;             // game seconds
    int samples = 4;                       // MSAA; windows drawn by a software GL go without
    float renderScale = 1.0f;              // of the 3D scene, 0.5..1; 0 = chosen from frame times
};

class DesktopPlatform final : public Platform {
  public:
    explicit DesktopPlatform(DesktopDesc desc = {});
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // The window and the renderer (and the sound device, opened meanwhile on a worker
    // thread): NoDisplay or NoGraphics, with a clear message, when they cannot open.
    ExitCode Open() override;
    std::unique_ptr<AudioBackend> TakeSound(const GameClock* clock) override;
    // ScreenshotFailed when a screenshot was asked for and not written.
    ExitCode Run(Scene& scene, FrameCallbacks callbacks) override;
    void Close() override;
    long long FramesRun() const override { return framesRun_; }
    FramePictures* Pictures() override { return &pictures_; }

    bool HasTakenScreenshot() const { return hasTakenScreenshot_; }
    // Frames drawn, and frames whose picture would not have changed (the window kept
    // the last one).
    long long FramesDrawn() const { return loop_ ? loop_->FramesDrawn() : 0; }
    long long FramesSkipped() const { return loop_ ? loop_->FramesSkipped() : 0; }
    // Where the time to the first frame went (ms), logged after it.
    struct StartSplit {
        double contextMs = 0, firstShaderMs = 0, soundWaitMs = 0;
        double firstFrameMs = 0, firstDrawMs = 0, firstSwapMs = 0;
        double totalMs = 0;  // from Open() to the first frame shown
    };
    const StartSplit& Start() const { return start_; }

    // For the window callbacks.
    void OnKey(int key, int action);
    void OnMouseButton(int button, int action);
    void OnCursor(double x, double y);
    void OnFocus(bool isFocused);
    void OnRefresh() {
        if (loop_) loop_->ForgetPicture();
    }

  private:
    static double MsSince(std::chrono::steady_clock::time_point t);
    void LogStart(double firstFrameMs);
    // The run has had the frames it asked for (never, without a limit).
    bool HasRunAllFrames() const { return desc_.maxFrames >= 0 && framesRun_ >= desc_.maxFrames; }
    void DrawFrame(Scene& scene);
    ScreenSize FramebufferSize() const;
    // Binds where the window's frame is drawn: its multisampled target (made at this
    // size when needed) or the window itself.
    void BindWindowTarget(int width, int height);
    bool TakeScreenshot(int width, int height);
    // The frame just drawn, from the offscreen target or the window's back buffer.
    PixelImage ReadFrame(int width, int height);
    Vec2 CursorToFramebuffer(double x, double y) const;

    DesktopDesc desc_;
    GlWindow window_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<RenderTarget> offscreen_;
    std::unique_ptr<RenderTarget> multisampled_;  // GPU windows only, resolved each frame
    // The sound device opening while the window does (both may wait on a server).
    std::future<std::unique_ptr<OpenAlAudioBackend>> sound_;
    std::string soundFailure_;
    MouseTouchSource mouse_;
    std::optional<FrameLoop> loop_;  // set by Run
    FramePictureQueue pictures_;
    long long framesRun_ = 0;
    StartSplit start_;
    std::chrono::steady_clock::time_point openedAt_;
    bool hasTakenScreenshot_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace engine
