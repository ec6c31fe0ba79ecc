// The files a run writes when it ends (--record, --probe): a file that cannot be
// written fails the run with its own exit code instead of passing for a success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "game/app/game_session.h"

namespace {

namespace fs = std::filesystem;

TEST(GameSessionEndFiles, AFileThatCannotBeWrittenAtTheEndFailsTheRun) {
    const fs::path dir =
        fs::temp_directory_path() / ("facesling-end-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string written = (dir / "written").string();
    const std::string lost = (dir / "missing" / "lost").string();
    struct Case {
        const char* what;
        std::string record;
        std::string probe;
        engine::ExitCode expected;
        std::string error;  // the logged line; empty: none
    };
    const Case cases[] = {
        {"both written", written + ".txt", written + ".json", engine::ExitCode::Ok, ""},
        {"the probe's folder is gone", written + ".txt", lost + ".json",
         engine::ExitCode::OutputFailed, "Probe " + lost + ".json cannot be written."},
        {"the record's folder is gone", lost + ".txt", written + ".json",
         engine::ExitCode::OutputFailed, "Touch replay " + lost + ".txt cannot be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(written + ".txt");
        fs::remove(written + ".json");
        game::AppOptions options;
        options.headless = true;
        options.recordPath = c.record;
        options.probePath = c.probe;
        engine::LogCapture log;
        std::string error;
        auto session = game::GameSession::Create(options, error,
                                                 std::make_unique<engine::MemoryPreferenceStore>());
        ASSERT_TRUE(session) << error;
        ASSERT_TRUE(session->Start());
        engine::PlatformDesc desc;
        desc.maxFrames = 3;
        engine::HeadlessPlatform platform(desc);
        EXPECT_EQ(session->Run(platform), c.expected);
        if (!c.error.empty()) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error));
        }
        // What can be written still is: one lost file does not cost the other.
        EXPECT_EQ(fs::exists(c.record), c.record.rfind(written, 0) == 0);
        EXPECT_EQ(fs::exists(c.probe), c.probe.rfind(written, 0) == 0);
        EXPECT_FALSE(fs::exists(dir / "missing"));
    }
    fs::remove_all(dir);
}

}  // namespace
