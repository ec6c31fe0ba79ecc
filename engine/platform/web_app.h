#pragma once
// WebApp: runs a scene in a browser page (emscripten): the browser's frame loop, a
// WebGL2 canvas that follows its CSS size times the device pixel ratio, touch points
// (each finger with its id) and the mouse as touches, saved progress in local storage,
// sound through the browser's OpenAL, a clear page notice when WebGL is missing or
// its context is lost, and a new renderer when the context comes back. The page (HTML
// shell) owns layout and how notices look; building the scene is the caller's job.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/scene_renderer.h"
#include "engine/io/preference_store.h"
#include "engine/math/vec2.h"
#include "engine/platform/web_touch_source.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioBackend;
struct GameClock;

struct WebAppDesc {
    std::string canvas = "#canvas";  // CSS selector of the page's canvas
    std::filesystem::path assetsRoot = "/assets";
    bool shadows = true;
    float maxPixelRatio = 3.0f;  // sharper than this costs fill rate for nothing
};

class WebApp {
  public:
    using FrameStep = std::function<void(float deltaSeconds)>;
    // One fixed-step frame of a run that must not depend on real time; false once the
    // run is over.
    using FixedFrame = std::function<bool()>;
    using Probe = std::function<std::string(WebApp& app)>;

    explicit WebApp(WebAppDesc desc = {});
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Creates the WebGL2 context and the renderer. False when the browser has no
    // WebGL2 (the page is told, with a message for the player).
    bool Open();

    // Saved progress in local storage; in memory (and a banner says so) when the
    // browser refuses storage.
    static std::unique_ptr<PreferenceStore> CreatePreferenceStore();
    // The browser's OpenAL, woken on the first touch; the null backend without it.
    static std::unique_ptr<AudioBackend> CreateAudio(const GameClock* clock);

    // The scene's input step for this page's fingers and mouse (whoever owns the
    // scene's input hook calls it).
    Scene::FrameHook InputHook();
    // Hooks the scene's render step and hands frames to the browser; each frame calls
    // `step` with the real frame time. Returns at once: the page keeps running after
    // main() returns, so the app and the scene must outlive it.
    void Start(Scene& scene, FrameStep step);
    // Like Start, for replays: each browser frame runs `frame` as often as fits in
    // `budgetMs` of real time (the result never depends on how many), drawing only the
    // latest state, a few times a second. After the run is over the page keeps showing it.
    void StartFixedStep(Scene& scene, FixedFrame frame, double budgetMs = 30.0);

    // Logs `message` and shows it over the game: nothing can be played after it.
    static void ReportFatal(const std::string& message);

    // A JSON text for the page's scripts (tests, diagnostics): Module._facesling_probe.
    void SetProbe(Probe probe) { probe_ = std::move(probe); }
    const char* RunProbe();

    // Framebuffer pixels (origin bottom-left) to the canvas's CSS pixels (top-left).
    Vec2 FramebufferToCss(Vec2 framebuffer) const;
    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    bool IsContextLost() const { return isContextLost_; }
    int FramesRun() const { return framesRun_; }

    // For the browser's callbacks.
    void Tick();
    void OnPointer(int key, int kind, double cssX, double cssY);  // canvas CSS pixels
    void OnMouse(int kind, double clientX, double clientY);       // viewport CSS pixels
    void OnContextLost();
    void OnContextRestored();
    void OnBlur() { touches_.CancelAll(); }

  private:
    void FollowCanvasSize();
    void RunFixedBatch();
    void DrawFrame(Scene& scene);
    Vec2 CssToFramebuffer(double x, double y) const;

    WebAppDesc desc_;
    int context_ = 0;  // the WebGL context handle
    std::unique_ptr<SceneRenderer> renderer_;
    WebTouchSource touches_;
    Scene* scene_ = nullptr;  // set by Start; the caller keeps it alive for the page's life
    FrameStep step_;
    static constexpr double kFixedDrawIntervalMs = 250.0;
    FixedFrame fixedFrame_;
    double fixedBudgetMs_ = 0.0;
    double lastFixedDrawMs_ = -1e9;
    bool isDrawing_ = true;  // off while a fixed-step batch runs
    Probe probe_;
    std::string probeText_;
    double lastTimeMs_ = 0.0;
    double cssWidth_ = 1.0, cssHeight_ = 1.0;
    int framebufferWidth_ = 1, framebufferHeight_ = 1;
    bool isContextLost_ = false;
    bool hasDrawnFirstFrame_ = false;
    int framesRun_ = 0;
};

}  // namespace engine
