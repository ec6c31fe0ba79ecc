// facesling in a browser page: the web build's entry point, compiled instead of
// main.cpp. Sets up a session with the page's storage and sound and hands it to the
// browser's frame loop; the page keeps running after main() returns.
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/platform/web_app.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/app/app_options.h"
#include "game/app/bot_player.h"
#include "game/app/game_session.h"
#include "game/core/user_data.h"
#include "game/face/face.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/end_ui.h"
#include "game/flow/game_manager.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"

namespace {

const char* StateName(const game::GameManager* gm) {
    if (!gm) return "none";
    switch (gm->state) {
        case game::GameManager::GameState::Start:
            return "start";
        case game::GameManager::GameState::Play:
            return "play";
        case game::GameManager::GameState::End:
            return "end";
    }
    return "none";
}

// The camera that shows `layer` first (lowest depth), if any.
engine::Camera* CameraFor(engine::Scene& scene, int layer) {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : scene.FindObjectsOfType<engine::Camera>())
        if (c->DrawsLayer(layer) && (!best || c->depth < best->depth)) best = c;
    return best;
}

// Where the head is on the page: its centre in CSS pixels, or null.
std::string HeadJson(engine::Scene& scene, engine::WebApp& app) {
    auto* controller = scene.FindObjectOfType<game::FacePartsController>();
    game::Face* face = controller ? controller->face.Get() : nullptr;
    if (!face) return "null";
    engine::SceneObject& head = face->Owner();
    engine::Camera* cam = CameraFor(scene, head.Layer());
    if (!cam) return "null";
    engine::Vec3 s = cam->WorldToScreenPoint(head.GetTransform().Position());
    engine::Vec2 css = app.FramebufferToCss({s.x, s.y});
    return fmt::format("[{},{}]", css.x, css.y);
}

// The parts tray's rectangle on the page (x, y, width, height in CSS pixels), or null.
std::string TrayJson(engine::Scene& scene, engine::WebApp& app) {
    auto* tray = scene.FindObjectOfType<game::PartsSelectUi>();
    auto* rect = tray ? tray->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return "null";
    auto* hit = scene.FindObjectOfType<game::SelectUiHitCheck>();
    engine::Camera* cam = hit ? hit->uiCamera.Get() : nullptr;
    const auto r = rect->GetWorldRect();
    auto toCss = [&](float x, float y) {
        engine::Vec3 s = cam ? cam->WorldToScreenPoint({x, y, 0}) : engine::Vec3{x, y, 0};
        return app.FramebufferToCss({s.x, s.y});
    };
    engine::Vec2 a = toCss(r.x, r.y + r.height);  // top-left on the page
    engine::Vec2 b = toCss(r.x + r.width, r.y);
    return fmt::format("[{},{},{},{}]", a.x, a.y, b.x - a.x, b.y - a.y);
}

// What the page's scripts (and the browser tests) may ask: where play is, and the
// drag a finger would make to aim the active part exactly, in CSS pixels.
std::string Probe(game::GameSession& session, engine::WebApp& app) {
    engine::Scene& scene = session.GetScene();
    game::GameManager* gm = scene.FindObjectOfType<game::GameManager>();
    game::EndUi* end = gm ? gm->endUi.Get() : nullptr;
    bool isEndShown = end && end->Owner().ActiveInHierarchy();
    std::string drag = "null";
    if (gm && gm->state == game::GameManager::GameState::Play) {
        if (auto d = game::BotPlayer::CorrectDrag(scene)) {
            engine::Vec2 a = app.FramebufferToCss(d->start);
            engine::Vec2 b = app.FramebufferToCss(d->end);
            drag = fmt::format("{{\"start\":[{},{}],\"end\":[{},{}]}}", a.x, a.y, b.x, b.y);
        }
    }
    return fmt::format(
        "{{\"frames\":{},\"scene\":\"{}\",\"savedLevel\":{},\"level\":{},\"state\":\"{}\","
        "\"endShown\":{},\"contextLost\":{},\"framebuffer\":[{},{}],\"drag\":{},"
        "\"head\":{},\"tray\":{}}}",
        app.FramesRun(), scene.LoadedSceneName(), game::UserData::Level(), gm ? gm->level : -1,
        StateName(gm), isEndShown, app.IsContextLost(), app.FramebufferWidth(),
        app.FramebufferHeight(), drag, HeadJson(scene, app), TrayJson(scene, app));
}

}  // namespace

int main() {
    auto* app = new engine::WebApp();  // lives as long as the page
    if (!app->Open()) return 1;

    game::AppOptions options;
    options.assetsDir = "/assets";  // the preloaded data file
    options.width = app->FramebufferWidth();
    options.height = app->FramebufferHeight();
    std::string error;
    std::unique_ptr<game::GameSession> session =
        game::GameSession::Create(options, error, engine::WebApp::CreatePreferenceStore());
    if (!session) {
        engine::WebApp::ReportFatal("The game could not start: " + error);
        return 3;
    }
    session->SetAudioBackend(engine::WebApp::CreateAudio(&session->GetScene().Clock()));
    session->SetPlatformInput(app->InputHook());
    if (!session->Start()) {
        engine::WebApp::ReportFatal("The game could not start: its first scene did not load.");
        return 3;
    }
    game::GameSession* s = session.release();  // lives as long as the page
    app->SetProbe([s](engine::WebApp& a) { return Probe(*s, a); });
    app->Start(s->GetScene(), [s](float dt) { s->Frame(dt); });
    return 0;
}
