/*
 * Takes one scene from start-up to exit code inside Run. The GL context and the sound device open
 * side by side, input and drawing are hooked into the scene, and the loop then steps it until the
 * window closes, the frame limit is reached or the caller's check ends it. The input hook fills
 * the scene's touches and the render hook leads to DrawFrame, which compares a fingerprint of the
 * picture with the last one drawn before spending a render. GLFW's callbacks reach the app through
 * the window's user pointer and feed the mouse source while events are polled.
 */
#include "engine/platform/desktop_app.h"

#include <chrono>
#include <future>
#include <thread>

#include <fmt/format.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/audio/audio_backend.h"
#include "engine/gfx/frame_fingerprint.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/gl_driver.h"
#include "engine/gfx/png_writer.h"
#include "engine/gfx/render_target.h"
#include "engine/log/log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/openal_audio_backend.h"

namespace engine {

namespace {

// GLFW takes plain function pointers, so the callbacks cannot capture the app; Run must set the
// user pointer before it registers them.
DesktopApp& AppOf(GLFWwindow* w) {
    return *static_cast<DesktopApp*>(glfwGetWindowUserPointer(w));
}

// No monitor, no video mode or a rate of 0 gives 60, so the pacer always gets a positive rate.
double DisplayRate() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60.0;
}

}  // namespace

DesktopApp::DesktopApp(DesktopAppDesc desc) : desc_(std::move(desc)) {}

DesktopApp::~DesktopApp() {
    // GL objects go before their context.
    offscreen_.reset();
    multisampled_.reset();
    renderer_.reset();
    window_.Close();
}

ExitCode DesktopApp::Run(Scene& scene) {
    // The sound device opens while the window does: both may wait on a server.
    std::string audioFailure;
    // The task writes audioFailure by reference. The future is declared after the string, so an
    // early return destroys it first, and a std::async future waits for its task there. In the
    // other order the task could write to a dead string.
    std::future<std::unique_ptr<OpenAlAudioBackend>> device = std::async(
        std::launch::async, [&audioFailure] { return OpenAlAudioBackend::Open(audioFailure); });
    GlWindowDesc wd;
    // Headless frames go to offscreen_ at the full size, so the hidden window only has to supply a
    // GL context and can stay small.
    wd.width = desc_.isHeadless ? 64 : desc_.width;
    wd.height = desc_.isHeadless ? 64 : desc_.height;
    wd.title = desc_.title;
    wd.isVisible = !desc_.isHeadless;
    // Never a multisampled window: a software GL spends a tenth of a second setting one
    // up. Multisampling, where the GPU affords it, is an offscreen target (DrawFrame).
    wd.samples = 0;
    if (!window_.Open(wd)) {
        Log::Error(window_.ErrorMessage());
        return window_.Error() == WindowError::NoDisplay ? ExitCode::NoDisplay
                                                         : ExitCode::NoGraphics;
    }
    // No waiting for the screen before the first frame is out.
    window_.SetSwapInterval(0);
    SceneRendererDesc rd;
    rd.assetsRoot = desc_.assetsRoot;
    rd.shadows = desc_.shadows;
    rd.renderScale = desc_.renderScale;
    renderer_ = std::make_unique<SceneRenderer>(rd);
    if (!renderer_->Initialize()) return ExitCode::NoGraphics;
    if (desc_.isHeadless) {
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
    // Blocks until the task has ended, which is also what makes audioFailure readable here without
    // a race.
    std::unique_ptr<OpenAlAudioBackend> opened = device.get();
    if (!opened) Log::Info(audioFailure);
    audio_ = AudioBackendOrFallback(std::move(opened), &scene.Clock());
    // The scene gets a bare pointer; audio_ keeps ownership, so the service is cleared again at
    // the end of Run.
    scene.SetService<AudioBackend>(audio_.get());

    auto* w = static_cast<GLFWwindow*>(window_.Handle());
    glfwSetWindowUserPointer(w, this);
    glfwSetKeyCallback(
        w, [](GLFWwindow* win, int key, int, int action, int) { AppOf(win).OnKey(key, action); });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        AppOf(win).OnMouseButton(button, action);
    });
    glfwSetCursorPosCallback(
        w, [](GLFWwindow* win, double x, double y) { AppOf(win).OnCursor(x, y); });
    glfwSetWindowFocusCallback(
        w, [](GLFWwindow* win, int focused) { AppOf(win).OnFocus(focused == GLFW_TRUE); });
    glfwSetWindowRefreshCallback(w, [](GLFWwindow* win) { AppOf(win).OnRefresh(); });

    // The size is set anew each frame because a resize or fullscreen changes it. Headless keeps
    // the desc's size, as the real window is only 64x64.
    scene.SetInputHook([this](Scene& s) {
        int fw = desc_.width, fh = desc_.height;
        if (!desc_.isHeadless) window_.FramebufferSize(fw, fh);
        s.Touches().SetScreen({fw, fh});
        if (desc_.touchSource)
            desc_.touchSource(s);
        else
            mouse_.NextFrame(s.Touches());
    });
    scene.SetRenderHook([this](Scene& s) { DrawFrame(s); });

    // A step of 0 means real time. Headless falls back to 1/60, so 60 frames are one second of
    // stepped time however fast they run.
    float step =
        desc_.fixedStep > 0.0f ? desc_.fixedStep : (desc_.isHeadless ? 1.0f / 60.0f : 0.0f);
    // A window keeps to the display's rate: vsync may already hold each swap to it, but a
    // frame with nothing new is not swapped, and some drivers never wait.
    FramePacer pacer(desc_.paceFps > 0.0 ? desc_.paceFps : DisplayRate());
    // Read just before the loop so that a real-time first step does not include the time spent
    // starting up.
    double last = glfwGetTime();
    // A maxFrames of 0 runs no frame at all; a negative one sets no limit.
    while (!window_.ShouldClose() && (desc_.maxFrames < 0 || framesRun_ < desc_.maxFrames)) {
        glfwPollEvents();
        double now = glfwGetTime();
        float dt = step > 0.0f ? step : static_cast<float>(now - last);
        last = now;
        scene.Step(dt);
        audio_->Update(scene.Clock().deltaTime);
        ++framesRun_;
        if (desc_.afterFrame && !desc_.afterFrame(scene)) break;
        if (desc_.isHeadless) continue;
        double wait = pacer.WaitAfterFrame(glfwGetTime());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    Log::Info(fmt::format("Frames: {} drawn, {} skipped with nothing new to draw", framesDrawn_,
                          framesSkipped_));
    // The hooks capture this and the service points at audio_, while the scene belongs to the
    // caller and may outlive the app, so nothing of the app may stay in it.
    scene.SetRenderHook({});
    scene.SetInputHook({});
    scene.SetService<AudioBackend>(nullptr);
    // A screenshot that never came due is a failure: 120 frames of 1/60 s reach about 2 s, so one
    // asked for at 3 s ends here.
    if (!desc_.screenshotFile.empty() && !hasTakenScreenshot_) {
        Log::Error(fmt::format("Screenshot {}: the run ended before game time {} s",
                               desc_.screenshotFile.string(), desc_.screenshotAt));
        return ExitCode::ScreenshotFailed;
    }
    return screenshotFailed_ ? ExitCode::ScreenshotFailed : ExitCode::Ok;
}

void DesktopApp::DrawFrame(Scene& scene) {
    int fw = desc_.width, fh = desc_.height;
    if (!offscreen_) window_.FramebufferSize(fw, fh);
    // The small tolerance absorbs float rounding: a clock that has summed its steps to 0.99995
    // still counts as having reached 1.0.
    bool isScreenshotDue = !desc_.screenshotFile.empty() && !hasTakenScreenshot_ &&
                           scene.Clock().time + 1e-4f >= desc_.screenshotAt;
    // The same picture as the last one drawn: the window keeps showing that one.
    std::uint64_t fingerprint = FrameFingerprint(scene, fw, fh);
    // A due screenshot forces a draw even when nothing changed, since its pixels are read back
    // from this frame.
    if (!mustDraw_ && !isScreenshotDue && fingerprint == drawnFingerprint_) {
        ++framesSkipped_;
        return;
    }
    mustDraw_ = false;
    drawnFingerprint_ = fingerprint;
    ++framesDrawn_;
    if (offscreen_)
        offscreen_->Bind();
    else
        BindWindowTarget(fw, fh);
    renderer_->Render(scene, fw, fh);
    // Must come before the screenshot, which reads the window's back buffer and not the
    // multisampled target.
    if (multisampled_ && multisampled_->Width() > 0) multisampled_->BlitToWindow();
    if (isScreenshotDue) {
        // Set whatever the outcome, so a failed write is not tried again every frame;
        // screenshotFailed_ carries it to the exit code.
        hasTakenScreenshot_ = true;
        screenshotFailed_ = !TakeScreenshot(fw, fh);
    }
    // Swapping comes after the screenshot because the back buffer's contents are undefined once
    // swapped.
    if (!offscreen_) {
        window_.SwapBuffers();
        if (framesDrawn_ == 1) window_.SetSwapInterval(1);
    }
}

void DesktopApp::BindWindowTarget(int width, int height) {
    RenderTarget::BindWindow();
    // A minimised window can report a size of 0, for which no target can be made.
    if (!multisampled_ || width <= 0 || height <= 0) return;
    if (multisampled_->Width() == width && multisampled_->Height() == height) {
        multisampled_->Bind();
        return;
    }
    // A new size (resize, fullscreen): a new target, or plain drawing if it fails.
    if (!multisampled_->Create(width, height, desc_.samples)) {
        Log::Warning("Renderer: no multisampled target; the window draws without one");
        // Dropping the target makes the change last: later frames draw straight to the window and
        // do not try to create it again.
        multisampled_.reset();
        RenderTarget::BindWindow();
    }
}

bool DesktopApp::TakeScreenshot(int width, int height) {
    PixelImage image;
    if (offscreen_) {
        image = offscreen_->Read();
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        image = RenderTarget::ReadBound(width, height);
    }
    if (!WritePng(desc_.screenshotFile, image)) return false;
    Log::Info(fmt::format("Screenshot written: {}", desc_.screenshotFile.string()));
    return true;
}

// Scales by framebuffer over window size, which differ on high-density displays. In a 540x960
// window with a 1080x1920 framebuffer, the cursor at (270, 240) becomes (540, 1920 - 480) = (540,
// 1440).
Vec2 DesktopApp::CursorToFramebuffer(double x, double y) const {
    auto* w = static_cast<GLFWwindow*>(window_.Handle());
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    // GLFW's cursor runs from the top-left; touches from the bottom-left.
    return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

void DesktopApp::OnKey(int key, int action) {
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) window_.RequestClose();
    if (key == GLFW_KEY_F11) window_.ToggleFullscreen();
}

void DesktopApp::OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action == GLFW_REPEAT) return;
    double x = 0, y = 0;
    // The button callback carries no position, so the cursor is asked for here.
    glfwGetCursorPos(static_cast<GLFWwindow*>(window_.Handle()), &x, &y);
    mouse_.OnButton(action == GLFW_PRESS, CursorToFramebuffer(x, y));
}

void DesktopApp::OnCursor(double x, double y) {
    mouse_.OnMove(CursorToFramebuffer(x, y));
}

// The release may go to another window once focus is gone, so a held press is cancelled here or
// the finger could stay down.
void DesktopApp::OnFocus(bool isFocused) {
    if (!isFocused && mouse_.IsPressed()) mouse_.OnCancel();
}

}  // namespace engine
