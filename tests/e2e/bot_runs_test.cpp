// Whole runs of the game by its bots, as CI and a curious player would start them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

// One level's result as the game printed it. Levels count from 0 here, so the first level of a
// fresh save is level 0.
struct LevelLine {
    int level = 0;
    std::string character;
    int score = 0;
    int stars = 0;
    bool success = false;
};

// Keeps only lines that match the pattern from end to end and drops the rest, so callers check the
// count before they compare fields. "Level 2: abby, score -5, 0 stars, failure" gives level 2,
// score -5, 0 stars and success false. The score may carry a minus sign, and "1 star" matches as
// well as "3 stars".
std::vector<LevelLine> ParseLevels(const std::vector<std::string>& lines) {
    static const std::regex kLine(
        R"(Level (-?\d+): (\w+), score (-?\d+), (\d) stars?, (success|failure))");
    std::vector<LevelLine> out;
    for (const auto& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, kLine)) continue;
        out.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), m[5] == "success"});
    }
    return out;
}

// Parses without exceptions: a missing file or broken JSON gives -1, while a readable save with no
// LEVEL entry gives 0. A run that wrote no save thus can't pass for one that stayed on the first
// level.
int SavedLevel(const fs::path& prefs) {
    std::ifstream in(prefs);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return -1;
    return j.value("ints", nlohmann::json::object()).value("LEVEL", 0);
}

// The process id in the folder name keeps test processes running side by side off each other's
// saves. A file left by an earlier process with the same id is removed, so the run starts without
// a save.
fs::path TempPrefs(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("facesling-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path p = dir / (name + ".json");
    fs::remove(p);
    return p;
}

TEST(BotRuns, PerfectBotWinsEightLevelsWithThreeStarsEach) {
    const fs::path prefs = TempPrefs("perfect");
    e2e::GameRun run = e2e::RunGame({"--headless", "--bot", "perfect", "--levels", "8", "--prefs",
                                     prefs.string(), "--assets", FACESLING_ASSETS_DIR});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<LevelLine> levels = ParseLevels(run.lines);
    ASSERT_EQ(levels.size(), 8u);
    std::set<std::string> characters;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(run.lines[i]);
        EXPECT_EQ(levels[i].level, static_cast<int>(i));
        EXPECT_TRUE(levels[i].success);
        EXPECT_EQ(levels[i].stars, 3);
        EXPECT_EQ(levels[i].score, 100);
        characters.insert(levels[i].character);
    }
    // Comparing whole sets checks both ways: each of the two characters turns up within the eight
    // levels, and no other does.
    EXPECT_EQ(characters, (std::set<std::string>{"abby", "abby_toon"}));
    // The save holds the next level to play: winning levels 0 to 7 leaves 8.
    EXPECT_EQ(SavedLevel(prefs), 8);
}

TEST(BotRuns, RandomBotPlaysTwoHundredLevelsAndNeverGainsALevelByFailing) {
    const fs::path prefs = TempPrefs("random");
    e2e::GameRun run =
        e2e::RunGame({"--headless", "--bot", "random", "--levels", "200", "--seed", "7", "--prefs",
                      prefs.string(), "--assets", FACESLING_ASSETS_DIR});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<LevelLine> levels = ParseLevels(run.lines);
    ASSERT_EQ(levels.size(), 200u);
    // `expected` follows the save through the run and moves on only after a win. A win, a failure
    // and a win should print levels 0, 1 and 1 and leave 2 in the save.
    int expected = 0, wins = 0;
    for (const LevelLine& l : levels) {
        // The next level after a failure is the same one again.
        EXPECT_EQ(l.level, expected);
        EXPECT_LE(l.score, 100);  // misses can take points away, nothing adds past full
        if (l.success) {
            EXPECT_GT(l.stars, 0);
            ++expected;
            ++wins;
        }
    }
    EXPECT_EQ(SavedLevel(prefs), expected);
    EXPECT_LT(wins, 200) << "a random player should lose sometimes";
}

// The decoy bot wins the levels without a decoy and loses the first one with a decoy
// again and again: the second part of a type takes the score, the save stays put.
TEST(BotRuns, DecoyBotLosesEveryLevelThatHasADecoy) {
    const fs::path prefs = TempPrefs("decoy");
    e2e::GameRun run = e2e::RunGame({"--headless", "--bot", "decoy", "--levels", "4", "--prefs",
                                     prefs.string(), "--assets", FACESLING_ASSETS_DIR});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<LevelLine> levels = ParseLevels(run.lines);
    ASSERT_EQ(levels.size(), 4u);
    // Level 2 stands twice because the failure in the third round makes the fourth play it again.
    const struct {
        int level;
        bool success;
        int score;
    } expected[] = {{0, true, 100}, {1, true, 100}, {2, false, 0}, {2, false, 0}};
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(run.lines[i]);
        EXPECT_EQ(levels[i].level, expected[i].level);
        EXPECT_EQ(levels[i].success, expected[i].success);
        EXPECT_EQ(levels[i].score, expected[i].score);
    }
    // The two wins take the save from 0 to 2, and the two failures leave it there.
    EXPECT_EQ(SavedLevel(prefs), 2);
}

// Each case spoils one thing: an unknown flag, an unknown bot, a size with zero width and an
// assets folder that does not exist.
TEST(BotRuns, BadCommandLinesExitWithAClearMessage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-such-flag"},
          {"--bot", "genius"},
          {"--size", "0x5"},
          {"--headless", "--assets", "/nonexistent/facesling-assets", "--frames", "1"}}) {
        e2e::GameRun run = e2e::RunGame(args);
        EXPECT_NE(run.exitCode, 0) << args[0];
        // By shell convention a process ended by a signal reports 128 plus the signal number, such
        // as 139 for a segmentation fault, so an ordinary error exit stays below 128.
        EXPECT_LT(run.exitCode, 128) << "exits, never crashes: " << args[0];
    }
}

}  // namespace
