// Bad inputs a player or packager can cause give a clear message, and the game either
// goes on or exits cleanly (an exit code, never a signal): a missing assets folder, a
// missing or corrupt face template or model, a corrupt save file, an unknown flag, no
// display, no sound device, a 1 x 1 window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;
using robustness::Lines;
using robustness::ReadText;
using robustness::RunProcess;
using engine::ExitCode;
using engine::ExitStatus;

namespace {

class BadInputs : public ::testing::Test {
  protected:
    BadInputs()
        : dir_(fs::temp_directory_path() / ("facesling-bad-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BadInputs() override { fs::remove_all(dir_); }

    // A copy of the shipped assets that a case may break.
    fs::path AssetsCopy() {
        const fs::path copy = dir_ / "assets";
        if (!fs::exists(copy)) fs::copy(FACESLING_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    std::vector<std::string> Game(std::vector<std::string> args) {
        args.insert(args.begin(), FACESLING_EXE);
        args.push_back("--prefs");
        args.push_back((dir_ / "prefs.json").string());
        return args;
    }

    // The same under a virtual display (started for the run when none is set).
    std::vector<std::string> WindowedGame(std::vector<std::string> args) {
        args = Game(std::move(args));
        args.insert(args.begin(), FACESLING_RUN_WITH_DISPLAY);
        args.insert(args.begin(), "/bin/bash");
        return args;
    }

    fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(BadInputs, StartUpFaultsExitWithACodeAndSayWhat) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ExitCode exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"unknown flag", {"--headless", "--no-such-flag"}, ExitCode::BadUsage, "--no-such-flag"},
        {"missing assets folder",
         {"--headless", "--assets", (dir_ / "nowhere").string()},
         ExitCode::SetupFailed,
         "Assets folder not found or incomplete (no Scenes/ inside): " +
             (dir_ / "nowhere").string()},
        {"bot out of frames",
         {"--headless", "--bot", "perfect", "--levels", "3", "--frames", "10"},
         ExitCode::BotUnfinished,
         "the bot finished 0 of 3 levels in 10 frames"},
    };
    for (const Case& c : cases) {
        auto run = RunProcess(Game(c.args));
        EXPECT_EQ(run.exitCode, ExitStatus(c.exitCode)) << c.name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.name << "\n" << run.err;
    }
}

TEST_F(BadInputs, NoDisplayExitsCleanlyWithAHint) {
    std::vector<std::string> args = Game({"--frames", "10"});
    args.insert(args.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
    auto run = RunProcess(args);
    EXPECT_EQ(run.exitCode, ExitStatus(ExitCode::NoDisplay)) << run.err;
    EXPECT_TRUE(Contains(run.err, "No display")) << run.err;
}

TEST_F(BadInputs, ACorruptSaveFileIsKeptAsideAndTheGameStartsFresh) {
    std::ofstream(dir_ / "prefs.json") << "{\"ints\": {\"LEVEL\": 4";
    auto run = RunProcess(Game({"--headless", "--bot", "perfect", "--levels", "1"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Lines(run.out, "Level ").size(), 1u) << run.out;
    EXPECT_EQ(Lines(run.out, "Level ")[0].rfind("Level 0:", 0), 0u);
    EXPECT_TRUE(Contains(run.err, "Preferences file " + (dir_ / "prefs.json").string() +
                                      " is corrupt (not valid JSON); kept as "))
        << run.err;
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (Contains(entry.path().filename().string(), "prefs.json.corrupt-")) {
            ++asideCount;
            EXPECT_EQ(ReadText(entry.path().string()), "{\"ints\": {\"LEVEL\": 4");
        }
    EXPECT_EQ(asideCount, 1);
}

TEST_F(BadInputs, ABrokenFaceFailsItsLevelsAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* file;     // under the assets folder
        bool isTruncated;     // else removed
        std::string message;  // the error naming what is wrong
    };
    const Case cases[] = {
        {"missing face template", "Prefabs/Faces/abby.json", false,
         "Resource \"Prefabs/Faces/abby\" not found under "},
        {"corrupt face model", "Models/Faces/abby_head.glb", true,
         "Models/Faces/abby_head.glb: not a readable glTF binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path broken = AssetsCopy() / c.file;
        if (c.isTruncated)
            fs::resize_file(broken, 300);
        else
            fs::remove(broken);
        auto run = RunProcess(Game({"--headless", "--bot", "perfect", "--levels", "2", "--assets",
                                    (dir_ / "assets").string()}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto levels = Lines(run.out, "Level ");
        ASSERT_EQ(levels.size(), 2u) << run.out;
        for (const auto& line : levels) EXPECT_TRUE(Contains(line, "failure")) << line;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(Contains(run.err, "No face is loaded: the level ends as failed.")) << run.err;
    }
}

TEST_F(BadInputs, WindowRunsWithoutASoundDeviceAndAtOneByOnePixel) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // empty: none expected
    };
    const Case cases[] = {
        {"no sound device", {"--frames", "30"}, "No sound device: audio is silent."},
        {"1 x 1 window", {"--frames", "120", "--size", "1x1", "--bot", "perfect"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = WindowedGame(c.args);
        // A sound driver that does not exist stands in for a machine with no device.
        // Sanitizer builds: the GL driver is unloaded before the leak check can read it.
        args.insert(args.begin(), {"/usr/bin/env", "ALSOFT_DRIVERS=no-such-driver",
                                   "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
        auto run = RunProcess(args);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
        if (!c.message.empty())
            EXPECT_TRUE(Contains(run.err, c.message)) << c.name << "\n" << run.err;
    }
}
