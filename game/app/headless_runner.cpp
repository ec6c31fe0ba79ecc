#include "game/app/headless_runner.h"

#include "engine/platform/headless/frame_driver.h"
#include "game/app/window_runner.h"

namespace game {

int RunHeadless(GameSession& session) {
    const AppOptions& o = session.Options();
    // A screenshot needs the renderer: draw offscreen at the same fixed step.
    if (!o.screenshotPath.empty()) return RunWindow(session, true);
    // Without --frames: a minute of game time per level the bot was asked for (a level
    // takes seconds), or ten minutes.
    const long long perLevel = 60LL * 60;
    const long long limit = o.frames >= 0  ? o.frames
                            : o.levels > 0 ? perLevel * o.levels
                                           : 60LL * 60 * 10;
    const float step = engine::FrameDriver::kDefaultStep;
    for (long long frame = 0; frame < limit; ++frame) {
        session.Frame(step);
        if (session.IsDone()) break;
    }
    if (o.levels > 0 && !session.IsDone()) return 4;  // the bot could not finish in time
    return 0;
}

}  // namespace game
