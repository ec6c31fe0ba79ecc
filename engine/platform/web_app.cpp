#include "engine/platform/web_app.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include "engine/audio/audio_backend.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/render_target.h"
#include "engine/io/browser_preference_store.h"
#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/openal_audio_backend.h"
#include "engine/platform/web_app_browser.h"

// The page's scripts read the app's state through this (see web/ and tests/web/).
extern "C" EMSCRIPTEN_KEEPALIVE const char* facesling_probe(engine::WebApp* app) {
    return app ? app->RunProbe() : "{}";
}

namespace engine {

namespace {

enum PointerKind { kPress = 0, kMove = 1, kRelease = 2, kCancel = 3 };

WebApp& AppOf(void* user) {
    return *static_cast<WebApp*>(user);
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
        AppOf(user).OnPointer(key, kind, static_cast<double>(p.targetX),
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
    AppOf(user).OnMouse(kind, static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnLost(int, const void*, void* user) {
    AppOf(user).OnContextLost();
    return EM_TRUE;  // tells the browser we want the context back
}

EM_BOOL OnRestored(int, const void*, void* user) {
    AppOf(user).OnContextRestored();
    return EM_TRUE;
}

EM_BOOL OnBlurEvent(int, const EmscriptenFocusEvent*, void* user) {
    AppOf(user).OnBlur();
    return EM_FALSE;
}

void TickApp(void* user) {
    AppOf(user).Tick();
}

}  // namespace

WebApp::WebApp(WebAppDesc desc) : desc_(std::move(desc)) {}

WebApp::~WebApp() {
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebApp::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;  // the toon outline marks the model in the stencil
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
        emscripten_webgl_create_context(desc_.canvas.c_str(), &attrs);
    if (ctx <= 0) {
        Log::Error(fmt::format("WebGL 2 context on {} could not be created (code {})", desc_.canvas,
                               static_cast<int>(ctx)));
        web::ShowPageNotice(web::kNoticeNoWebGl,
                            "This browser cannot show the game: WebGL 2 is not available.");
        return false;
    }
    context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    FollowCanvasSize();

    SceneRendererDesc rd;
    rd.assetsRoot = desc_.assetsRoot;
    rd.shadows = desc_.shadows;
    renderer_ = std::make_unique<SceneRenderer>(rd);
    if (!renderer_->Initialize()) {
        web::ShowPageNotice(web::kNoticeNoWebGl,
                            "This browser cannot show the game: its shaders did not compile.");
        return false;
    }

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
    web::InstallAudioUnlock();
    return true;
}

std::unique_ptr<PreferenceStore> WebApp::CreatePreferenceStore() {
    if (web::IsStorageAvailable())
        return std::make_unique<BrowserPreferenceStore>(web::LocalStorageCalls());
    web::ShowPageNotice(web::kNoticeStorage,
                        "This browser blocks storage: progress will be lost when the page closes.");
    return std::make_unique<BrowserPreferenceStore>();  // memory, with its own warning
}

std::unique_ptr<AudioBackend> WebApp::CreateAudio(const GameClock* clock) {
    return CreateAudioBackend(clock);
}

void WebApp::ReportFatal(const std::string& message) {
    Log::Error(message);
    web::ShowPageNotice(web::kNoticeError, message);
}

Scene::FrameHook WebApp::InputHook() {
    return [this](Scene& s) {
        s.Touches().SetScreen({framebufferWidth_, framebufferHeight_});
        touches_.NextFrame(s.Touches());
    };
}

void WebApp::Start(Scene& scene, FrameStep step) {
    scene_ = &scene;
    step_ = std::move(step);
    scene.SetRenderHook([this](Scene& s) { DrawFrame(s); });
    web::PublishApp(this);
    lastTimeMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(TickApp, this, 0, EM_FALSE);
}

void WebApp::StartFixedStep(Scene& scene, FixedFrame frame, double budgetMs) {
    fixedFrame_ = std::move(frame);
    fixedBudgetMs_ = budgetMs;
    Start(scene, nullptr);
}

void WebApp::Tick() {
    if (!scene_) return;
    if (fixedFrame_) {
        RunFixedBatch();
        return;
    }
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - lastTimeMs_) / 1000.0);
    lastTimeMs_ = now;
    if (framesRun_ == 0 || dt <= 0.0f) dt = 1.0f / 60.0f;
    FollowCanvasSize();
    if (step_)
        step_(dt);
    else
        scene_->Step(dt);
    ++framesRun_;
}

void WebApp::RunFixedBatch() {
    FollowCanvasSize();
    // Real time only decides how many frames run now, never what a frame does.
    const double start = emscripten_get_now();
    isDrawing_ = false;
    bool isRunning = fixedFrame_();
    while (isRunning && emscripten_get_now() - start < fixedBudgetMs_) isRunning = fixedFrame_();
    isDrawing_ = true;
    // Drawing (in software, on test machines) costs more than many frames of play: the
    // page shows the run's progress a few times a second, and its end.
    if (!isRunning || start - lastFixedDrawMs_ >= kFixedDrawIntervalMs) {
        lastFixedDrawMs_ = start;
        DrawFrame(*scene_);
    }
    ++framesRun_;
}

void WebApp::FollowCanvasSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(desc_.canvas.c_str(), &w, &h) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        w < 1 || h < 1)
        return;
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0,
                              static_cast<double>(desc_.maxPixelRatio));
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

void WebApp::DrawFrame(Scene& scene) {
    if (!renderer_ || isContextLost_ || !isDrawing_) return;  // the clock runs on meanwhile
    if (emscripten_is_webgl_context_lost(context_)) {
        OnContextLost();
        return;
    }
    RenderTarget::BindWindow();
    renderer_->Render(scene, framebufferWidth_, framebufferHeight_);
    if (!hasDrawnFirstFrame_) {
        hasDrawnFirstFrame_ = true;
        web::ShowPageNotice(web::kNoticeFirstFrame, "");
    }
}

Vec2 WebApp::CssToFramebuffer(double x, double y) const {
    double sx = framebufferWidth_ / cssWidth_;
    double sy = framebufferHeight_ / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight_ - y * sy)};
}

Vec2 WebApp::FramebufferToCss(Vec2 fb) const {
    double sx = cssWidth_ / framebufferWidth_;
    double sy = cssHeight_ / framebufferHeight_;
    return {static_cast<float>(fb.x * sx), static_cast<float>((framebufferHeight_ - fb.y) * sy)};
}

void WebApp::OnPointer(int key, int kind, double cssX, double cssY) {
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

void WebApp::OnMouse(int kind, double clientX, double clientY) {
    double left = 0.0, top = 0.0;
    web::ElementOrigin(desc_.canvas.c_str(), left, top);
    OnPointer(WebTouchSource::kMouseKey, kind, clientX - left, clientY - top);
}

void WebApp::OnContextLost() {
    if (isContextLost_) return;
    isContextLost_ = true;
    touches_.CancelAll();
    Log::Warning("WebGL context lost; the page asks the player to reload");
    // Most browsers give the context back (then the game draws again by itself); until
    // then, or if they never do, a reload loses nothing saved.
    web::ShowPageNotice(web::kNoticeGraphicsReset, "Graphics were reset \u2014 tap to reload");
}

void WebApp::OnContextRestored() {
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
    Log::Info("WebGL context restored; graphics rebuilt");
    web::ShowPageNotice(web::kNoticeGraphicsRestored, "");
}

const char* WebApp::RunProbe() {
    probeText_ = probe_ ? probe_(*this) : std::string("{}");
    return probeText_.c_str();
}

}  // namespace engine
