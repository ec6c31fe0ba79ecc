// Save picture on the desktop, as a player gets it: the bot finishes a level and taps
// the end screen's button; a PNG of the frame, without that button, lands in the
// pictures folder the player's user-dirs file names, and a folder that cannot be
// written is reported while the game plays on. Runs offscreen under a virtual display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/image_reader.h"
#include "engine/platform/platform.h"
#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

// Sets HOME and XDG_CONFIG_HOME for the game run from this test; restores them after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class SavePicture : public ::testing::Test {
  protected:
    SavePicture()
        : root_(fs::temp_directory_path() /
                ("facesling-save-picture-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "home" / ".config");
    }
    ~SavePicture() override { fs::remove_all(root_); }

    void WriteUserDirs(const std::string& picturesDir) {
        std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs")
            << "# test\nXDG_PICTURES_DIR=\"" << picturesDir << "\"\n";
    }

    // One level of the perfect bot at 720x1280, tapping Save picture at its end (a run
    // of --levels 1 would stop as the level ends, before the end screen is up).
    e2e::GameRun PlayOneLevel() {
        ScopedEnv home("HOME", (root_ / "home").string());
        ScopedEnv config("XDG_CONFIG_HOME", (root_ / "home" / ".config").string());
        e2e::GameRun run = e2e::RunGame(
            {"--headless", "--size", "720x1280", "--bot", "perfect", "--bot-saves-pictures",
             "--frames", "720", "--prefs", (root_ / "prefs.json").string(), "--assets",
             FACESLING_ASSETS_DIR, "--screenshot", (root_ / "start.png").string(), "--at", "0.5"},
            true);
        if (run.exitCode == engine::ExitStatus(engine::ExitCode::NoGraphics) ||
            run.exitCode == engine::ExitStatus(engine::ExitCode::NoDisplay))
            ADD_FAILURE() << "no display or OpenGL for the offscreen run (exit " << run.exitCode
                          << ")";
        return run;
    }

    static std::vector<fs::path> Files(const fs::path& dir) {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
        return out;
    }

    // The card is the widest cream shape; the Save picture button under it is the same
    // cream, narrower. Counted row by row from the bottom edge up to the card.
    static void ExpectNoButtonUnderTheCard(const engine::DecodedImage& image) {
        auto creamShare = [&](int y) {
            int cream = 0;
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = &image.rgba[(y * image.width + x) * 4];
                if (p[0] > 235 && p[1] > 228 && p[2] > 215) ++cream;
            }
            return static_cast<float>(cream) / static_cast<float>(image.width);
        };
        int y = 0;  // the bottom row
        float mostUnder = 0.0f;
        while (y < image.height && creamShare(y) < 0.7f)
            mostUnder = std::max(mostUnder, creamShare(y++));
        ASSERT_LT(y, image.height) << "no card in the picture";
        EXPECT_LT(mostUnder, 0.1f) << "a cream shape " << mostUnder * 100.0f
                                   << "% of the width under the card, which sits " << y
                                   << " rows up: the Save picture button";
    }

    static bool Printed(const e2e::GameRun& run, const std::string& text) {
        for (const std::string& line : run.lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
};

TEST_F(SavePicture, TheEndScreensButtonWritesAPngOfTheFrameInTheUserDirsFolder) {
    WriteUserDirs("$HOME/Shots");
    e2e::GameRun run = PlayOneLevel();
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(Printed(run, "Level 0:")) << "the level was not finished";

    const std::vector<fs::path> saved = Files(root_ / "home" / "Shots");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(std::regex_match(saved[0].filename().string(),
                                 std::regex(R"(facesling-level-1-\d{4}-\d\d-\d\d-\d{6}\.png)")))
        << saved[0];
    std::ifstream in(saved[0], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string error;
    auto image = engine::ReadImage(bytes, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
    ExpectNoButtonUnderTheCard(*image);
    EXPECT_TRUE(Files(root_ / "home" / "Pictures").empty()) << "only the folder named is used";
}

TEST_F(SavePicture, AFolderThatCannotBeWrittenIsReportedAndTheGamePlaysOn) {
    std::ofstream(root_ / "a-file") << "not a folder";
    WriteUserDirs((root_ / "a-file" / "Shots").string());
    e2e::GameRun run = PlayOneLevel();
    EXPECT_EQ(run.exitCode, 0) << "no crash, no failure of the run";
    EXPECT_TRUE(Printed(run, "Level 0:")) << "the level was played to its end";
    const std::string folder = (root_ / "a-file" / "Shots").string();
    EXPECT_TRUE(Printed(run, "Picture not kept: could not make the folder " + folder))
        << "the error names what failed and where";
}

}  // namespace
