// A recorded touch stream replayed headless at the fixed step reaches the same state
// as the run that recorded it: the state hash matches every 60 frames for 10,000
// frames, through many levels, scene reloads and both faces.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/touch_replay.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;
using robustness::Lines;
using robustness::RunProcess;

namespace {

constexpr int kFrames = 10000;
constexpr int kEvery = 60;

class ReplayDeterminism : public ::testing::Test {
  protected:
    ReplayDeterminism()
        : dir_(fs::temp_directory_path() /
               ("facesling-determinism-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~ReplayDeterminism() override { fs::remove_all(dir_); }

    // The run's "state <frame> <hash>" lines; `extra` picks the player.
    robustness::ProcessResult Run(const std::string& prefsName, std::vector<std::string> extra) {
        std::vector<std::string> args = {FACESLING_EXE,
                                         "--headless",
                                         "--frames",
                                         std::to_string(kFrames),
                                         "--state-hash-every",
                                         std::to_string(kEvery),
                                         "--prefs",
                                         (dir_ / prefsName).string(),
                                         "--log-level",
                                         "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(args);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ReplayDeterminism, ARandomBotsRecordedTouchesReplayToTheSameStateHashes) {
    const std::string recording = (dir_ / "touches.txt").string();
    auto recorded =
        Run("recorded.json", {"--bot", "random", "--seed", "11", "--record", recording});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The stream holds real play: levels were finished while it was recorded.
    EXPECT_GE(Lines(recorded.out, "Level ").size(), 5u) << recorded.out;

    std::optional<engine::TouchReplay> replay = engine::TouchReplay::Load(recording);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->frames.size(), static_cast<size_t>(kFrames));

    auto replayed = Run("replayed.json", {"--replay", recording});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;

    const auto expected = Lines(recorded.out, "state ");
    const auto actual = Lines(replayed.out, "state ");
    ASSERT_EQ(expected.size(), static_cast<size_t>(kFrames / kEvery));
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "first difference at hash " << i;
    EXPECT_EQ(robustness::ReadText((dir_ / "replayed.json").string()),
              robustness::ReadText((dir_ / "recorded.json").string()));
}

// The hash is worth comparing only if it tells different play apart.
TEST_F(ReplayDeterminism, DifferentPlayGivesDifferentStateHashes) {
    auto a = Run("a.json", {"--bot", "random", "--seed", "11"});
    auto b = Run("b.json", {"--bot", "random", "--seed", "12"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const auto ha = Lines(a.out, "state "), hb = Lines(b.out, "state ");
    ASSERT_EQ(ha.size(), hb.size());
    size_t differing = 0;
    for (size_t i = 0; i < ha.size(); ++i) differing += ha[i] != hb[i];
    EXPECT_GT(differing, ha.size() / 2);
}
