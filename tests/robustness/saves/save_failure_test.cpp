// A save that cannot be written (full disk, read-only folder) is said once, clearly,
// the progress stays in memory, the old file is untouched, and the game plays on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/file_preference_store.h"
#include "engine/log/log.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;
using robustness::Lines;
using robustness::ReadText;
using robustness::RunProcess;

namespace {

const char* const kOldFile = "{\"ints\": {\"LEVEL\": 2}}\n";

class SaveFailure : public ::testing::Test {
  protected:
    SaveFailure()
        : dir_(fs::temp_directory_path() / ("facesling-savefail-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "prefs.json") << kOldFile;
    }
    ~SaveFailure() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    // A folder nobody may write in: our own made read-only, or (root ignores
    // permissions) one the kernel keeps read-only.
    fs::path ReadOnlyFolder() {
        if (::geteuid() == 0) return "/proc/self";
        fs::path ro = dir_ / "read-only";
        fs::create_directories(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        return ro;
    }

    std::vector<std::string> Game(const fs::path& prefs, int levels) {
        return {FACESLING_EXE, "--headless",           "--bot",   "perfect",
                "--levels",    std::to_string(levels), "--prefs", prefs.string()};
    }

    fs::path dir_;
};

// Lowers this process's file size limit to nothing while it lives: writes fail with
// EFBIG exactly as they would on a full disk.
class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST_F(SaveFailure, AFullDiskIsLoggedOnceAndTheValuesStayInMemory) {
    const fs::path file = dir_ / "prefs.json";
    engine::LogCapture log;
    engine::FilePreferenceStore store(file);
    {
        FullDisk full;
        store.SetInt("LEVEL", 3);
        store.SetInt("LEVEL", 4);
        EXPECT_FALSE(store.LastWriteSucceeded());
    }
    EXPECT_EQ(store.GetInt("LEVEL"), 4);
    EXPECT_EQ(ReadText(file.string()), kOldFile);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file is left: " << entry.path();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Preferences could not be saved to " + file.string() +
                                       ": cannot write a temporary file in " + dir_.string() +
                                       " (File too large); changes are kept in memory only.");
    // Space again: the next save goes through and says so.
    store.SetInt("LEVEL", 5);
    EXPECT_TRUE(store.LastWriteSucceeded());
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, "Preferences saved to " + file.string() + " again."));
    EXPECT_EQ(engine::FilePreferenceStore(file).GetInt("LEVEL"), 5);
}

TEST_F(SaveFailure, TheGamePlaysOnWhenItsSavesCannotBeWritten) {
    struct Case {
        const char* name;
        bool isDiskFull;
    };
    for (const Case& c : {Case{"full disk", true}, Case{"read-only folder", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path prefs = c.isDiskFull ? dir_ / "prefs.json" : ReadOnlyFolder() / "prefs.json";
        auto run = c.isDiskFull ? RunProcess(Game(prefs, 3), 0) : RunProcess(Game(prefs, 3));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Three levels in a row: progress is kept in memory from level to level.
        const auto levels = Lines(run.out, "Level ");
        ASSERT_EQ(levels.size(), 3u) << run.out;
        const int first = c.isDiskFull ? 2 : 0;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                levels[static_cast<size_t>(i)].rfind("Level " + std::to_string(first + i) + ":", 0),
                0u)
                << levels[static_cast<size_t>(i)];
        const auto errors = Lines(run.err, "");
        size_t saveErrors = 0;
        for (const auto& line : errors)
            saveErrors += line.find("Preferences could not be saved to " + prefs.string()) !=
                          std::string::npos;
        EXPECT_EQ(saveErrors, 1u) << run.err;
        if (c.isDiskFull) {
            EXPECT_EQ(ReadText(prefs.string()), kOldFile);
        }
    }
}
