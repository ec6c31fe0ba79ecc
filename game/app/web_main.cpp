// facesling in a browser page: the web build's entry point, compiled instead of
// main.cpp. Sets up a session with the page's storage and sound and hands it to the
// browser's frame loop; the page keeps running after main() returns. With --replay
// (the page's ?replay= query) it plays a recorded touch stream at the headless fixed
// step instead, from fresh in-memory progress, printing the same state hash lines.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/io/asset_packs.h"
#include "engine/io/fetched_asset_packs.h"
#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/browser_haptics.h"
#include "engine/platform/browser_platform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/app/app_options.h"
#include "game/app/bot_player.h"
#include "game/app/game_session.h"
#include "game/app/page_options.h"
#include "game/app/state_probe.h"
#include "game/face/face.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/save_picture_button.h"
#include "game/ui/select_ui_hit_check.h"

namespace {

// Where the data file keeps the index of each pack the build left out of it.
constexpr const char* kPackIndexDir = "/packs";

// The camera that shows `layer` first (lowest depth), if any.
engine::Camera* CameraFor(engine::Scene& scene, int layer) {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : scene.FindAll<engine::Camera>())
        if (c->DrawsLayer(layer) && (!best || c->depth < best->depth)) best = c;
    return best;
}

// Where the head is on the page: its centre in CSS pixels, or null.
std::string HeadJson(engine::Scene& scene, engine::BrowserPlatform& app) {
    auto* controller = scene.FindFirst<game::FacePartsController>();
    game::Face* face = controller ? controller->face.Get() : nullptr;
    if (!face) return "null";
    engine::SceneObject& head = face->Owner();
    engine::Camera* cam = CameraFor(scene, head.Layer());
    if (!cam) return "null";
    engine::Vec3 s = cam->ToScreen(head.GetTransform().Position());
    engine::Vec2 css = app.FramebufferToCss({s.x, s.y});
    return fmt::format("[{},{}]", css.x, css.y);
}

// A UI element's rectangle on the page (x, y, width, height in CSS pixels), or null.
std::string RectJson(engine::Scene& scene, engine::BrowserPlatform& app, engine::Component* c) {
    auto* rect = c ? c->Owner().GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return "null";
    auto* hit = scene.FindFirst<game::SelectUiHitCheck>();
    engine::Camera* cam = hit ? hit->uiCamera.Get() : nullptr;
    const auto r = rect->GetWorldRect();
    auto toCss = [&](float x, float y) {
        engine::Vec3 s = cam ? cam->ToScreen({x, y, 0}) : engine::Vec3{x, y, 0};
        return app.FramebufferToCss({s.x, s.y});
    };
    engine::Vec2 a = toCss(r.x, r.y + r.height);  // top-left on the page
    engine::Vec2 b = toCss(r.x + r.width, r.y);
    return fmt::format("[{},{},{},{}]", a.x, a.y, b.x - a.x, b.y - a.y);
}

// How far a replay has got, or null when a person plays.
std::string ReplayJson(const engine::BrowserPlatform& app, long long limit, bool isReplay) {
    if (!isReplay) return "null";
    return fmt::format("{{\"frames\":{},\"limit\":{},\"finished\":{}}}", app.FramesRun(), limit,
                       app.IsFinished());
}

// What the page's scripts (and the browser tests) may ask: where play is, the drag a
// finger would make to aim the active part exactly, and where the tray and the end
// screen's Save picture button are, in CSS pixels.
std::string Probe(game::GameSession& session, engine::BrowserPlatform& app) {
    engine::Scene& scene = session.GetScene();
    auto* save = scene.FindFirst<game::SavePictureButton>();
    if (save && !save->Owner().ActiveInHierarchy()) save = nullptr;  // no end screen yet
    game::GameManager* gm = scene.FindFirst<game::GameManager>();
    std::string drag = "null";
    if (gm && gm->state == game::GameManager::GameState::Play) {
        if (auto d = game::BotPlayer::CorrectDrag(scene)) {
            engine::Vec2 a = app.FramebufferToCss(d->start);
            engine::Vec2 b = app.FramebufferToCss(d->end);
            drag = fmt::format("{{\"start\":[{},{}],\"end\":[{},{}]}}", a.x, a.y, b.x, b.y);
        }
    }
    return fmt::format(
        "{{\"frames\":{},\"drawn\":{},\"skipped\":{},{},\"contextLost\":{},"
        "\"framebuffer\":[{},{}],\"drag\":{},\"head\":{},\"tray\":{},\"savePicture\":{},"
        "\"replay\":{}}}",
        app.BrowserFrames(), app.FramesDrawn(), app.FramesSkipped(),
        game::StateProbeMembers(game::ProbeState(scene)), app.IsContextLost(),
        app.FramebufferWidth(), app.FramebufferHeight(), drag, HeadJson(scene, app),
        RectJson(scene, app, scene.FindFirst<game::PartsSelectUi>()), RectJson(scene, app, save),
        ReplayJson(app, game::GameSession::HeadlessFrameLimit(session.Options()),
                   !session.Options().replayPath.empty()));
}

// The page's arguments: none for play; the replay's otherwise. Null after reporting why.
std::optional<game::AppOptions> PageOptions(int argc, char** argv) {
    game::ParsedOptions parsed =
        game::ParsePageOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        engine::BrowserPlatform::ReportFatal("The game could not start: " + parsed.message);
        return std::nullopt;
    }
    game::AppOptions options = *parsed.options;
    options.assetsDir = "/assets";  // the preloaded data file
    if (!options.replayPath.empty()) {
        // A replay runs as the headless one does, so both reach the same states: its
        // screen size, its silent clock-driven sound, its fixed step.
        options.headless = true;
        options.bot = game::BotKind::None;
        options.recordPath.clear();
        options.screenshotPath.clear();
    }
    return options;
}

void PrintLevelLine(const game::LevelRecord& r) {
    std::printf("%s\n", game::LevelReporter::Format(r).c_str());
    std::fflush(stdout);
}

// Builds the session and hands it to the page's frame loop; false after reporting why.
bool StartGame(game::AppOptions options, engine::BrowserPlatform& app, engine::AssetPacks& packs) {
    const bool isReplay = !options.replayPath.empty();
    if (!isReplay) {
        options.width = app.FramebufferWidth();
        options.height = app.FramebufferHeight();
    }
    // A replay starts from nothing saved, like a fresh --prefs file, and never touches
    // the player's own progress in local storage.
    std::unique_ptr<engine::PreferenceStore> prefs =
        isReplay ? std::make_unique<engine::MemoryPreferenceStore>()
                 : engine::BrowserPlatform::CreatePreferenceStore();
    std::string error;
    std::unique_ptr<game::GameSession> session =
        game::GameSession::Create(options, error, std::move(prefs));
    if (!session) {
        engine::BrowserPlatform::ReportFatal("The game could not start: " + error);
        return false;
    }
    session->GetScene().SetService<engine::AssetPacks>(&packs);
    if (isReplay) {
        session->Reporter() = game::LevelReporter(PrintLevelLine);
    } else {
        session->SetHaptics(std::make_unique<engine::BrowserHaptics>());
        session->SetPictures(app.Pictures());
    }
    if (!session->Start()) {
        engine::BrowserPlatform::ReportFatal(
            "The game could not start: its first scene did not load.");
        return false;
    }
    game::GameSession* s = session.release();  // lives as long as the page
    // The launch screen plays no sound: the device opens once it shows.
    app.AfterFirstFrame([s, &app] {
        if (std::unique_ptr<engine::AudioBackend> sound = app.TakeSound(&s->GetScene().Clock()))
            s->SetAudioBackend(std::move(sound));
    });
    app.SetProbe([s](engine::BrowserPlatform& a) { return Probe(*s, a); });
    return app.Run(s->GetScene(), s->Callbacks()) == engine::ExitCode::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<game::AppOptions> parsed = PageOptions(argc, argv);
    if (!parsed) return engine::ExitStatus(engine::ExitCode::BadUsage);
    const game::AppOptions options = *parsed;
    engine::Log::SetStderrLevel(options.logLevel);
    const bool isReplay = !options.replayPath.empty();

    engine::BrowserDesc desc;
    if (isReplay) {
        // The headless run's fixed step, screen and end, silent.
        desc.fixedStep = 1.0f / 60.0f;
        desc.width = options.Width();
        desc.height = options.Height();
        desc.maxFrames = game::GameSession::HeadlessFrameLimit(options);
    } else {
        desc.withSound = true;
    }
    auto* app = new engine::BrowserPlatform(desc);  // lives as long as the page
    if (engine::ExitCode opened = app->Open(); opened != engine::ExitCode::Ok)
        return engine::ExitStatus(opened);
    // Characters left out of the first download come when their level does (lives as
    // long as the page).
    engine::FetchedAssetPacks* packs =
        engine::BrowserPlatform::CreateAssetPacks(kPackIndexDir, options.assetsDir).release();
    if (!isReplay) {
        return engine::ExitStatus(StartGame(options, *app, *packs) ? engine::ExitCode::Ok
                                                                   : engine::ExitCode::SetupFailed);
    }
    // A replay must run as the native one does, where every character is at hand from
    // the first frame: it waits for them all.
    packs->RequireEvery([options, app, packs](bool isReady) {
        if (!isReady) {
            engine::BrowserPlatform::ReportFatal(
                "The game could not start: a character did not download.");
            return;
        }
        StartGame(options, *app, *packs);
    });
    return engine::ExitStatus(engine::ExitCode::Ok);
}
