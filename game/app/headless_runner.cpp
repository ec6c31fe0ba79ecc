#include "game/app/headless_runner.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "game/app/window_runner.h"

namespace game {

namespace {

// Without --frames: a minute of game time per level the bot was asked for (a level
// takes seconds), or ten minutes.
long long FrameLimitOf(const AppOptions& o) {
    const long long perLevel = 60LL * 60;
    return o.frames >= 0 ? o.frames : o.levels > 0 ? perLevel * o.levels : 60LL * 60 * 10;
}

}  // namespace

HeadlessRunner::HeadlessRunner(GameSession& session)
    : session_(session), limit_(FrameLimitOf(session.Options())) {
    isFinished_ = limit_ <= 0;
}

bool HeadlessRunner::RunFrames(long long count) {
    const float step = engine::FrameDriver::kDefaultStep;
    for (long long i = 0; i < count && !isFinished_; ++i) {
        session_.Frame(step);
        ++framesRun_;
        isFinished_ = framesRun_ >= limit_ || session_.IsDone();
    }
    return !isFinished_;
}

engine::ExitCode HeadlessRunner::Result() const {
    const AppOptions& o = session_.Options();
    if (o.levels > 0 && !session_.IsDone()) {
        engine::Log::Error(fmt::format("Headless run: the bot finished {} of {} levels in {} frames",
                                       session_.Reporter().Records().size(), o.levels,
                                       framesRun_));
        return engine::ExitCode::BotUnfinished;
    }
    return engine::ExitCode::Ok;
}

engine::ExitCode RunHeadless(GameSession& session) {
    // A screenshot needs the renderer: draw offscreen at the same fixed step.
    if (!session.Options().screenshotPath.empty()) return RunWindow(session, true);
    HeadlessRunner runner(session);
    while (runner.RunFrames(runner.FrameLimit())) {
    }
    return runner.Result();
}

}  // namespace game
