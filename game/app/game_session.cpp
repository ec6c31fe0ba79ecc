#include "game/app/game_session.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio/null_audio_backend.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_replay.h"
#include "engine/io/file_preference_store.h"
#include "engine/io/json_scene_builder.h"
#include "engine/log/log.h"
#include "game/app/state_hash.h"
#include "game/app/state_probe.h"
#include "game/registry/game_registry.h"

#ifndef FACESLING_SOURCE_ASSETS_DIR
#define FACESLING_SOURCE_ASSETS_DIR ""
#endif

namespace game {

namespace {

bool LooksLikeAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "Scenes", ec);
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> GameSession::FindAssets(const std::string& requested,
                                                             std::string& error) {
    if (!requested.empty()) {
        if (LooksLikeAssets(requested)) return std::filesystem::path(requested);
        error = "Assets folder not found or incomplete (no Scenes/ inside): " + requested;
        return std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("FACESLING_ASSETS"); env && *env)
        candidates.emplace_back(env);
    std::filesystem::path exe = ExecutableDir();
    if (!exe.empty()) {
        candidates.push_back(exe / "assets");
        candidates.push_back(exe / ".." / "share" / "facesling" / "assets");
    }
    if (*FACESLING_SOURCE_ASSETS_DIR) candidates.emplace_back(FACESLING_SOURCE_ASSETS_DIR);
    for (const auto& c : candidates)
        if (LooksLikeAssets(c)) return c;
    error = "Assets folder not found: pass --assets DIR or set FACESLING_ASSETS";
    return std::nullopt;
}

GameSession::GameSession(const AppOptions& options) : options_(options) {}

GameSession::~GameSession() {
    SaveRecording();
    if (!options_.probePath.empty())
        WriteProbeFile(options_.probePath, NativeProbeJson(*scene_, framesRun_));
    scene_.reset();  // sources and managers go before the services they use
    if (prefs_) engine::PreferenceStore::SetActive(nullptr);
}

std::unique_ptr<GameSession> GameSession::Create(const AppOptions& options, std::string& error,
                                                 std::unique_ptr<engine::PreferenceStore> prefs) {
    std::optional<std::filesystem::path> assets = FindAssets(options.assetsDir, error);
    if (!assets) return nullptr;
    std::unique_ptr<GameSession> s(new GameSession(options));
    RegisterAllComponents(s->registry_);
    s->resources_ = std::make_unique<engine::Resources>(*assets, &s->registry_);

    if (prefs) {
        s->prefs_ = std::move(prefs);
    } else {
        std::filesystem::path prefsPath = options.prefsPath.empty()
                                              ? engine::FilePreferenceStore::DefaultPath()
                                              : std::filesystem::path(options.prefsPath);
        s->prefs_ = std::make_unique<engine::FilePreferenceStore>(prefsPath);
    }
    engine::PreferenceStore::SetActive(s->prefs_.get());

    s->scene_ = std::make_unique<engine::Scene>();
    engine::Scene& scene = *s->scene_;
    scene.Touches().SetScreen({options.Width(), options.Height()});
    engine::JsonSceneBuilder(*s->resources_).InstallOn(scene);
    scene.SetService<TabletUtils>(&s->tablet_);
    s->SetAudioBackend(nullptr);

    if (!options.recordPath.empty()) {
        s->recording_.emplace();
        s->recording_->screen = {options.Width(), options.Height()};
    }
    if (options.bot != BotKind::None) s->bot_.emplace(options.bot, options.seed);
    if (!options.replayPath.empty()) {
        std::optional<engine::TouchReplay> replay = engine::TouchReplay::Load(options.replayPath);
        if (!replay) {
            error = "Cannot play the touches in " + options.replayPath;
            return nullptr;
        }
        auto source = std::make_shared<engine::ScriptedTouchSource>();
        source->PushReplay(*replay);
        s->platformInput_ = [source](engine::Scene& sc) { source->NextFrame(sc.Touches()); };
    }
    return s;
}

void GameSession::SetAudioBackend(std::unique_ptr<engine::AudioBackend> backend) {
    engine::Scene& scene = *scene_;
    scene.SetService<engine::AudioBackend>(nullptr);
    if (!backend) {
        // Headless runs are silent on purpose; a window without a device says so.
        backend = std::make_unique<engine::NullAudioBackend>(
            engine::NullAudioBackendDesc{&scene.Clock(), false});
    }
    audio_ = std::move(backend);
    scene.SetService<engine::AudioBackend>(audio_.get());
}

void GameSession::SetHaptics(std::unique_ptr<engine::Haptics> haptics) {
    scene_->SetService<engine::Haptics>(haptics.get());
    haptics_ = std::move(haptics);
}

engine::Scene::FrameHook GameSession::TouchDriver() {
    engine::Scene::FrameHook source = platformInput_;
    if (bot_) source = [this](engine::Scene& sc) { bot_->Tick(sc); };
    if (!recording_ || !source) return source;
    // Recorded as they are given: a scene load at the frame's end clears them.
    return [this, source](engine::Scene& sc) {
        source(sc);
        RecordTouches(sc);
    };
}

void GameSession::RecordTouches(engine::Scene& scene) {
    if (recording_->frames.empty()) recording_->screen = scene.Touches().Screen();
    recording_->Record(scene.Touches());
}

bool GameSession::Start() {
    engine::Scene& scene = *scene_;
    engine::Scene::FrameHook driver = TouchDriver();
    scene.SetInputHook([driver](engine::Scene& sc) {
        if (driver) driver(sc);
    });
    return scene.LoadScene(kFirstScene);
}

void GameSession::Frame(float dt) {
    scene_->Step(dt);
    if (audio_) audio_->Update(scene_->Clock().deltaTime);
    AfterFrame();
}

void GameSession::AfterFrame() {
    reporter_.Tick(*scene_);
    ++framesRun_;
    // The platform's own mouse or finger: only what is left after the frame is seen.
    if (recording_ && !bot_ && !platformInput_) RecordTouches(*scene_);
    if (options_.stateHashEvery > 0 && framesRun_ % options_.stateHashEvery == 0) {
        std::printf("state %lld %s\n", framesRun_, StateHashText(HashSceneState(*scene_)).c_str());
        std::fflush(stdout);
    }
}

bool GameSession::SaveRecording() {
    if (!recording_) return true;
    return recording_->Save(options_.recordPath);
}

bool GameSession::IsDone() const {
    return options_.levels > 0 && static_cast<int>(reporter_.Records().size()) >= options_.levels;
}

}  // namespace game
