#include "engine/platform/desktop_platform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/audio/audio_backend.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/gl_driver.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/log/log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/openal_audio_backend.h"
#include "engine/platform/picture_folder.h"

namespace engine {

namespace {

// Valid only after Open has set the user pointer, which it does before registering the callbacks
// that use it.
DesktopPlatform& PlatformOf(GLFWwindow* w) {
    return *static_cast<DesktopPlatform*>(glfwGetWindowUserPointer(w));
}

// The fallback of 60 covers a machine with no monitor and a mode that reports no rate, so the
// pacer is never given 0.
double DisplayRate() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60.0;
}

}  // namespace

DesktopPlatform::DesktopPlatform(DesktopDesc desc)
    : desc_(std::move(desc)), pictures_([](const std::string& name, const PixelImage& image) {
          // Looked up at each save: the player may have moved the folder meanwhile.
          return SaveInPicturesFolder(PictureFolderEnv::FromProcess(), name, image);
      }) {}

DesktopPlatform::~DesktopPlatform() {
    Close();
}

void DesktopPlatform::Close() {
    // GL objects go before their context.
    offscreen_.reset();
    multisampled_.reset();
    renderer_.reset();
    window_.Close();
    // The opening task writes soundFailure_ through this, so it has to end before the members go.
    // After TakeSound the future is no longer valid and there is nothing to wait for.
    if (sound_.valid()) sound_.wait();  // a device nobody took closes with its backend
}

double DesktopPlatform::MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

ExitCode DesktopPlatform::Open() {
    openedAt_ = std::chrono::steady_clock::now();
    // The game reads no typed text, so X11 need not parse the keyboard's compose table
    // for the input context GLFW gives the window: about 7 ms of every start. Set before
    // the sound thread starts, as the environment is not safe to change beside readers.
    setenv("XCOMPOSEFILE", "/dev/null", /*overwrite=*/0);
    if (desc_.withSound)
        sound_ = std::async(std::launch::async,
                            [this] { return OpenAlAudioBackend::Open(soundFailure_); });
    GlWindowDesc wd;
    wd.width = desc_.isOffscreen ? 64 : desc_.width;
    wd.height = desc_.isOffscreen ? 64 : desc_.height;
    wd.title = desc_.title;
    wd.isVisible = !desc_.isOffscreen;
    // Never a multisampled window: a software GL spends a tenth of a second setting one
    // up. Multisampling, where the GPU affords it, is an offscreen target (DrawFrame).
    wd.samples = 0;
    if (!window_.Open(wd)) {
        Log::Error(window_.ErrorMessage());
        return window_.Error() == WindowError::NoDisplay ? ExitCode::NoDisplay
                                                         : ExitCode::NoGraphics;
    }
    start_.contextMs = MsSince(openedAt_);
    if (desc_.isFullscreen && !desc_.isOffscreen) window_.ToggleFullscreen();
    // No waiting for the screen before the first frame is out.
    window_.SetSwapInterval(0);
    SceneRendererDesc rd;
    rd.assetsRoot = desc_.assetsRoot;
    rd.shadows = desc_.shadows;
    rd.renderScale = desc_.renderScale;
    renderer_ = std::make_unique<SceneRenderer>(rd);
    auto shaderStarted = std::chrono::steady_clock::now();
    if (!renderer_->Initialize()) return ExitCode::NoGraphics;
    start_.firstShaderMs = MsSince(shaderStarted);
    if (desc_.isOffscreen) {
        offscreen_ = std::make_unique<RenderTarget>();
        if (!offscreen_->Create(desc_.width, desc_.height, desc_.samples))
            return ExitCode::NoGraphics;
    } else if (desc_.samples > 1) {
        GlDriver driver = GlDriver::Current();
        // Four samples a pixel would triple a CPU-drawn frame at phone sizes.
        if (driver.isSoftware)
            Log::Info(fmt::format("Renderer: {} draws on the CPU; the window has no multisampling",
                                  driver.renderer));
        else
            multisampled_ = std::make_unique<RenderTarget>();
    }

    auto* w = static_cast<GLFWwindow*>(window_.Handle());
    glfwSetWindowUserPointer(w, this);
    glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int) {
        PlatformOf(win).OnKey(key, action);
    });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        PlatformOf(win).OnMouseButton(button, action);
    });
    glfwSetCursorPosCallback(
        w, [](GLFWwindow* win, double x, double y) { PlatformOf(win).OnCursor(x, y); });
    glfwSetWindowFocusCallback(
        w, [](GLFWwindow* win, int focused) { PlatformOf(win).OnFocus(focused == GLFW_TRUE); });
    glfwSetWindowRefreshCallback(w, [](GLFWwindow* win) { PlatformOf(win).OnRefresh(); });
    return ExitCode::Ok;
}

// Hands the device over once: get() empties the future, so a second call returns null, as does a
// run without sound. A device that failed to open is logged and goes to AudioBackendOrFallback as
// null.
std::unique_ptr<AudioBackend> DesktopPlatform::TakeSound(const GameClock* clock) {
    if (!sound_.valid()) return nullptr;
    auto waitStarted = std::chrono::steady_clock::now();
    // Waits for whatever is left of the opening; soundFailure_ may be read only after this, as the
    // task writes it.
    std::unique_ptr<OpenAlAudioBackend> opened = sound_.get();
    start_.soundWaitMs = MsSince(waitStarted);
    if (!opened) Log::Info(soundFailure_);
    return AudioBackendOrFallback(std::move(opened), clock);
}

// Offscreen reports the desc's size, since the hidden window's own 64x64 is not what gets drawn.
ScreenSize DesktopPlatform::FramebufferSize() const {
    ScreenSize size{desc_.width, desc_.height};
    if (!offscreen_) window_.FramebufferSize(size.width, size.height);
    return size;
}

ExitCode DesktopPlatform::Run(Scene& scene, FrameCallbacks callbacks) {
    if (!renderer_) {
        Log::Error("Desktop platform: Run before a successful Open");
        return ExitCode::NoGraphics;
    }
    scene.SetRenderHook([this](Scene& s) { DrawFrame(s); });
    const float step =
        desc_.fixedStep > 0.0f ? desc_.fixedStep : (desc_.isOffscreen ? 1.0f / 60.0f : 0.0f);
    // A window keeps to the display's rate: vsync may already hold each swap to it, but a
    // frame with nothing new is not swapped, and some drivers never wait.
    FramePacer pacer(desc_.paceFps > 0.0 ? desc_.paceFps : DisplayRate());
    FrameLoop& loop = loop_.emplace(std::move(callbacks));
    double last = glfwGetTime();
    bool isRunning = !loop.IsDone();
    while (isRunning && !window_.ShouldClose() && !HasRunAllFrames()) {
        glfwPollEvents();
        double now = glfwGetTime();
        float dt = step > 0.0f ? step : static_cast<float>(now - last);
        last = now;
        auto frameStarted = std::chrono::steady_clock::now();
        isRunning = loop.RunFrame({FramebufferSize(), &mouse_}, dt);
        ++framesRun_;
        if (framesRun_ == 1) LogStart(MsSince(frameStarted));
        // The last frame waits for no beat: the run is over, and a one-frame start would
        // otherwise end a whole display period late.
        if (desc_.isOffscreen || !isRunning || HasRunAllFrames()) continue;
        double wait = pacer.WaitAfterFrame(glfwGetTime());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    Log::Info(fmt::format("Frames: {} drawn, {} skipped with nothing new to draw",
                          loop.FramesDrawn(), loop.FramesSkipped()));
    scene.SetRenderHook({});
    if (!desc_.screenshotFile.empty() && !hasTakenScreenshot_) {
        Log::Error(fmt::format("Screenshot {}: the run ended before game time {} s",
                               desc_.screenshotFile.string(), desc_.screenshotAt));
        return ExitCode::ScreenshotFailed;
    }
    return screenshotFailed_ ? ExitCode::ScreenshotFailed : ExitCode::Ok;
}

void DesktopPlatform::DrawFrame(Scene& scene) {
    int fw = desc_.width, fh = desc_.height;
    if (!offscreen_) window_.FramebufferSize(fw, fh);
    bool isScreenshotDue = !desc_.screenshotFile.empty() && !hasTakenScreenshot_ &&
                           scene.Clock().time + 1e-4f >= desc_.screenshotAt;
    // The same picture as the last one drawn: the window keeps showing that one.
    if (!loop_->ShouldDraw(scene, fw, fh, isScreenshotDue || pictures_.IsWaiting())) return;
    const bool isFirstDrawn = loop_->FramesDrawn() == 1;
    if (offscreen_)
        offscreen_->Bind();
    else
        BindWindowTarget(fw, fh);
    auto drawStarted = std::chrono::steady_clock::now();
    renderer_->Render(scene, fw, fh);
    if (isFirstDrawn) start_.firstDrawMs = MsSince(drawStarted);
    if (multisampled_ && multisampled_->Width() > 0) multisampled_->BlitToWindow();
    if (isScreenshotDue) {
        hasTakenScreenshot_ = true;
        screenshotFailed_ = !TakeScreenshot(fw, fh);
    }
    if (pictures_.IsWaiting()) pictures_.Deliver(ReadFrame(fw, fh));
    if (!offscreen_) {
        auto swapStarted = std::chrono::steady_clock::now();
        window_.SwapBuffers();
        if (isFirstDrawn) start_.firstSwapMs = MsSince(swapStarted);
        if (isFirstDrawn) window_.SetSwapInterval(1);
    }
}

// The parts do not add up to the total: drawing and showing lie within the first frame, and the
// total also holds whatever the caller did between Open and Run.
void DesktopPlatform::LogStart(double firstFrameMs) {
    start_.firstFrameMs = firstFrameMs;
    start_.totalMs = MsSince(openedAt_);
    Log::Info(fmt::format(
        "Window start: {:.0f} ms: window and GL context {:.0f} ms, first shader {:.0f} ms, "
        "waiting for the sound device {:.0f} ms, first frame {:.0f} ms (drawing it {:.0f} ms, "
        "showing it {:.0f} ms)",
        start_.totalMs, start_.contextMs, start_.firstShaderMs, start_.soundWaitMs,
        start_.firstFrameMs, start_.firstDrawMs, start_.firstSwapMs));
}

void DesktopPlatform::BindWindowTarget(int width, int height) {
    RenderTarget::BindWindow();
    // Plain drawing when there is no multisampling, or when the framebuffer has no area, as with a
    // minimised window.
    if (!multisampled_ || width <= 0 || height <= 0) return;
    if (multisampled_->Width() == width && multisampled_->Height() == height) {
        multisampled_->Bind();
        return;
    }
    // A new size (resize, fullscreen): a new target, or plain drawing if it fails.
    if (!multisampled_->Create(width, height, desc_.samples)) {
        Log::Warning("Renderer: no multisampled target; the window draws without one");
        // Without the target, later calls stop at the check above, so the failure is logged once
        // and not on every frame.
        multisampled_.reset();
        RenderTarget::BindWindow();
    }
}

PixelImage DesktopPlatform::ReadFrame(int width, int height) {
    if (offscreen_) return offscreen_->Read();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return RenderTarget::ReadBound(width, height);
}

bool DesktopPlatform::TakeScreenshot(int width, int height) {
    if (!WritePng(desc_.screenshotFile, ReadFrame(width, height))) return false;
    Log::Info(fmt::format("Screenshot written: {}", desc_.screenshotFile.string()));
    return true;
}

// Cursor positions are in window units and touches in framebuffer pixels. With a 540x960 window
// over an 810x1440 framebuffer the scale is 1.5, so (100, 200) becomes (150, 1440 - 300) = (150,
// 1140).
Vec2 DesktopPlatform::CursorToFramebuffer(double x, double y) const {
    auto* w = static_cast<GLFWwindow*>(window_.Handle());
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    // GLFW's cursor runs from the top-left; touches from the bottom-left.
    return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

void DesktopPlatform::OnKey(int key, int action) {
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) window_.RequestClose();
    if (key == GLFW_KEY_F11) window_.ToggleFullscreen();
}

void DesktopPlatform::OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action == GLFW_REPEAT) return;
    double x = 0, y = 0;
    // GLFW passes no position with a button event, so the press or release is placed where the
    // cursor is now.
    glfwGetCursorPos(static_cast<GLFWwindow*>(window_.Handle()), &x, &y);
    mouse_.OnButton(action == GLFW_PRESS, CursorToFramebuffer(x, y));
}

void DesktopPlatform::OnCursor(double x, double y) {
    mouse_.OnMove(CursorToFramebuffer(x, y));
}

// A button let go over another window might never be reported here, so losing focus cancels the
// press instead of leaving it held.
void DesktopPlatform::OnFocus(bool isFocused) {
    if (!isFocused && mouse_.IsPressed()) mouse_.OnCancel();
}

}  // namespace engine
