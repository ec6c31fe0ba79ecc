#pragma once
// GameSession: everything one run of the game needs, wired together: component
// registry, resources, saved progress, the scene with its builder and audio, the
// player (a bot, a replay, or the platform's touches) and the level records. It is
// the only owner of the scene's input hook and sound service; a platform (window,
// page or headless loop) runs its frame callbacks.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/input/haptics.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_replay.h"
#include "engine/io/preference_store.h"
#include "engine/io/resources.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_pictures.h"
#include "engine/platform/platform.h"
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
    // Plugs in where pictures of the frames are kept (the port's, which outlives the
    // run); null: the game says it cannot keep one.
    void SetPictures(engine::FramePictures* pictures);

    bool Start();  // loads the first scene
    // What a platform runs each frame: the port's screen and pointer in, the scene's
    // step and the sound's update, the records and state hashes after.
    engine::FrameCallbacks Callbacks();
    // One frame through the same callbacks, for loops that step the game themselves
    // (tests, benchmarks): the screen stays as it is, no pointer.
    void Frame(float dt);
    // Opens `platform`, takes its sound device when it opened one, runs frames until
    // the run is over and writes the --record and --probe files: the port's failure,
    // OutputFailed when one of those files could not be written, BotUnfinished when
    // --levels were not all played, else Ok.
    engine::ExitCode Run(engine::Platform& platform);
    // How a finished run went on the game's side: BotUnfinished (logged) when the bot
    // did not finish --levels, else Ok.
    engine::ExitCode Result() const;
    // The frames a run with no window may take: --frames; without it a minute of game
    // time per level the bot was asked for, or ten minutes.
    static long long HeadlessFrameLimit(const AppOptions& options);
    // Writes the --record file now (the session also does it when it ends).
    bool SaveRecording();
    // Writes the --record and --probe files; false (logged) when one could not be. Run
    // does it, else the session's end.
    bool WriteEndFiles();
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
    // The scene's input step: the screen, then the touches of whoever plays.
    void FeedTouches(engine::Scene& scene);
    void StepFrame(float dt);
    void AfterFrame();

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
    std::unique_ptr<engine::ScriptedTouchSource> replay_;
    engine::FrameInput frameInput_;                 // the port's, for this frame's input step
    bool hasPortScreen_ = false;                    // frameInput_.screen came from a port
    std::optional<engine::FrameLoop> loop_;         // Frame()'s
    std::optional<engine::TouchReplay> recording_;  // --record: written when the run ends
    long long framesRun_ = 0;
    bool areEndFilesWritten_ = false;
};

}  // namespace game
