#include "game/app/window_runner.h"

#include "engine/platform/desktop_app.h"

namespace game {

int RunWindow(GameSession& session) {
    const AppOptions& o = session.Options();
    engine::DesktopAppDesc desc;
    desc.width = o.Width();
    desc.height = o.Height();
    desc.maxFrames = o.frames;
    desc.screenshotFile = o.screenshotPath;
    desc.screenshotAt = o.screenshotAt;
    engine::DesktopApp app(desc);
    return app.Run(session.GetScene());
}

}  // namespace game
