#pragma once
// GameSession: everything one run of the game needs, wired together: component
// registry, resources, saved progress, the scene with its builder and audio, the
// player (a bot, a replay, or the platform's touches) and the level records. The
// platform (window or headless loop) only steps it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/input/haptics.h"
#include "engine/input/touch_replay.h"
#include "engine/io/preference_store.h"
#include "engine/io/resources.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "game/app/app_options.h"
#include "game/app/bot_player.h"
#include "game/app/level_reporter.h"
#include "game/flow/tablet_utils.h"

namespace game {

class GameSession {
  public:
    static constexpr const char* kFirstScene = "LaunchScene";

    // Null (after printing why) when the assets or the save file cannot be set up.
    // `prefs`, when given, replaces the save file (the browser's storage, say).
    static std::unique_ptr<GameSession> Create(
        const AppOptions& options, std::string& error,
        std::unique_ptr<engine::PreferenceStore> prefs = nullptr);
    ~GameSession();

    engine::Scene& GetScene() { return *scene_; }
    LevelReporter& Reporter() { return reporter_; }
    // Plugs in the sound device; without one a silent backend keeps time.
    void SetAudioBackend(std::unique_ptr<engine::AudioBackend> backend);
    // Plugs in the device's vibration; without it the game vibrates nothing.
    void SetHaptics(std::unique_ptr<engine::Haptics> haptics);
    // The platform's own touches (mouse/finger) when no bot or replay plays.
    void SetPlatformInput(engine::Scene::FrameHook hook) { platformInput_ = std::move(hook); }

    bool Start();          // loads the first scene
    void Frame(float dt);  // one frame of the game, for loops that step it themselves
    // What a platform's own loop calls: the touches of a bot or replay (empty when a
    // person plays), and the bookkeeping after each frame.
    engine::Scene::FrameHook TouchDriver();
    void AfterFrame();
    // Writes the --record file now (the session also does it when it ends).
    bool SaveRecording();
    // The bot has finished the levels it was asked for.
    bool IsDone() const;
    const AppOptions& Options() const { return options_; }
    const std::filesystem::path& AssetsRoot() const { return resources_->Root(); }

    // Where the assets are: --assets, $FACESLING_ASSETS, next to the executable, or the
    // source tree the build came from.
    static std::optional<std::filesystem::path> FindAssets(const std::string& requested,
                                                           std::string& error);

  private:
    explicit GameSession(const AppOptions& options);
    void RecordTouches(engine::Scene& scene);

    AppOptions options_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<engine::Haptics> haptics_;
    std::unique_ptr<engine::Scene> scene_;
    std::optional<BotPlayer> bot_;
    LevelReporter reporter_;
    TabletUtils tablet_;  // the screen shape, judged once per run
    engine::Scene::FrameHook platformInput_;
    std::optional<engine::TouchReplay> recording_;  // --record: written when the run ends
    long long framesRun_ = 0;
};

}  // namespace game
