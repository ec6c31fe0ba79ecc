#include "game/app/window_runner.h"

#include "engine/platform/desktop_app.h"

namespace game {

engine::ExitCode RunWindow(GameSession& session, bool offscreen) {
    const AppOptions& o = session.Options();
    engine::DesktopAppDesc desc;
    desc.width = o.Width();
    desc.height = o.Height();
    desc.isHeadless = offscreen;
    // Offscreen runs are headless runs: they end like one when --frames is not given.
    desc.maxFrames = offscreen && o.frames < 0 ? 60 * 60 * 10 : o.frames;
    // A counted run is a stretch of game time, as headless: N frames of 1/60 s, paced at 60.
    if (o.frames >= 0) {
        desc.fixedStep = 1.0f / 60.0f;
        desc.paceFps = 60.0;
    }
    desc.screenshotFile = o.screenshotPath;
    desc.screenshotAt = o.screenshotAt;
    desc.assetsRoot = session.AssetsRoot();
    // Pictures that are kept (screenshots, offscreen runs) do not depend on the machine's speed.
    bool isKept = offscreen || !o.screenshotPath.empty();
    desc.renderScale = o.renderScale > 0.0f ? o.renderScale : (isKept ? 1.0f : 0.0f);
    desc.touchSource = session.TouchDriver();
    desc.afterFrame = [&session](engine::Scene&) {
        session.AfterFrame();
        return !session.IsDone();
    };
    engine::DesktopApp app(desc);
    return app.Run(session.GetScene());
}

}  // namespace game
