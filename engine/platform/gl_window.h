#pragma once
// GlWindow: a GLFW window with a current OpenGL 3.3 core context (hidden for tests and
// offscreen frames). Reports why it failed, so callers can print a clear message and
// exit with a distinct code. Drawing is left to engine/gfx.

#include <string>

namespace engine {

enum class WindowError { None, NoDisplay, NoOpenGl33 };

struct GlWindowDesc {
    int width = 540;
    int height = 960;
    std::string title = "Facesling";
    bool isVisible = true;
    bool isResizable = true;
    int samples = 4;  // MSAA on the window's framebuffer; 0 = off
};

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens the window and makes its context current. On failure the error and its
    // message say what was missing.
    bool Open(const GlWindowDesc& desc = {});
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    WindowError Error() const { return error_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

    // The framebuffer in pixels (HiDPI-aware: may exceed the window size).
    void FramebufferSize(int& width, int& height) const;
    bool ShouldClose() const;
    void RequestClose();
    void SwapBuffers();
    // Screen refreshes each swap waits for: 1 = vsync, 0 = none.
    void SetSwapInterval(int refreshes);
    void ToggleFullscreen();
    bool IsFullscreen() const { return isFullscreen_; }

    // The GLFW window, for the app's callbacks (opaque here).
    void* Handle() const { return window_; }

  private:
    void* window_ = nullptr;
    WindowError error_ = WindowError::None;
    std::string errorMessage_;
    bool isFullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 540, windowedHeight_ = 960;
};

}  // namespace engine
