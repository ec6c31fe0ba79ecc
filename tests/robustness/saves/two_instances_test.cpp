// Two games on one save, again and again: while both play, a reader watching the file
// must always find it there, non-empty, parseable, with a level that never goes back;
// a game that finds the save in use plays on and says so once; after each round the
// level is the one the save's owner (or both, one after the other) reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/preference_values.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;
using robustness::ProcessResult;
using robustness::ReadText;
using robustness::RunProcess;

namespace {

constexpr int kRounds = 25;
constexpr int kLevelsPerGame = 3;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(TwoInstances, OneSaveIsNeverEmptyUnreadableOrBehind) {
    const fs::path dir =
        fs::temp_directory_path() / ("facesling-two-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "prefs.json";
    const std::vector<std::string> game = {
        FACESLING_EXE, "--headless", "--bot", "perfect", "--levels", std::to_string(kLevelsPerGame),
        "--prefs",     save.string()};
    const std::string inUse = "Preferences file " + save.string() +
                              " is not saved to: it is in use by another running game";

    int level = 0;
    int overlaps = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<bool> isPlaying{true};
        std::string watchFault;
        int watchedLevel = level;
        std::thread watcher([&] {
            while (isPlaying && watchFault.empty()) {
                std::error_code ec;
                const bool exists = fs::exists(save, ec);
                if (!exists) {
                    if (level > 0) watchFault = "the save vanished";
                    continue;
                }
                const std::string text = ReadText(save.string());
                std::string error;
                auto values = engine::PreferenceValues::FromJson(text, error);
                if (text.empty()) {
                    watchFault = "the save was empty";
                } else if (!values) {
                    watchFault = "the save did not parse: " + error;
                } else {
                    const int seen = values->ints.count("LEVEL") ? values->ints.at("LEVEL") : 0;
                    if (seen < watchedLevel)
                        watchFault = "the level went back from " + std::to_string(watchedLevel) +
                                     " to " + std::to_string(seen);
                    watchedLevel = std::max(watchedLevel, seen);
                }
            }
        });
        ProcessResult runs[2];
        std::thread second([&] { runs[1] = RunProcess(game); });
        runs[0] = RunProcess(game);
        second.join();
        isPlaying = false;
        watcher.join();
        EXPECT_EQ(watchFault, "");

        int memoryOnly = 0;
        for (const ProcessResult& run : runs) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Count(run.err, "corrupt"), 0) << run.err;
            EXPECT_LE(Count(run.err, inUse), 1) << "said once: " << run.err;
            memoryOnly += Count(run.err, inUse);
            EXPECT_EQ(robustness::Lines(run.out, "Level ").size(),
                      static_cast<size_t>(kLevelsPerGame))
                << "both play on: " << run.out;
        }
        EXPECT_LE(memoryOnly, 1) << "one of the two owns the save";
        overlaps += memoryOnly;

        std::string error;
        auto values = engine::PreferenceValues::FromJson(ReadText(save.string()), error);
        ASSERT_TRUE(values) << error;
        const int now = values->ints.at("LEVEL");
        // One owner's levels when they overlapped; both games' when they did not.
        EXPECT_EQ(now, level + kLevelsPerGame * (memoryOnly == 1 ? 1 : 2));
        level = now;
    }
    // The games start together: most rounds overlap (none at all would mean the test
    // never saw two at once).
    EXPECT_GT(overlaps, 0);
    fs::remove_all(dir);
}
