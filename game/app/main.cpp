// facesling: the game's executable. Parses the command line, sets up a session and
// hands it to the headless loop or the desktop window.
#include <cstdio>

#include "engine/log/log.h"
#include "game/app/app_options.h"
#include "game/app/game_session.h"
#include "game/app/headless_runner.h"
#include "game/app/level_reporter.h"
#include "game/app/output_path_check.h"
#include "game/app/window_runner.h"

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
    return engine::ExitStatus(options.headless ? game::RunHeadless(*session)
                                               : game::RunWindow(*session));
}
