/*
 * Builds one run of the game and drives it frame by frame. Create gathers assets, preferences,
 * scene, bot and replay, and Start must follow before the first Frame. In a frame, the input
 * callback stores what the platform saw, the scene's input hook picks the touches, and the step,
 * sound update and bookkeeping come after. Services are handed to the scene as plain pointers
 * while the session keeps most of the objects, so the order of replacing and destroying them
 * matters.
 */
#include "game/app/game_session.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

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
    // The error code form does not throw, so a path that is missing or cannot be read just counts
    // as no assets folder.
    return std::filesystem::is_directory(dir / "Scenes", ec);
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read the result is an empty path, and the
    // caller leaves out the folders beside the executable.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> GameSession::FindAssets(const std::string& requested,
                                                             std::string& error) {
    if (!requested.empty()) {
        // A folder asked for by name is the only one tried, so a typing error is reported and does
        // not quietly start the game with other assets.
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
    // The first match wins: the environment variable comes before the folders near the executable,
    // and the source tree is last.
    for (const auto& c : candidates)
        if (LooksLikeAssets(c)) return c;
    error = "Assets folder not found: pass --assets DIR or set FACESLING_ASSETS";
    return std::nullopt;
}

GameSession::GameSession(const AppOptions& options) : options_(options) {}

GameSession::~GameSession() {
    // The probe reads the scene, so the files have to be written before the scene is destroyed.
    // The flag keeps a session that ended through Run from writing them twice.
    if (!areEndFilesWritten_) WriteEndFiles();
    scene_.reset();  // sources and managers go before the services they use
    // Another session may have made its own store the game's since: that one stays.
    if (prefs_ && &engine::PreferenceStore::Active() == prefs_.get())
        engine::PreferenceStore::SetActive(nullptr);
}

std::unique_ptr<GameSession> GameSession::Create(const AppOptions& options, std::string& error,
                                                 std::unique_ptr<engine::PreferenceStore> prefs) {
    std::optional<std::filesystem::path> assets = FindAssets(options.assetsDir, error);
    if (!assets) return nullptr;
    std::unique_ptr<GameSession> s(new GameSession(options));
    RegisterAllComponents(s->registry_);
    s->resources_ = std::make_unique<engine::Resources>(*assets, &s->registry_);

    if (prefs) {
        // A store passed in by the caller wins, and the path in the options is then not used.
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
    // Installs the silent backend, so audio_ is set from the start and StepFrame can use it
    // without a test. Run may swap in a real one later.
    s->SetAudioBackend(nullptr);

    if (!options.recordPath.empty()) {
        s->recording_.emplace();
        s->recording_->screen = {options.Width(), options.Height()};
    }
    if (options.bot != BotKind::None) {
        s->bot_.emplace(options.bot, options.seed);
        s->bot_->SetSavesPictures(options.botSavesPictures);
    }
    if (!options.replayPath.empty()) {
        std::optional<engine::TouchReplay> replay = engine::TouchReplay::Load(options.replayPath);
        if (!replay) {
            error = "Cannot play the touches in " + options.replayPath;
            return nullptr;
        }
        s->replay_ = std::make_unique<engine::ScriptedTouchSource>();
        s->replay_->PushReplay(*replay);
    }
    return s;
}

void GameSession::SetAudioBackend(std::unique_ptr<engine::AudioBackend> backend) {
    engine::Scene& scene = *scene_;
    // The old backend is withdrawn from the scene first, because the assignment to audio_ below
    // destroys it and the scene would be left with a dangling pointer.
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
    // The scene gets the new pointer before the move destroys the old object, so it does not point
    // at a dead one in between.
    scene_->SetService<engine::Haptics>(haptics.get());
    haptics_ = std::move(haptics);
}

void GameSession::SetPictures(engine::FramePictures* pictures) {
    scene_->SetService<engine::FramePictures>(pictures);
}

bool GameSession::Start() {
    scene_->SetInputHook([this](engine::Scene& sc) { FeedTouches(sc); });
    // This loop serves Frame only. Run gives the platform its own set of callbacks, and both sets
    // act on the same session.
    loop_.emplace(Callbacks());
    return scene_->LoadScene(kFirstScene);
}

engine::FrameCallbacks GameSession::Callbacks() {
    engine::FrameCallbacks c;
    c.input = [this](const engine::FrameInput& in) {
        frameInput_ = in;
        hasPortScreen_ = true;
    };
    c.frame = [this](float dt) { StepFrame(dt); };
    c.afterFrame = [this] { AfterFrame(); };
    c.done = [this] { return IsDone(); };
    return c;
}

void GameSession::FeedTouches(engine::Scene& scene) {
    // A headless run (and a page's replay) keeps the screen of its options; a window
    // or page may be resized at any frame.
    if (!options_.headless && hasPortScreen_) scene.Touches().SetScreen(frameInput_.screen);
    // The order sets who plays: a bot comes before a replay, and the live pointer is read only
    // when there is neither.
    if (bot_)
        bot_->Tick(scene);
    else if (replay_)
        replay_->NextFrame(scene.Touches());
    else if (frameInput_.pointer)
        frameInput_.pointer->NextFrame(scene.Touches());
    if (recording_) {
        // Recorded as they are given: a scene load at the frame's end clears them.
        if (recording_->frames.empty()) recording_->screen = scene.Touches().Screen();
        recording_->Record(scene.Touches());
    }
}

void GameSession::StepFrame(float dt) {
    scene_->Step(dt);
    // Sound advances by the scene clock's own step, which the scene has just updated, and not by
    // the raw dt.
    audio_->Update(scene_->Clock().deltaTime);
}

void GameSession::Frame(float dt) {
    // Passes the current screen back in with no pointer, so a frame run this way has touches only
    // from a bot or a replay.
    loop_->RunFrame({scene_->Touches().Screen(), nullptr}, dt);
}

void GameSession::AfterFrame() {
    reporter_.Tick(*scene_);
    // Counted before the test, so with an interval of 60 the first hash is printed after frame 60
    // and carries that number.
    ++framesRun_;
    if (options_.stateHashEvery > 0 && framesRun_ % options_.stateHashEvery == 0) {
        std::printf("state %lld %s\n", framesRun_, StateHashText(HashSceneState(*scene_)).c_str());
        std::fflush(stdout);
    }
}

engine::ExitCode GameSession::Run(engine::Platform& platform) {
    engine::ExitCode opened = platform.Open();
    if (opened != engine::ExitCode::Ok) return opened;
    // A platform without sound returns nothing here, and the silent backend from Create stays.
    if (std::unique_ptr<engine::AudioBackend> sound = platform.TakeSound(&scene_->Clock()))
        SetAudioBackend(std::move(sound));
    SetPictures(platform.Pictures());
    engine::ExitCode ran = platform.Run(*scene_, Callbacks());
    // The pictures belong to the platform, so the scene lets go of them before the platform
    // closes.
    SetPictures(nullptr);
    platform.Close();
    const bool isWritten = WriteEndFiles();
    // A failure of the run itself outranks a failed write, and a failed write outranks an
    // unfinished bot. The files are written in all three cases.
    if (ran != engine::ExitCode::Ok) return ran;
    return isWritten ? Result() : engine::ExitCode::OutputFailed;
}

engine::ExitCode GameSession::Result() const {
    // Without a level goal there is nothing to miss, so the run counts as a success.
    if (options_.levels <= 0 || IsDone()) return engine::ExitCode::Ok;
    engine::Log::Error(fmt::format("The bot finished {} of {} levels in {} frames",
                                   reporter_.Records().size(), options_.levels, framesRun_));
    return engine::ExitCode::BotUnfinished;
}

long long GameSession::HeadlessFrameLimit(const AppOptions& o) {
    // A level takes seconds: a minute of game time per level asked for is plenty.
    const long long perLevel = 60LL * 60;
    // An explicit frame count wins, even 0. Otherwise 5 levels give 5 * 3600 = 18000 frames, and
    // with neither option the limit is 36000, ten minutes at 60 frames a second.
    return o.frames >= 0 ? o.frames : o.levels > 0 ? perLevel * o.levels : 60LL * 60 * 10;
}

bool GameSession::SaveRecording() {
    if (!recording_) return true;
    return recording_->Save(options_.recordPath);
}

bool GameSession::WriteEndFiles() {
    areEndFilesWritten_ = true;
    const bool isRecordWritten = SaveRecording();
    if (options_.probePath.empty()) return isRecordWritten;
    // The probe is written first in this expression, so a failed recording does not suppress it
    // through the short circuit.
    return WriteProbeFile(options_.probePath, NativeProbeJson(*scene_, framesRun_)) &&
           isRecordWritten;
}

bool GameSession::IsDone() const {
    // With no level goal this stays false, and the run has to end some other way.
    return options_.levels > 0 && static_cast<int>(reporter_.Records().size()) >= options_.levels;
}

}  // namespace game
