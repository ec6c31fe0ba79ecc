#pragma once
// BrowserPlatform: frames in a browser page (emscripten): the browser's frame loop, a
// WebGL2 canvas that follows its CSS size times the device pixel ratio, touch points
// (each finger with its id) and the mouse as touches, saved progress in local storage,
// sound through the browser's OpenAL, a clear page notice when WebGL is missing or
// its context is lost, and a new renderer when the context comes back. The page (HTML
// shell) owns layout and how notices look. A frame whose picture would not change is
// not drawn: the canvas keeps the last one.
//
// With a fixed step (replays, which must not depend on real time) each browser frame
// runs as many game frames as fit in a time budget, however many that is, and draws
// the latest state a few times a second.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/gfx/scene_renderer.h"
#include "engine/io/fetched_asset_packs.h"
#include "engine/io/preference_store.h"
#include "engine/math/vec2.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_pictures.h"
#include "engine/platform/platform.h"
#include "engine/platform/web_touch_source.h"

namespace engine {

struct BrowserDesc : PlatformDesc {
    BrowserDesc() { assetsRoot = "/assets"; }  // the page's preloaded data file
    std::string canvas = "#canvas";            // CSS selector of the page's canvas
    float maxPixelRatio = 3.0f;                // sharper than this costs fill rate for nothing
    double fixedBudgetMs = 30.0;               // fixed step: game frames per browser frame
    // Multisampled only below this device pixel ratio: on a denser screen an edge's steps
    // are half a CSS pixel or less, and the multisampled buffers are much of a start's
    // cost where the GL is software.
    float antialiasBelowPixelRatio = 2.0f;
};

class BrowserPlatform final : public Platform {
  public:
    using Probe = std::function<std::string(BrowserPlatform& platform)>;

    explicit BrowserPlatform(BrowserDesc desc = {});
    ~BrowserPlatform() override;
    BrowserPlatform(const BrowserPlatform&) = delete;
    BrowserPlatform& operator=(const BrowserPlatform&) = delete;

    // The WebGL2 context and the renderer; NoGraphics (the page told, with a message
    // for the player) when the browser has neither.
    ExitCode Open() override;
    // The browser's OpenAL, woken on the first touch; the silent fallback without it.
    // Opening it takes a while (an audio context): a page asks after its first frame.
    std::unique_ptr<AudioBackend> TakeSound(const GameClock* clock) override;
    // Runs `work` once, between frames, after the first frame has been drawn: what the
    // first picture does not need waits for it.
    void AfterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }
    // Hooks the scene's render step and hands frames to the browser, then returns Ok at
    // once: the page keeps running after main() returns, so this platform, the scene
    // and whatever the callbacks use must live as long as the page. After the run is
    // over (done or maxFrames) the page keeps showing its last frame.
    ExitCode Run(Scene& scene, FrameCallbacks callbacks) override;
    void Close() override;
    long long FramesRun() const override { return framesRun_; }
    // Pictures the game keeps go to the page's share sheet or a download.
    FramePictures* Pictures() override { return &pictures_; }
    bool IsFinished() const { return isFinished_; }

    // Saved progress in local storage; in memory (and a banner says so) when the
    // browser refuses storage.
    static std::unique_ptr<PreferenceStore> CreatePreferenceStore();
    // The packs the build left out of the first download (an index each in
    // `indexDir`), fetched from the page when asked for and written below
    // `assetsRoot`; a pack that cannot be had puts up the page's tap-to-retry notice.
    static std::unique_ptr<FetchedAssetPacks> CreateAssetPacks(
        const std::filesystem::path& indexDir, const std::filesystem::path& assetsRoot);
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
    // Browser frames so far (a fixed-step batch counts once).
    int BrowserFrames() const { return browserFrames_; }
    // Frames drawn, and frames left undrawn with nothing new to show (the canvas kept
    // the last picture). A fixed-step batch's undrawn frames are neither.
    long long FramesDrawn() const { return loop_ ? loop_->FramesDrawn() : 0; }
    long long FramesSkipped() const { return loop_ ? loop_->FramesSkipped() : 0; }

    // For the browser's callbacks.
    void Tick();
    void OnPointer(int key, int kind, double cssX, double cssY);  // canvas CSS pixels
    void OnMouse(int kind, double clientX, double clientY);       // viewport CSS pixels
    void OnContextLost();
    void OnContextRestored();
    void OnBlur() { touches_.CancelAll(); }

  private:
    bool RunOneFrame(float seconds);
    void RunFixedBatch();
    double PixelRatio() const;  // the device's, within 1 and maxPixelRatio
    void FollowCanvasSize();
    void DrawFrame(Scene& scene);
    Vec2 CssToFramebuffer(double x, double y) const;

    BrowserDesc desc_;
    int context_ = 0;  // the WebGL context handle
    std::unique_ptr<SceneRenderer> renderer_;
    WebTouchSource touches_;
    FramePictureQueue pictures_;
    std::optional<FrameLoop> loop_;  // set by Run
    static constexpr double kFixedDrawIntervalMs = 250.0;
    double lastFixedDrawMs_ = -1e9;
    bool isDrawing_ = true;   // off while a fixed-step batch runs
    Scene* scene_ = nullptr;  // set by Run; the caller keeps it alive for the page's life
    Probe probe_;
    std::function<void()> afterFirstFrame_;
    std::string probeText_;
    double lastTimeMs_ = 0.0;
    double cssWidth_ = 1.0, cssHeight_ = 1.0;
    int framebufferWidth_ = 1, framebufferHeight_ = 1;
    bool isContextLost_ = false;
    bool hasDrawnFirstFrame_ = false;
    bool isFinished_ = false;
    long long framesRun_ = 0;
    int browserFrames_ = 0;
};

}  // namespace engine
