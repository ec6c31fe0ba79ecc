// The end screen's Save picture button: a tap asks the picture service for the frame,
// named by the level played and the time; the line under it says where the picture
// went or what failed; with no service the game says so and plays on.
#include "game/ui/save_picture_button.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/flow/game_manager.h"
#include "tests/game/game_test_support.h"

namespace {

using State = engine::PictureOutcome::State;

// Keeps what it is asked for; the test says when and how the picture was kept.
class FakePictures final : public engine::FramePictures {
  public:
    bool Request(const std::string& name) override {
        if (outcome.state == State::Waiting) return false;
        names.push_back(name);
        outcome = {State::Waiting, "", "", ""};
        return true;
    }
    const engine::PictureOutcome& Outcome() const override { return outcome; }

    std::vector<std::string> names;
    engine::PictureOutcome outcome;
};

class SavePictureButtonTest : public ::testing::Test {
  protected:
    ~SavePictureButtonTest() override { scene.SetService<engine::FramePictures>(nullptr); }

    void AddButton(bool withService) {
        if (withService) scene.SetService<engine::FramePictures>(&pictures);
        engine::SceneObject& o = scene.CreateObject("SavePicture");
        o.SetActive(false);
        uiButton = &o.AddComponent<engine::Button>();
        save = &o.AddComponent<game::SavePictureButton>();
        status = &scene.CreateObject("Status", &o).AddComponent<engine::Text>();
        save->status = status;
        o.SetActive(true);
        driver.RunFrames(1);
    }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver driver{scene};
    FakePictures pictures;
    engine::Button* uiButton = nullptr;
    game::SavePictureButton* save = nullptr;
    engine::Text* status = nullptr;
};

TEST(SavePictureName, TellsTheLevelAndTheLocalTimeToTheSecond) {
    struct Case {
        int level;
        std::tm time;
        const char* expected;
    };
    auto at = [](int year, int month, int day, int h, int m, int s) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = h;
        t.tm_min = m;
        t.tm_sec = s;
        return t;
    };
    const Case cases[] = {
        {3, at(2026, 12, 24, 20, 15, 3), "facesling-level-3-2026-12-24-201503.png"},
        {1, at(2027, 1, 2, 0, 0, 0), "facesling-level-1-2027-01-02-000000.png"},
        {120, at(2030, 7, 9, 9, 5, 59), "facesling-level-120-2030-07-09-090559.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SavePictureButton::PictureName(c.level, c.time), c.expected);
}

TEST(SavePictureStatus, SaysWhereThePictureWentOrWhatFailed) {
    struct Case {
        engine::PictureOutcome outcome;
        const char* expected;
    };
    const Case cases[] = {
        {{State::Saved, "/home/a/Pictures/f.png", "~/Pictures/f.png", ""},
         "Saved in ~/Pictures/\nf.png"},
        {{State::Shared, "f.png", "f.png", ""}, "Picture ready to share"},
        {{State::Downloaded, "f.png", "f.png", ""}, "Picture downloaded:\nf.png"},
        {{State::Failed, "", "", "could not create /x/f.png: Permission denied"},
         "Picture not saved: could not create /x/f.png: Permission denied"},
        {{State::Waiting, "", "", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SavePictureButton::StatusText(c.outcome), c.expected);
}

TEST_F(SavePictureButtonTest, ATapAsksForTheFrameAndTheLineSaysWhereItWent) {
    prefs.Store().SetInt("LEVEL", 4);
    scene.CreateObject("GameManager").AddComponent<game::GameManager>();
    AddButton(true);

    ASSERT_TRUE(uiButton->Click());
    ASSERT_EQ(pictures.names.size(), 1u);
    EXPECT_TRUE(std::regex_match(pictures.names[0],
                                 std::regex(R"(facesling-level-5-\d{4}-\d\d-\d\d-\d{6}\.png)")))
        << pictures.names[0] << ": the level the player sees, counted from 1";
    EXPECT_TRUE(save->IsWaiting());
    EXPECT_FALSE(save->Save()) << "one picture at a time";
    driver.RunFrames(2);
    EXPECT_EQ(status->GetText(), "") << "nothing to say until it is kept";

    pictures.outcome = {State::Saved, "/h/Pictures/x.png", "~/Pictures/x.png", ""};
    driver.RunFrames(1);
    EXPECT_FALSE(save->IsWaiting());
    EXPECT_EQ(status->GetText(), "Saved in ~/Pictures/\nx.png");

    // Another tap, another picture; a failure is said the same way.
    ASSERT_TRUE(uiButton->Click());
    EXPECT_EQ(pictures.names.size(), 2u);
    pictures.outcome = {State::Failed, "", "", "could not make the folder /ro: Read-only"};
    driver.RunFrames(1);
    EXPECT_EQ(status->GetText(), "Picture not saved: could not make the folder /ro: Read-only");
}

TEST_F(SavePictureButtonTest, WithoutAPictureServiceTheLineSaysSoAndNothingBreaks) {
    AddButton(false);
    EXPECT_FALSE(save->Save());
    EXPECT_EQ(status->GetText(), "Picture not saved: this run draws no pictures");
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "Picture not kept: this run draws no frames to keep"));
    driver.RunFrames(2);
    EXPECT_FALSE(save->IsWaiting());
}

}  // namespace
