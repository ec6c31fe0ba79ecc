#pragma once
// Runs a session with no window: a fixed 1/60 s step, until --frames, until the bot
// finished --levels (giving up after a minute of game time per level), or (with neither)
// for ten minutes of game time. The browser's replay steps the same runner in batches;
// how often it is stepped is the caller's.

#include "engine/platform/platform.h"
#include "game/app/game_session.h"

namespace game {

class HeadlessRunner {
  public:
    explicit HeadlessRunner(GameSession& session);

    // Runs up to `count` more frames at the fixed step; false once the run is over.
    bool RunFrames(long long count);
    bool IsFinished() const { return isFinished_; }
    long long FramesRun() const { return framesRun_; }
    long long FrameLimit() const { return limit_; }
    // Once finished: Ok when the run finished as asked.
    engine::ExitCode Result() const;

  private:
    GameSession& session_;
    long long limit_ = 0;
    long long framesRun_ = 0;
    bool isFinished_ = false;
};

// Ok when the run finished as asked.
engine::ExitCode RunHeadless(GameSession& session);

}  // namespace game
