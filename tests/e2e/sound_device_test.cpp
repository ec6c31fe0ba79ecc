// The game opens a sound device only where a player hears it: a window does, a
// headless run does not, not even one that draws a screenshot. OpenAL Soft's wave
// driver stands in for the device: it writes its file when a device opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

class SoundDevice : public ::testing::Test {
  protected:
    SoundDevice()
        : dir_(fs::temp_directory_path() / ("facesling-sound-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir_ / "out.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
    ~SoundDevice() override {
        ::unsetenv("ALSOFT_CONF");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SoundDevice, OnlyAWindowOpensOne) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool opensDevice;
    };
    const fs::path shot = dir_ / "shot.png";
    const Case cases[] = {
        {"headless", {"--headless", "--frames", "5"}, false},
        {"headless screenshot",
         {"--headless", "--frames", "5", "--screenshot", shot.string(), "--at", "0"},
         false},
        {"window", {"--frames", "5", "--size", "90x160"}, true},
    };
    for (const Case& c : cases) {
        fs::remove(dir_ / "out.wav");
        std::vector<std::string> args = c.args;
        args.insert(args.end(),
                    {"--prefs", (dir_ / "prefs.json").string(), "--assets", FACESLING_ASSETS_DIR});
        e2e::GameRun run = e2e::RunGame(args);
        ASSERT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(fs::exists(dir_ / "out.wav"), c.opensDevice) << c.name;
    }
}

}  // namespace
