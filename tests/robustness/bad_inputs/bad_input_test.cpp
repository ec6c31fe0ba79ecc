// Bad inputs a player or packager can cause give a clear message, and the game either
// goes on or exits cleanly (an exit code, never a signal): a missing assets folder, a
// missing or corrupt face template or model, a corrupt save file, an unknown flag, no
// display, no sound device, a 1 x 1 window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/robustness/process_run.h"

namespace fs = std::filesystem;
using engine::ExitCode;
using engine::ExitStatus;
using robustness::Lines;
using robustness::ReadText;
using robustness::RunProcess;

namespace {

// Runs the built game as a child process against a folder of the test's own, then judges it by
// exit code, by its two output streams and by the files it leaves behind. A crash in the game
// therefore fails one check instead of taking the test program down.
class BadInputs : public ::testing::Test {
  protected:
    // The process id keeps test programs that run side by side apart, but tests within one process
    // share the same path. Clearing it first gives each test an empty folder, even when a killed
    // run with the same id left files there.
    BadInputs()
        : dir_(fs::temp_directory_path() / ("facesling-bad-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~BadInputs() override { fs::remove_all(dir_); }

    // A copy of the shipped assets that a case may break.
    fs::path AssetsCopy() {
        // The copy is made once per folder. A second call returns the same copy with whatever
        // damage a case has already done, so a test that needs whole assets again must empty dir_
        // first.
        const fs::path copy = dir_ / "assets";
        if (!fs::exists(copy)) fs::copy(FACESLING_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    // Puts the executable first and the save path last, so Game({"--frames", "10"}) becomes the
    // executable, --frames 10 --prefs and prefs.json inside dir_. A test that passes its own
    // --prefs has to build its command line without this.
    std::vector<std::string> Game(std::vector<std::string> args) {
        args.insert(args.begin(), FACESLING_EXE);
        args.push_back("--prefs");
        args.push_back((dir_ / "prefs.json").string());
        return args;
    }

    // The same under a virtual display (started for the run when none is set).
    std::vector<std::string> WindowedGame(std::vector<std::string> args) {
        // Both inserts go to the front, so they are written in reverse: the finished line reads
        // bash, the display script, the game, then its arguments.
        args = Game(std::move(args));
        args.insert(args.begin(), FACESLING_RUN_WITH_DISPLAY);
        args.insert(args.begin(), "/bin/bash");
        return args;
    }

    fs::path dir_;
};

// An empty part is found in every text, so a case that expects no message has to skip this check.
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
    // The nowhere folder is never created, and ten frames are too few for the bot to finish even
    // one level, hence 0 of 3.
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
         "The bot finished 0 of 3 levels in 10 frames"},
    };
    for (const Case& c : cases) {
        auto run = RunProcess(Game(c.args));
        EXPECT_EQ(run.exitCode, ExitStatus(c.exitCode)) << c.name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.name << "\n" << run.err;
    }
}

TEST_F(BadInputs, NoDisplayExitsCleanlyWithAHint) {
    std::vector<std::string> args = Game({"--frames", "10"});
    // env -u drops both display variables for the child only, so the run finds no display even
    // when the tests are started from a desktop session. The arguments leave out --headless, as
    // the fault only arises when a window is wanted.
    args.insert(args.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
    auto run = RunProcess(args);
    EXPECT_EQ(run.exitCode, ExitStatus(ExitCode::NoDisplay)) << run.err;
    EXPECT_TRUE(Contains(run.err, "No display")) << run.err;
}

TEST_F(BadInputs, ACorruptSaveFileIsKeptAsideAndTheGameStartsFresh) {
    // The JSON lacks its two closing braces but names level 4, so a game that salvaged half of it
    // would show up in the first level played. The unnamed stream closes at the end of the
    // statement, which puts the text on disk before the game starts.
    std::ofstream(dir_ / "prefs.json") << "{\"ints\": {\"LEVEL\": 4";
    auto run = RunProcess(Game({"--headless", "--bot", "perfect", "--levels", "1"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Lines(run.out, "Level ").size(), 1u) << run.out;
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. Level 0 rather than 4 shows that nothing was taken from the broken save.
    EXPECT_EQ(Lines(run.out, "Level ")[0].rfind("Level 0:", 0), 0u);
    // The expected text stops after "kept as " because the end of the new name is not fixed; the
    // loop below finds the file by its prefix instead.
    EXPECT_TRUE(Contains(run.err, "Preferences file " + (dir_ / "prefs.json").string() +
                                      " is corrupt (not valid JSON); kept as "))
        << run.err;
    // Exactly one file may be set aside, and it must hold the original text byte for byte so that
    // the player's data can still be recovered.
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
        // AssetsCopy would hand back the copy broken by the case before, so without this wipe the
        // second case would still lack the face template and fail for the wrong reason. It also
        // drops the save of the previous run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path broken = AssetsCopy() / c.file;
        // Cutting the model to 300 bytes leaves it in place, so the lookup succeeds and the fault
        // appears only when the file is read. Removing the template tests the lookup itself.
        if (c.isTruncated)
            fs::resize_file(broken, 300);
        else
            fs::remove(broken);
        auto run = RunProcess(Game({"--headless", "--bot", "perfect", "--levels", "2", "--assets",
                                    (dir_ / "assets").string()}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto levels = Lines(run.out, "Level ");
        // Two lines for two levels show that the first failure did not end the run. The assert
        // also stops the test here if the count is wrong.
        ASSERT_EQ(levels.size(), 2u) << run.out;
        for (const auto& line : levels) EXPECT_TRUE(Contains(line, "failure")) << line;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(Contains(run.err, "No face is loaded: the level ends as failed.")) << run.err;
    }
}

TEST_F(BadInputs, WindowRunsWithoutASoundDeviceAndAtOneByOnePixel) {
    // A sound library that cannot open its device stands in for a machine without one:
    // OpenAL Soft told to use ALSA on a device name that does not exist, so both
    // libraries have their say on stderr unless the game keeps them quiet.
    fs::create_directories(dir_);
    const fs::path conf = dir_ / "alsoft.conf";
    std::ofstream(conf) << "[alsa]\ndevice = facesling-no-such-device\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string message;  // empty: none expected
    };
    const Case cases[] = {
        {"no sound driver",
         {"--frames", "30"},
         {"ALSOFT_DRIVERS=no-such-driver"},
         "No sound device: audio is silent."},
        {"no sound device",
         {"--frames", "30"},
         {"ALSOFT_DRIVERS=alsa", "ALSOFT_CONF=" + conf.string()},
         "No sound device: audio is silent."},
        {"1 x 1 window",
         {"--frames", "120", "--size", "1x1", "--bot", "perfect"},
         {"ALSOFT_DRIVERS=no-such-driver"},
         ""},
    };
    for (const Case& c : cases) {
        // The command grows from the front, so the last insert comes first: env, the case's
        // variables, ASAN_OPTIONS, bash, the script, the game. env takes NAME=VALUE words only
        // before the command, so a variable inserted any later in the line would reach the game as
        // an argument.
        std::vector<std::string> args = WindowedGame(c.args);
        // Sanitizer builds: the GL driver is unloaded before the leak check can read it.
        args.insert(args.begin(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        args.insert(args.begin(), c.env.begin(), c.env.end());
        args.insert(args.begin(), "/usr/bin/env");
        auto run = RunProcess(args);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
        if (!c.message.empty()) {
            EXPECT_TRUE(Contains(run.err, c.message)) << c.name << "\n" << run.err;
        }
        // The game's one warning, not the sound libraries' own lines.
        EXPECT_FALSE(Contains(run.err, "AL lib")) << c.name << "\n" << run.err;
        EXPECT_FALSE(Contains(run.err, "ALSA lib")) << c.name << "\n" << run.err;
    }
}

namespace {

// Sorted because directory iteration has no fixed order; two listings can then be compared
// directly. Only paths are listed, so it shows entries made or removed, not changed contents.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A command line that cannot work stops before play with the bad-usage code and the
// reason, and changes nothing: no save, no lock, no half-written output.
TEST_F(BadInputs, CommandLinesThatCannotWorkStopBeforePlayAndChangeNothing) {
    // This folder serves twice: as a target that is a folder where a file is wanted, and as a
    // valid parent for s.png, so that in those cases --at is the only thing wrong.
    fs::create_directories(dir_ / "out");
    // Permission bits do not stop root from writing, so under root a read-only folder would prove
    // nothing. /proc/self refuses new files even then.
    const fs::path readOnly = ::geteuid() == 0 ? fs::path("/proc/self") : dir_ / "read-only";
    if (::geteuid() != 0) {
        fs::create_directories(readOnly);
        // Read and execute stay set so that Listing can still walk into the folder.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string prefs = (dir_ / "prefs.json").string();
    const std::string missing = (dir_ / "missing").string();
    struct Case {
        std::vector<std::string> args;  // after the executable
        std::string message;            // a part of the error
    };
    // The sizes cover what a lenient number parser lets through: trailing text, a leading space, a
    // plus sign, an absent height, a third dimension. 1e300 fits a double but not a float, and
    // must be refused like nan and inf.
    const Case cases[] = {
        {{"--headless", "--record", missing + "/touches.txt"},
         "--record " + missing + "/touches.txt: the folder " + missing + " does not exist"},
        {{"--headless", "--record", (readOnly / "touches.txt").string()},
         "the folder " + readOnly.string() + " cannot be written ("},
        {{"--headless", "--record", (dir_ / "out").string()}, ": it is a folder, not a file"},
        {{"--headless", "--screenshot", missing + "/shot.png", "--at", "1"},
         "--screenshot " + missing + "/shot.png: the folder " + missing + " does not exist"},
        {{"--headless", "--screenshot", (readOnly / "shot.png").string()}, "cannot be written"},
        {{"--headless", "--probe", missing + "/probe.json"},
         "--probe " + missing + "/probe.json: the folder " + missing + " does not exist"},
        {{"--headless", "--probe", (readOnly / "probe.json").string()},
         "the folder " + readOnly.string() + " cannot be written ("},
        {{"--headless", "--at", "nan", "--screenshot", (dir_ / "out/s.png").string()},
         "--at: wants a finite number of seconds, 0 or more (got \"nan\")"},
        {{"--headless", "--at", "inf", "--screenshot", (dir_ / "out/s.png").string()},
         "(got \"inf\")"},
        {{"--headless", "--at", "1e300", "--screenshot", (dir_ / "out/s.png").string()},
         "(got \"1e300\")"},
        {{"--headless", "--prefs", ""}, "--prefs needs a path (got an empty one)"},
        {{"--headless", "--assets", "", "--prefs", prefs}, "--assets needs a path"},
        {{"--headless", "--replay", "", "--prefs", prefs}, "--replay needs a path"},
        {{"--headless", "--record", "", "--prefs", prefs}, "--record needs a path"},
        {{"--headless", "--screenshot", "", "--prefs", prefs}, "--screenshot needs a path"},
        {{"--headless", "--probe", "", "--prefs", prefs}, "--probe needs a path"},
        {{"--headless", "--size", "10x10junk"}, "--size wants WIDTHxHEIGHT"},
        {{"--headless", "--size", " 10x10"}, "--size wants"},
        {{"--headless", "--size", "+10x10"}, "--size wants"},
        {{"--headless", "--size", "10x"}, "--size wants"},
        {{"--headless", "--size", "10x10x10"}, "--size wants"},
        {{"--headless", "--size", "16385x10"}, "--size wants"},
        {{"--headless", "--size", ""}, "--size wants"},
    };
    // Taken after the folders above are made and before the first run. Each case is compared with
    // this same list, so a stray file is reported at the case that made it.
    const std::vector<std::string> before = Listing(dir_);
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), FACESLING_EXE);
        // Every case names its save unless it is about --prefs itself.
        if (std::find(args.begin(), args.end(), "--prefs") == args.end())
            args.insert(args.end(), {"--prefs", prefs});
        auto run = RunProcess(args);
        // Every case has at least three arguments, an empty string counting as one, so both
        // indexes are in range. The flag and its value name the case in a failure.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        EXPECT_EQ(run.exitCode, ExitStatus(ExitCode::BadUsage)) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(run.out.empty()) << "no play: " << run.out;
        EXPECT_EQ(Listing(dir_), before);
    }
}

// Replays that cannot be played stop before play with the set-up failure code.
TEST_F(BadInputs, HostileReplaysAreRefusedBeforePlay) {
    // The header is the first line and the bad frame the second, which is why the error is
    // expected to name nan.txt:2.
    std::ofstream(dir_ / "nan.txt") << "facesling-touches 1\nframe 0 nan 5 began\n";
    struct Case {
        std::string replay;
        std::string message;
    };
    // /dev/zero never ends, so the reader has to stop at its size limit instead of waiting for the
    // end of the file.
    const Case cases[] = {
        {"/dev/zero",
         "Touch replay cannot be read: /dev/zero: more than the touch replay limit of "
         "64.0 MiB"},
        {(dir_ / "nan.txt").string(), "nan.txt:2: the position \"nan 5\" is not a finite number"},
        {dir_.string(), ": is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        auto run = RunProcess(Game({"--headless", "--replay", c.replay}));
        EXPECT_EQ(run.exitCode, ExitStatus(ExitCode::SetupFailed)) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(Contains(run.err, "Cannot play the touches in " + c.replay)) << run.err;
    }
}

// A save path that is not a file the game may replace is left as it is; the game
// says so and plays on with its progress in memory.
TEST_F(BadInputs, ASavePathThatIsNotAFileIsLeftUntouchedAndTheGamePlaysOn) {
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::string prefs;
        std::string what;
        fs::file_type type;
    };
    const Case cases[] = {
        {(dir_ / "folder").string(), "a folder", fs::file_type::directory},
        {"/dev/null", "a device", fs::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        // Listed anew for each case. For the folder case it catches a save, a lock or a set-aside
        // copy made in or beside the folder; /dev/null lies outside dir_, so there the type check
        // below does that work.
        const std::vector<std::string> before = Listing(dir_);
        // Built by hand because Game would append a second --prefs.
        auto run = RunProcess(
            {FACESLING_EXE, "--headless", "--bot", "perfect", "--levels", "2", "--prefs", c.prefs});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto levels = Lines(run.out, "Level ");
        ASSERT_EQ(levels.size(), 2u) << run.out;
        // The second level played is level 1, so the first win counted although nothing could be
        // saved.
        EXPECT_EQ(levels[1].rfind("Level 1:", 0), 0u) << "progress is kept in memory";
        EXPECT_TRUE(Contains(run.err, "Preferences file " + c.prefs +
                                          " is not a regular file (it is " + c.what +
                                          "); it is left untouched and progress is kept in "
                                          "memory only."))
            << run.err;
        // symlink_status does not follow links, so a target replaced by a regular file or by a
        // link would show a different type.
        EXPECT_EQ(fs::symlink_status(c.prefs).type(), c.type);
        EXPECT_EQ(Listing(dir_), before) << "nothing made beside it";
    }
}
