// --probe: the state file the executable writes when it exits, as a script would read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

TEST(ProbeFile, APerfectLevelLeavesEveryPartFixedAndDrawnOnItsPlace) {
    const fs::path dir =
        fs::temp_directory_path() / ("facesling-probe-" + std::to_string(getpid()));
    // A reused process id could find an old folder here; its prefs.json could start the run past
    // level 0, and its probe.json could pass for this run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path probe = dir / "probe.json";
    // The run is bounded by frames, not by --levels, so the probe catches the end screen with the
    // level still loaded.
    const e2e::GameRun run =
        e2e::RunGame({"--headless", "--bot", "perfect", "--size", "1080x2340", "--frames", "480",
                      "--prefs", (dir / "prefs.json").string(), "--probe", probe.string()});
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(probe);
    ASSERT_TRUE(in) << "no probe file";
    // With exceptions off, bad JSON comes back as a discarded value, which has to be ruled out
    // before any key is read.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "the probe is not JSON";
    EXPECT_EQ(j["frames"], 480);
    EXPECT_EQ(j["framebuffer"], nlohmann::json::array({1080, 2340}));
    EXPECT_EQ(j["scene"], "GameScene");
    EXPECT_EQ(j["level"], 0);
    // The win has already moved the save on to 1 while the scene still holds level 0.
    EXPECT_EQ(j["savedLevel"], 1);
    EXPECT_EQ(j["state"], "end");
    ASSERT_EQ(j["parts"].size(), 6u);
    for (const nlohmann::json& p : j["parts"]) {
        SCOPED_TRACE(p["type"].get<std::string>());
        EXPECT_TRUE(p["fixed"].get<bool>());
        EXPECT_TRUE(p["drawn"].get<bool>());
        ASSERT_EQ(p["position"].size(), 3u);
        float d2 = 0;
        for (int i = 0; i < 3; ++i) {
            const float d = p["position"][i].get<float>() - p["correctPosition"][i].get<float>();
            d2 += d * d;
        }
        // Squared distances spare the root: 0.02 off on each axis gives 0.0012 and passes, 0.03
        // gives 0.0027 and fails against 0.0025.
        EXPECT_LT(d2, 0.05f * 0.05f);
        EXPECT_EQ(p["angles"].size(), 2u);
        EXPECT_EQ(p["screen"].size(), 2u);
    }
    fs::remove_all(dir);
}

// A save that cannot be written keeps the run going (progress stays in memory), and
// its probe is written all the same.
TEST(ProbeFile, AnUnwritableSaveStopsNeitherTheRunNorItsProbe) {
    const fs::path probe =
        fs::temp_directory_path() / ("facesling-probe-" + std::to_string(getpid()) + ".json");
    // A leftover probe would satisfy the existence check below even if this run wrote none.
    fs::remove(probe);
    // /dev/null is not a directory, so no file can be created under it, even by root.
    const e2e::GameRun run = e2e::RunGame({"--headless", "--frames", "5", "--prefs",
                                           "/dev/null/prefs.json", "--probe", probe.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::exists(probe));
    fs::remove(probe);
}

}  // namespace
