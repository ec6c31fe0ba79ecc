// facesling: the game's executable. Parses the command line, sets up a session and
// runs it on the port the options ask for: the headless loop, a desktop window, or an
// offscreen target behind a hidden window (a headless run's screenshot).
#include <cstdio>
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/headless_platform.h"
#include "game/app/app_options.h"
#include "game/app/game_session.h"
#include "game/app/level_reporter.h"
#include "game/app/output_path_check.h"

namespace {

std::unique_ptr<engine::Platform> PortFor(const game::AppOptions& o,
                                          const std::filesystem::path& assetsRoot) {
    // A headless run's screenshot needs the renderer: it draws offscreen at the same
    // fixed step and ends like a headless run.
    if (o.headless && o.screenshotPath.empty()) {
        engine::PlatformDesc desc;
        desc.width = o.Width();
        desc.height = o.Height();
        desc.maxFrames = game::GameSession::HeadlessFrameLimit(o);
        return std::make_unique<engine::HeadlessPlatform>(desc);
    }
    engine::DesktopDesc desc;
    desc.width = o.Width();
    desc.height = o.Height();
    desc.assetsRoot = assetsRoot;
    desc.isOffscreen = o.headless;
    desc.withSound = !o.headless;
    desc.isFullscreen = o.fullscreen;
    desc.maxFrames = o.headless ? game::GameSession::HeadlessFrameLimit(o) : o.frames;
    // A counted run is a stretch of game time, as headless: N frames of 1/60 s, paced at 60.
    if (o.frames >= 0) {
        desc.fixedStep = 1.0f / 60.0f;
        desc.paceFps = 60.0;
    }
    desc.screenshotFile = o.screenshotPath;
    desc.screenshotAt = o.screenshotAt;
    // Pictures that are kept (screenshots, offscreen runs) do not depend on the machine's
    // speed.
    const bool isKept = o.headless || !o.screenshotPath.empty();
    desc.renderScale = o.renderScale > 0.0f ? o.renderScale : (isKept ? 1.0f : 0.0f);
    return std::make_unique<engine::DesktopPlatform>(desc);
}

}  // namespace

int main(int argc, char** argv) {
    game::ParsedOptions parsed = game::ParseAppOptions(argc, argv);
    if (!parsed.options) {
        std::FILE* out = parsed.exitCode == engine::ExitCode::Ok ? stdout : stderr;
        std::fputs(parsed.message.c_str(), out);
        std::fputc('\n', out);
        return engine::ExitStatus(parsed.exitCode);
    }
    const game::AppOptions& options = *parsed.options;
    engine::Log::SetStderrLevel(options.logLevel);
    if (std::string bad = game::CheckOutputPaths(options); !bad.empty()) {
        std::fprintf(stderr, "facesling: %s\n", bad.c_str());
        return engine::ExitStatus(engine::ExitCode::BadUsage);
    }

    std::string error;
    std::unique_ptr<game::GameSession> session = game::GameSession::Create(options, error);
    if (!session) {
        std::fprintf(stderr, "facesling: %s\n", error.c_str());
        return engine::ExitStatus(engine::ExitCode::SetupFailed);
    }
    if (options.bot != game::BotKind::None) {
        session->Reporter() = game::LevelReporter([](const game::LevelRecord& r) {
            std::printf("%s\n", game::LevelReporter::Format(r).c_str());
            std::fflush(stdout);
        });
    }
    if (!session->Start()) {
        std::fprintf(stderr, "facesling: the first scene could not be loaded\n");
        return engine::ExitStatus(engine::ExitCode::SetupFailed);
    }
    std::unique_ptr<engine::Platform> port = PortFor(options, session->AssetsRoot());
    return engine::ExitStatus(session->Run(*port));
}
