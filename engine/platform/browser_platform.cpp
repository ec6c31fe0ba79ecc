#include "engine/platform/browser_platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include "engine/audio/audio_backend.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/render_target.h"
#include "engine/io/browser_preference_store.h"
#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/browser_calls.h"
#include "engine/platform/browser_pack_fetch.h"
#include "engine/platform/browser_pictures.h"
#include "engine/platform/openal_audio_backend.h"

// The page's scripts read the app's state through this (see web/ and tests/web/).
extern "C" EMSCRIPTEN_KEEPALIVE const char* facesling_probe(engine::BrowserPlatform* platform) {
    return platform ? platform->RunProbe() : "{}";
}

namespace engine {

namespace {

enum PointerKind { kPress = 0, kMove = 1, kRelease = 2, kCancel = 3 };

BrowserPlatform& PlatformOf(void* user) {
    return *static_cast<BrowserPlatform*>(user);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    int kind = kMove;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = kPress;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = kRelease;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = kCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        if (!p.isChanged) continue;
        // Browser ids are non-negative; the mouse has its own key.
        int key = static_cast<int>(p.identifier & 0x3fffffff);
        PlatformOf(user).OnPointer(key, kind, static_cast<double>(p.targetX),
                                   static_cast<double>(p.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events under a finger
}

// Presses come from the canvas; moves and the release from the whole window, so a
// drag that strays off the canvas (a portrait column on a wide screen) goes on.
EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    int kind = kMove;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = kPress;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = kRelease;
    PlatformOf(user).OnMouse(kind, static_cast<double>(e->clientX),
                             static_cast<double>(e->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnLost(int, const void*, void* user) {
    PlatformOf(user).OnContextLost();
    return EM_TRUE;  // tells the browser we want the context back
}

EM_BOOL OnRestored(int, const void*, void* user) {
    PlatformOf(user).OnContextRestored();
    return EM_TRUE;
}

EM_BOOL OnBlurEvent(int, const EmscriptenFocusEvent*, void* user) {
    PlatformOf(user).OnBlur();
    return EM_FALSE;
}

void TickPlatform(void* user) {
    PlatformOf(user).Tick();
}

}  // namespace

BrowserPlatform::BrowserPlatform(BrowserDesc desc)
    : desc_(std::move(desc)), pictures_(&web::OfferPicture) {}

BrowserPlatform::~BrowserPlatform() {
    Close();
}

void BrowserPlatform::Close() {
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

ExitCode BrowserPlatform::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;  // the toon outline marks the model in the stencil
    attrs.antialias = PixelRatio() < desc_.antialiasBelowPixelRatio ? EM_TRUE : EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer needs nothing beyond WebGL 2 itself; turning on every extension the
    // browser offers is a round trip each, at the start.
    attrs.enableExtensionsByDefault = EM_FALSE;
    // Sized before the context exists, so its buffers are made once at their real size.
    FollowCanvasSize();
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
        emscripten_webgl_create_context(desc_.canvas.c_str(), &attrs);
    if (ctx <= 0) {
        Log::Error(fmt::format("WebGL 2 context on {} could not be created (code {})", desc_.canvas,
                               static_cast<int>(ctx)));
        web::ShowPageNotice(web::kNoticeNoWebGl,
                            "This browser cannot show the game: WebGL 2 is not available.");
        return ExitCode::NoGraphics;
    }
    context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);

    SceneRendererDesc rd;
    rd.assetsRoot = desc_.assetsRoot;
    rd.shadows = desc_.shadows;
    renderer_ = std::make_unique<SceneRenderer>(rd);
    if (!renderer_->Initialize()) {
        web::ShowPageNotice(web::kNoticeNoWebGl,
                            "This browser cannot show the game: its shaders did not compile.");
        return ExitCode::NoGraphics;
    }
    // The GPU process compiles the rest while the launch scene loads, instead of each
    // one stalling the frame that first draws with it.
    renderer_->StartCompiles();

    const char* c = desc_.canvas.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_webglcontextlost_callback(c, this, EM_TRUE, OnLost);
    emscripten_set_webglcontextrestored_callback(c, this, EM_TRUE, OnRestored);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlurEvent);
    if (desc_.withSound) web::InstallAudioUnlock();
    return ExitCode::Ok;
}

std::unique_ptr<PreferenceStore> BrowserPlatform::CreatePreferenceStore() {
    if (web::IsStorageAvailable())
        return std::make_unique<BrowserPreferenceStore>(web::LocalStorageCalls());
    web::ShowPageNotice(web::kNoticeStorage,
                        "This browser blocks storage: progress will be lost when the page closes.");
    return std::make_unique<BrowserPreferenceStore>();  // memory, with its own warning
}

std::unique_ptr<AudioBackend> BrowserPlatform::TakeSound(const GameClock* clock) {
    if (!desc_.withSound) return nullptr;
    return CreateAudioBackend(clock);
}

std::unique_ptr<FetchedAssetPacks> BrowserPlatform::CreateAssetPacks(
    const std::filesystem::path& indexDir, const std::filesystem::path& assetsRoot) {
    return std::make_unique<FetchedAssetPacks>(
        indexDir, assetsRoot, web::PackFetcher(),
        [](const std::string& message) { web::ShowPageNotice(web::kNoticeError, message); });
}

void BrowserPlatform::ReportFatal(const std::string& message) {
    Log::Error(message);
    web::ShowPageNotice(web::kNoticeError, message);
}

ExitCode BrowserPlatform::Run(Scene& scene, FrameCallbacks callbacks) {
    scene_ = &scene;
    loop_.emplace(std::move(callbacks));
    isFinished_ = loop_->IsDone();
    scene.SetRenderHook([this](Scene& s) { DrawFrame(s); });
    web::PublishApp(this);
    lastTimeMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(TickPlatform, this, 0, EM_FALSE);
    return ExitCode::Ok;
}

bool BrowserPlatform::RunOneFrame(float seconds) {
    if (isFinished_) return false;
    // A fixed-step run keeps the screen of its description, as a headless one does.
    ScreenSize screen = desc_.fixedStep > 0.0f ? ScreenSize{desc_.width, desc_.height}
                                               : ScreenSize{framebufferWidth_, framebufferHeight_};
    bool isRunning = loop_->RunFrame({screen, &touches_}, seconds);
    ++framesRun_;
    if (!isRunning || (desc_.maxFrames >= 0 && framesRun_ >= desc_.maxFrames)) {
        isFinished_ = true;
        Log::Info(fmt::format("Run finished after {} frames", framesRun_));
    }
    return !isFinished_;
}

void BrowserPlatform::Tick() {
    if (!scene_) return;
    if (desc_.fixedStep > 0.0f) {
        RunFixedBatch();
        ++browserFrames_;
        return;
    }
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - lastTimeMs_) / 1000.0);
    lastTimeMs_ = now;
    if (browserFrames_ == 0 || dt <= 0.0f) dt = 1.0f / 60.0f;
    FollowCanvasSize();
    RunOneFrame(dt);
    ++browserFrames_;
    if (hasDrawnFirstFrame_ && afterFirstFrame_) std::exchange(afterFirstFrame_, {})();
}

void BrowserPlatform::RunFixedBatch() {
    FollowCanvasSize();
    // Real time only decides how many frames run now, never what a frame does.
    const double start = emscripten_get_now();
    const bool wasFinished = isFinished_;
    isDrawing_ = false;
    bool isRunning = RunOneFrame(desc_.fixedStep);
    while (isRunning && emscripten_get_now() - start < desc_.fixedBudgetMs)
        isRunning = RunOneFrame(desc_.fixedStep);
    isDrawing_ = true;
    // Drawing (in software, on test machines) costs more than many frames of play: the
    // page shows the run's progress a few times a second, and its end.
    if ((isFinished_ && !wasFinished) || start - lastFixedDrawMs_ >= kFixedDrawIntervalMs) {
        lastFixedDrawMs_ = start;
        DrawFrame(*scene_);
    }
}

double BrowserPlatform::PixelRatio() const {
    return std::clamp(emscripten_get_device_pixel_ratio(), 1.0,
                      static_cast<double>(desc_.maxPixelRatio));
}

void BrowserPlatform::FollowCanvasSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(desc_.canvas.c_str(), &w, &h) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        w < 1 || h < 1)
        return;
    double ratio = PixelRatio();
    cssWidth_ = w;
    cssHeight_ = h;
    int fw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    int fh = std::max(1, static_cast<int>(std::lround(h * ratio)));
    if (fw != framebufferWidth_ || fh != framebufferHeight_) {
        framebufferWidth_ = fw;
        framebufferHeight_ = fh;
        emscripten_set_canvas_element_size(desc_.canvas.c_str(), fw, fh);
    }
}

void BrowserPlatform::DrawFrame(Scene& scene) {
    if (!renderer_ || isContextLost_ || !isDrawing_) return;  // the clock runs on meanwhile
    if (emscripten_is_webgl_context_lost(context_)) {
        OnContextLost();
        return;
    }
    // Nothing new: the canvas keeps its last picture as long as this frame leaves the
    // WebGL drawing buffer alone.
    if (!loop_->ShouldDraw(scene, framebufferWidth_, framebufferHeight_, pictures_.IsWaiting()))
        return;
    RenderTarget::BindWindow();
    renderer_->Render(scene, framebufferWidth_, framebufferHeight_);
    if (pictures_.IsWaiting()) {
        // Read before the browser shows the canvas and may clear it.
        RenderTarget::BindWindow();
        pictures_.Deliver(RenderTarget::ReadBound(framebufferWidth_, framebufferHeight_));
    }
    if (!hasDrawnFirstFrame_) {
        hasDrawnFirstFrame_ = true;
        web::ShowPageNotice(web::kNoticeFirstFrame, "");
    }
}

Vec2 BrowserPlatform::CssToFramebuffer(double x, double y) const {
    double sx = framebufferWidth_ / cssWidth_;
    double sy = framebufferHeight_ / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight_ - y * sy)};
}

Vec2 BrowserPlatform::FramebufferToCss(Vec2 fb) const {
    double sx = cssWidth_ / framebufferWidth_;
    double sy = cssHeight_ / framebufferHeight_;
    return {static_cast<float>(fb.x * sx), static_cast<float>((framebufferHeight_ - fb.y) * sy)};
}

void BrowserPlatform::OnPointer(int key, int kind, double cssX, double cssY) {
    if (isContextLost_) return;  // the overlay takes the tap
    Vec2 at = CssToFramebuffer(cssX, cssY);
    switch (kind) {
        case kPress:
            touches_.OnPress(key, at);
            break;
        case kMove:
            touches_.OnMove(key, at);
            break;
        case kRelease:
            touches_.OnRelease(key, at);
            break;
        default:
            touches_.OnCancel(key);
            break;
    }
}

void BrowserPlatform::OnMouse(int kind, double clientX, double clientY) {
    double left = 0.0, top = 0.0;
    web::ElementOrigin(desc_.canvas.c_str(), left, top);
    OnPointer(WebTouchSource::kMouseKey, kind, clientX - left, clientY - top);
}

void BrowserPlatform::OnContextLost() {
    if (isContextLost_) return;
    isContextLost_ = true;
    touches_.CancelAll();
    Log::Warning("WebGL context lost; the page asks the player to reload");
    // Most browsers give the context back (then the game draws again by itself); until
    // then, or if they never do, a reload loses nothing saved.
    web::ShowPageNotice(web::kNoticeGraphicsReset, "Graphics were reset \u2014 tap to reload");
}

void BrowserPlatform::OnContextRestored() {
    // Every GPU object died with the old context, and they all belong to the renderer:
    // a new renderer uploads meshes, textures and glyphs again from the scene's data.
    emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    SceneRendererDesc rd;
    rd.assetsRoot = desc_.assetsRoot;
    rd.shadows = desc_.shadows;
    auto fresh = std::make_unique<SceneRenderer>(rd);
    if (!fresh->Initialize()) {
        Log::Error("WebGL context restored, but the shaders did not compile again");
        return;  // the overlay stays: a reload is the way out
    }
    renderer_ = std::move(fresh);
    isContextLost_ = false;
    if (loop_) loop_->ForgetPicture();
    Log::Info("WebGL context restored; graphics rebuilt");
    web::ShowPageNotice(web::kNoticeGraphicsRestored, "");
}

const char* BrowserPlatform::RunProbe() {
    probeText_ = probe_ ? probe_(*this) : std::string("{}");
    return probeText_.c_str();
}

}  // namespace engine
