/*
 * Owns one GLFW window together with GLFW's own start and stop. Open starts the library, creates
 * the window and makes its context current; Close undoes both, and Open calls it first, so
 * reopening is allowed. The other calls check window_: without a window they do nothing, the
 * framebuffer size is 0 x 0, and ShouldClose is true so that a loop ends. GLFW expects window
 * creation, destruction and mode changes on the main thread.
 */
#include "engine/platform/gl_window.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/gfx/gl.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// GLFW keeps one error; the callback keeps its text for the failure message.
thread_local std::string lastGlfwError;

void OnGlfwError(int code, const char* text) {
    // GLFW owns the text and may free it once the callback returns, so it is copied.
    lastGlfwError = text ? text : "unknown GLFW error";
}

GLFWwindow* AsGlfw(void* w) {
    return static_cast<GLFWwindow*>(w);
}

}  // namespace

GlWindow::~GlWindow() {
    Close();
}

bool GlWindow::Open(const GlWindowDesc& desc) {
    Close();
    // May be set before glfwInit, and has to be: otherwise a failed start would leave no text for
    // the message.
    glfwSetErrorCallback(OnGlfwError);
    lastGlfwError.clear();
    // A busy X server may refuse a connection for a moment: try a few times.
    bool isStarted = glfwInit() == GLFW_TRUE;
    // Three tries in all, sleeping 100 ms and then 200 ms between them.
    for (int attempt = 1; !isStarted && attempt < 3; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        isStarted = glfwInit() == GLFW_TRUE;
    }
    if (!isStarted) {
        error_ = WindowError::NoDisplay;
        errorMessage_ = "No display: cannot start the window system (" + lastGlfwError +
                        "). Set DISPLAY, or run under xvfb-run.";
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS gives a core context only when forward compatibility is asked for.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, desc.isVisible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, desc.isResizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, desc.samples);
    GLFWwindow* window =
        glfwCreateWindow(desc.width, desc.height, desc.title.c_str(), nullptr, nullptr);
    if (!window && desc.samples > 0) {
        // Some drivers refuse multisampled windows: go on without.
        glfwWindowHint(GLFW_SAMPLES, 0);
        window = glfwCreateWindow(desc.width, desc.height, desc.title.c_str(), nullptr, nullptr);
    }
    if (!window) {
        error_ = WindowError::NoOpenGl33;
        errorMessage_ = "No OpenGL 3.3 core context could be created (" + lastGlfwError +
                        "). A GPU driver or Mesa with OpenGL 3.3 is needed.";
        // window_ is still null here, so Close would return early; GLFW has to be shut down on
        // this path itself.
        glfwTerminate();
        return false;
    }
    window_ = window;
    glfwMakeContextCurrent(window);
    // The swap interval belongs to the current context, so this follows glfwMakeContextCurrent. A
    // hidden window has no refresh worth waiting for.
    glfwSwapInterval(desc.isVisible ? 1 : 0);
    if (desc.samples > 0) glEnable(GL_MULTISAMPLE);
    windowedWidth_ = desc.width;
    windowedHeight_ = desc.height;
    error_ = WindowError::None;
    errorMessage_.clear();
    return true;
}

void GlWindow::Close() {
    if (!window_) return;
    glfwDestroyWindow(AsGlfw(window_));
    window_ = nullptr;
    glfwTerminate();
}

void GlWindow::FramebufferSize(int& width, int& height) const {
    width = height = 0;
    if (window_) glfwGetFramebufferSize(AsGlfw(window_), &width, &height);
}

bool GlWindow::ShouldClose() const {
    return !window_ || glfwWindowShouldClose(AsGlfw(window_));
}

void GlWindow::RequestClose() {
    if (window_) glfwSetWindowShouldClose(AsGlfw(window_), GLFW_TRUE);
}

void GlWindow::SwapBuffers() {
    if (window_) glfwSwapBuffers(AsGlfw(window_));
}

void GlWindow::SetSwapInterval(int refreshes) {
    if (window_) glfwSwapInterval(refreshes);
}

void GlWindow::ToggleFullscreen() {
    if (!window_) return;
    GLFWwindow* w = AsGlfw(window_);
    if (isFullscreen_) {
        glfwSetWindowMonitor(w, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_,
                             GLFW_DONT_CARE);
        isFullscreen_ = false;
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    // The monitor's current mode, so going fullscreen keeps the desktop's resolution and refresh
    // rate.
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        Log::Warning("Fullscreen: no monitor found; staying in a window");
        return;
    }
    // Saved before the switch: afterwards GLFW would report the fullscreen position and size, and
    // there would be nothing to return to.
    glfwGetWindowPos(w, &windowedX_, &windowedY_);
    glfwGetWindowSize(w, &windowedWidth_, &windowedHeight_);
    glfwSetWindowMonitor(w, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    isFullscreen_ = true;
}

}  // namespace engine
