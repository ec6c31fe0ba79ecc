// Screenshots of real runs under a virtual display: what must be on screen while
// aiming, after a win and after a loss. Regions are fractions of the frame, top-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "engine/io/image_reader.h"
#include "engine/platform/platform.h"
#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class Shot {
  public:
    bool Load(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        std::string error;
        auto image = engine::ReadImage(bytes, error);
        if (!image) return false;
        image_ = std::move(*image);
        return true;
    }
    // Share of pixels in the region (fractions, y from the top) that pass `test`.
    double Share(double x0, double y0, double x1, double y1,
                 const std::function<bool(Rgb)>& test) const {
        int w = image_.width, h = image_.height, hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const int row = h - 1 - y;  // stored bottom row first
                const std::uint8_t* p = &image_.rgba[(static_cast<size_t>(row) * w + x) * 4];
                hits += test({p[0], p[1], p[2]}) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    }
    int Width() const { return image_.width; }

  private:
    engine::DecodedImage image_;
};

bool IsSkin(Rgb c) {
    return c.r > 200 && c.g > 160 && c.b > 120 && c.r > c.b + 30;
}
bool IsWhite(Rgb c) {
    return c.r > 242 && c.g > 242 && c.b > 242;
}
bool IsGold(Rgb c) {
    return c.r > 220 && c.g > 150 && c.g < 230 && c.b < 100;
}
bool IsGreen(Rgb c) {
    return c.g > c.r + 60 && c.g > c.b + 30;
}
bool IsOrange(Rgb c) {
    return c.r > 200 && c.g > 80 && c.g < 170 && c.b < 120;
}
bool IsCard(Rgb c) {
    return c.r > 245 && c.g > 240 && c.b > 228;
}
// The empty star slots: a light grey with a grey outline.
bool IsGrey(Rgb c) {
    return c.r > 120 && c.r < 235 && std::abs(c.r - c.g) < 14 && c.b >= c.r && c.b - c.r < 30;
}
bool IsRed(Rgb c) {
    return c.r > c.g + 80 && c.r > c.b + 80;
}
// The marks the aim marker carries with its colours: dark, where skin and cues are light.
bool IsInk(Rgb c) {
    return c.r < 90 && c.g < 90 && c.b < 90;
}
bool IsNotBackground(Rgb c) {
    return !(c.b > c.r + 15 && c.b > 200);
}  // the sky-blue backdrop

class Screenshots : public ::testing::Test {
  protected:
    // A bot's run photographed at `at` seconds of game time, from a save at `savedLevel`
    // (a fresh save when negative).
    Shot Take(const std::string& name, const std::vector<std::string>& bot, float at,
              int savedLevel = -1) {
        fs::path dir =
            fs::temp_directory_path() / ("facesling-shots-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path png = dir / (name + ".png");
        fs::remove(png);
        fs::remove(dir / (name + ".json"));
        if (savedLevel >= 0)
            std::ofstream(dir / (name + ".json"))
                << "{\"ints\": {\"LEVEL\": " << savedLevel << "}}\n";
        std::vector<std::string> args = {"--headless",
                                         "--prefs",
                                         (dir / (name + ".json")).string(),
                                         "--assets",
                                         FACESLING_ASSETS_DIR,
                                         "--screenshot",
                                         png.string(),
                                         "--at",
                                         std::to_string(at),
                                         "--frames",
                                         std::to_string(static_cast<int>(at * 60) + 5)};
        args.insert(args.end(), bot.begin(), bot.end());
        e2e::GameRun run = e2e::RunGame(args);
        lines = run.lines;
        Shot shot;
        if (run.exitCode == engine::ExitStatus(engine::ExitCode::NoGraphics) ||
            run.exitCode == engine::ExitStatus(engine::ExitCode::NoDisplay)) {
            ADD_FAILURE() << "no display or OpenGL for the screenshot (exit " << run.exitCode
                          << ")";
            return shot;
        }
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(shot.Load(png)) << png;
        return shot;
    }

    std::vector<std::string> lines;  // what the last run printed
};

TEST_F(Screenshots, WhileAimingTheHeadTrayDotsAndMarkerShow) {
    // The perfect bot is mid-aim on level 3's first part at this time.
    Shot shot = Take("aiming", {"--bot", "perfect"}, 10.5f);
    ASSERT_EQ(shot.Width(), 1080);
    EXPECT_GT(shot.Share(0.35, 0.25, 0.65, 0.40, IsSkin), 0.3) << "the head in the middle";
    EXPECT_GT(shot.Share(0.0, 0.90, 1.0, 0.98, IsNotBackground), 0.5) << "the tray at the bottom";
    EXPECT_GT(shot.Share(0.15, 0.90, 0.85, 0.96, IsWhite), 0.1) << "its buttons";
    EXPECT_GT(shot.Share(0.45, 0.15, 0.55, 0.60, IsWhite), 0.01) << "orbit dots and aim marker";
    EXPECT_GT(shot.Share(0.45, 0.52, 0.55, 0.60, IsWhite), 0.02) << "the pull arrow";
}

// The marker's cues read without their colour: neutral it is a plain white ring; on
// target and on a duplicate it carries a bold dark mark, beside its green or red.
TEST_F(Screenshots, OnTargetAndOnADuplicateTheAimMarkerCarriesADarkMark) {
    struct Case {
        const char* name;
        std::vector<std::string> bot;
        int savedLevel;
        float at;
        bool hasMark;
        std::function<bool(Rgb)> cueColour;
    };
    const Case cases[] = {
        // The perfect bot's drag on level 3's first part, at its start and at its end.
        {"aim-neutral", {"--bot", "perfect"}, -1, 10.5f, false, nullptr},
        {"aim-on-target", {"--bot", "perfect"}, -1, 10.6f, true, IsGreen},
        // The decoy bot aims a second nose after the first one stuck.
        {"aim-duplicate", {"--bot", "decoy"}, 2, 2.85f, true, IsRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shot = Take(c.name, c.bot, c.at, c.savedLevel);
        const double ink = shot.Share(0.44, 0.27, 0.56, 0.37, IsInk);
        if (c.hasMark) {
            EXPECT_GT(ink, 0.02) << "a mark that reads at a glance";
            EXPECT_GT(shot.Share(0.44, 0.27, 0.56, 0.37, c.cueColour), 0.01) << "and its colour";
        } else {
            EXPECT_EQ(ink, 0.0) << "no mark on the neutral ring";
        }
    }
}

TEST_F(Screenshots, AtALandingTheBurstAndThePointsShow) {
    // The perfect bot's first part, the nose, has just stuck on level 1.
    Shot shot = Take("landing", {"--bot", "perfect"}, 2.22f);
    EXPECT_GT(shot.Share(0.44, 0.28, 0.56, 0.35, IsGold), 0.1) << "the burst over the nose";
    EXPECT_GT(shot.Share(0.44, 0.22, 0.56, 0.28, IsGreen), 0.03) << "its points, green, above it";
}

// The head stands whole above the end screen's card: the finished face, not hidden.
void ExpectFaceAboveTheCard(const Shot& shot) {
    EXPECT_GT(shot.Share(0.35, 0.25, 0.65, 0.44, IsNotBackground), 0.9) << "the head";
    EXPECT_LT(shot.Share(0.1, 0.2, 0.9, 0.46, IsCard), 0.01) << "nothing of the card over it";
    EXPECT_GT(shot.Share(0.1, 0.52, 0.9, 0.82, IsCard), 0.4) << "the card below";
    // The tray spanned the whole width; the Save picture button now stands in its middle.
    for (double x : {0.0, 0.8})
        EXPECT_LT(shot.Share(x, 0.9, x + 0.2, 0.98, IsNotBackground), 0.05)
            << "the empty tray is gone, near x " << x;
    EXPECT_GT(shot.Share(0.3, 0.86, 0.7, 0.915, IsCard), 0.5) << "the Save picture button";
}

TEST_F(Screenshots, AfterAWinTheWholeFaceStandsAboveThreeStars) {
    Shot shot = Take("win", {"--bot", "perfect"}, 9.6f);  // the third star is full by 9.4 s
    ExpectFaceAboveTheCard(shot);
    EXPECT_GT(shot.Share(0.25, 0.25, 0.75, 0.44, IsSkin), 0.15) << "its skin, lit";
    EXPECT_GT(shot.Share(0.2, 0.51, 0.8, 0.56, IsOrange), 0.03) << "the headline";
    // Three gold stars side by side under the headline.
    for (double x : {0.26, 0.5, 0.74}) {
        EXPECT_GT(shot.Share(x - 0.06, 0.58, x + 0.06, 0.65, IsGold), 0.15)
            << "a star near x " << x;
        EXPECT_GT(shot.Share(x - 0.01, 0.61, x + 0.01, 0.62, IsGold), 0.9)
            << "solid in the middle near x " << x;
    }
}

TEST_F(Screenshots, AfterALossTheHeadTakesItsFailureColours) {
    Shot shot = Take("loss", {"--bot", "random", "--seed", "7"}, 9.5f);
    // The skin loses its light, warm tone once the failure colours are on.
    EXPECT_LT(shot.Share(0.35, 0.25, 0.65, 0.40, IsSkin), 0.05);
    ExpectFaceAboveTheCard(shot);
    // Every star missed: three empty slots, no gold.
    EXPECT_LT(shot.Share(0.1, 0.56, 0.9, 0.66, IsGold), 0.01) << "no stars after a loss";
    for (double x : {0.26, 0.5, 0.74})
        EXPECT_GT(shot.Share(x - 0.06, 0.58, x + 0.06, 0.65, IsGrey), 0.1) << "a slot near x " << x;
}

// A decoy stuck on the face loses the level whatever the aim: the end shows the whole
// face in its failure colours above the card, no star earned, every slot hollow.
TEST_F(Screenshots, AfterADuplicateTheLevelIsLostAboveHollowStarSlots) {
    Shot shot = Take("duplicate", {"--bot", "decoy"}, 10.0f, 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Level 2: abby, score 0, 0 stars, failure"),
              lines.end())
        << "the score is gone with the second nose";
    EXPECT_LT(shot.Share(0.35, 0.25, 0.65, 0.40, IsSkin), 0.05) << "the failure colours";
    ExpectFaceAboveTheCard(shot);
    EXPECT_LT(shot.Share(0.1, 0.56, 0.9, 0.66, IsGold), 0.01) << "no stars";
    for (double x : {0.26, 0.5, 0.74}) {
        EXPECT_GT(shot.Share(x - 0.06, 0.58, x + 0.06, 0.65, IsGrey), 0.05)
            << "a slot near x " << x;
        EXPECT_GT(shot.Share(x - 0.01, 0.61, x + 0.01, 0.62, IsCard), 0.9)
            << "open in the middle near x " << x;
    }
}

}  // namespace
