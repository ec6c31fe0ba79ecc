// Saved progress survives the process being killed at any moment while it saves: a
// child writes the level again and again and is SIGKILLed at random times; after
// every kill the file must read, and hold a level that was really written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/io/file_preference_store.h"
#include "engine/io/preference_values.h"
#include "engine/log/log.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 200;

// In the child: from the saved level, save each next level and report it once saved.
[[noreturn]] void SaveLevelsForever(const fs::path& file, int reportFd) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    engine::FilePreferenceStore store(file);
    int level = store.GetInt("LEVEL", 0);
    for (;;) {
        store.SetInt("LEVEL", ++level);
        store.SetString("LAST", "level " + std::to_string(level));
        if (::write(reportFd, &level, sizeof level) != sizeof level) ::_exit(3);
    }
}

// Reads every level the child reported before it died; `fallback` when none.
int LastReported(int fd, int fallback) {
    int level = fallback, v = 0;
    while (::read(fd, &v, sizeof v) == sizeof v) level = v;
    return level;
}

}  // namespace

TEST(CrashSafeSaves, EveryKillMidSaveLeavesAReadableFileWithAWrittenLevel) {
    const fs::path dir =
        fs::temp_directory_path() / ("facesling-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    std::mt19937 dice(20261222);
    std::uniform_int_distribution<int> waitMicros(0, 8000);

    int saved = 0;     // the level the file held before this round
    int lastText = 0;  // the level in the file's text before this round
    for (int round = 0; round < kKills; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveLevelsForever(file, report[1]);
        }
        ::close(report[1]);
        // Once it is saving, kill it at a random moment of the save loop.
        int first = 0;
        ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(dice)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        const int lastReported = LastReported(report[0], first);
        ::close(report[0]);

        ASSERT_TRUE(fs::exists(file)) << "round " << round << ": the file vanished";
        std::string error;
        auto values =
            engine::PreferenceValues::FromJson(robustness::ReadText(file.string()), error);
        ASSERT_TRUE(values) << "round " << round << ": " << error;
        const int level = values->ints.count("LEVEL") ? values->ints.at("LEVEL") : 0;
        // A reported level, or the one being saved when the kill came.
        ASSERT_GE(level, first) << "round " << round;
        ASSERT_LE(level, lastReported + 1) << "round " << round;
        // The text saved after each level: a written one, never older than before.
        if (values->strings.count("LAST")) {
            const std::string last = values->strings.at("LAST");
            ASSERT_EQ(last.rfind("level ", 0), 0u) << "round " << round << ": " << last;
            const int lastLevel = std::stoi(last.substr(6));
            ASSERT_LE(lastLevel, level) << "round " << round;
            ASSERT_GE(lastLevel, lastText) << "round " << round;
            lastText = lastLevel;
        }
        saved = level;
    }

    // Whatever the last kill left (a stray temp file, say) opens without complaint.
    engine::LogCapture log;
    engine::FilePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LEVEL"), saved);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    fs::remove_all(dir);
}
