// The end screen's Save picture button: a tap asks the picture service for the frame,
// named by the level played and the time; the line under it says where the picture
// went or what failed; with no service the game says so and plays on. The frame kept
// shows neither the button nor its line.
#include "game/ui/save_picture_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "tests/game/game_test_support.h"

namespace {

using State = engine::PictureOutcome::State;

// Keeps what it is asked for; the test says when and how the picture was kept.
class FakePictures final : public engine::FramePictures {
  public:
    // Refuses while a picture is pending, so names lists accepted requests only.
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
    // Members are destroyed in reverse order, so pictures goes before scene. Clearing the hook and
    // the service here, while both still exist, keeps the scene from holding on to a dead service
    // or to a hook that refers to a finished test's locals.
    ~SavePictureButtonTest() override {
        scene.SetRenderHook({});
        scene.SetService<engine::FramePictures>(nullptr);
    }

    void AddButton(bool withService) {
        if (withService) scene.SetService<engine::FramePictures>(&pictures);
        engine::SceneObject& o = scene.CreateObject("SavePicture");
        // Assembled while inactive and switched on last, so the button, its label and its status
        // line are all in place when the object becomes active.
        o.SetActive(false);
        o.AddComponent<engine::Image>();
        uiButton = &o.AddComponent<engine::Button>();
        save = &o.AddComponent<game::SavePictureButton>();
        scene.CreateObject("Label", &o).AddComponent<engine::Text>();
        status = &scene.CreateObject("Status", &o).AddComponent<engine::Text>();
        save->status = status;
        o.SetActive(true);
        driver.RunFrames(1);
    }

    // What UI draws on the object and under it, by the name of its object, as the
    // renderer sees it: an image or text that is switched off is not drawn.
    static std::vector<std::string> Drawn(engine::SceneObject& root) {
        // Images are listed before texts, and the expected lists rely on that order. Only the
        // component's own switch counts, so an enabled text with an empty string is still listed.
        std::vector<engine::Image*> images;
        std::vector<engine::Text*> texts;
        root.GetComponentsInChildren(images);
        root.GetComponentsInChildren(texts);
        std::vector<std::string> out;
        for (engine::Image* i : images)
            if (i->IsEnabled()) out.push_back(i->Owner().Name() + " image");
        for (engine::Text* t : texts)
            if (t->IsEnabled()) out.push_back(t->Owner().Name() + " text");
        return out;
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

// The level goes into the name as given; adding 1 for the player is left to the caller.
TEST(SavePictureName, TellsTheLevelAndTheLocalTimeToTheSecond) {
    struct Case {
        int level;
        std::tm time;
        const char* expected;
    };
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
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
    // Date and time parts are padded to two digits, so 9:05:59 gives 090559, while the level is
    // not padded.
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
    // A saved picture is told by its short path, broken after the last slash so that the file name
    // gets its own line. An error text is passed on whole, slashes included, and a pending picture
    // gives an empty line.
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
    // The stored level counts from 0, so 4 has to appear as level-5 in the name.
    prefs.Store().SetInt("LEVEL", 4);
    scene.CreateObject("GameManager").AddComponent<game::GameManager>();
    AddButton(true);

    ASSERT_TRUE(uiButton->Click());
    ASSERT_EQ(pictures.names.size(), 1u);
    // The name carries the real clock's time, so only the shape of the date can be checked.
    EXPECT_TRUE(std::regex_match(pictures.names[0],
                                 std::regex(R"(facesling-level-5-\d{4}-\d\d-\d\d-\d{6}\.png)")))
        << pictures.names[0] << ": the level the player sees, counted from 1";
    EXPECT_TRUE(save->IsWaiting());
    EXPECT_FALSE(save->Save()) << "one picture at a time";
    driver.RunFrames(2);
    EXPECT_EQ(status->GetText(), "") << "nothing to say until it is kept";

    // The test plays the service's part here. Request takes no callback, so the button learns of
    // the result by reading Outcome in the next frame.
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
    // The refusal, the status line and the warning all come from this one call, before another
    // frame runs.
    EXPECT_FALSE(save->Save());
    EXPECT_EQ(status->GetText(), "Picture not saved: this run draws no pictures");
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "Picture not kept: this run draws no frames to keep"));
    driver.RunFrames(2);
    EXPECT_FALSE(save->IsWaiting());
}

// A double of a port: it keeps the next frame drawn, noting what that frame drew.
TEST_F(SavePictureButtonTest, TheKeptFrameShowsTheCardButNeitherTheButtonNorItsLine) {
    AddButton(true);
    // The card is a separate root, so hiding the button with everything under it must leave the
    // card alone.
    engine::SceneObject& card = scene.CreateObject("Card");
    card.AddComponent<engine::Image>();
    engine::SceneObject& next = scene.CreateObject("Next", &card);
    next.AddComponent<engine::Image>();
    scene.CreateObject("NextLabel", &next).AddComponent<engine::Text>();
    // Off before the picture: stays off after it.
    engine::Image& offIcon =
        scene.CreateObject("Icon", &save->Owner()).AddComponent<engine::Image>();
    offIcon.SetEnabled(false);
    status->SetText("Saved in ~/Pictures/\nold.png");

    // The button's parts come first and the card's after them, as in the expected lists.
    auto drawnNow = [&] {
        std::vector<std::string> drew = Drawn(save->Owner());
        for (const std::string& d : Drawn(card)) drew.push_back(d);
        return drew;
    };
    std::vector<std::vector<std::string>> keptDrew;
    // Runs as a frame is drawn and does nothing unless a picture is pending, so it keeps one frame
    // per request. It notes what is drawn before it reports the picture as saved.
    scene.SetRenderHook([&](engine::Scene&) {
        if (pictures.outcome.state != State::Waiting) return;
        keptDrew.push_back(drawnNow());
        pictures.outcome = {State::Saved, "/h/Pictures/x.png", "~/Pictures/x.png", ""};
    });

    ASSERT_TRUE(uiButton->Click());
    // A second tap before the frame is drawn: no second picture, and the line that
    // follows answers it.
    uiButton->Click();
    // The tap must already have hidden the button, since this very frame is the one kept.
    driver.RunFrames(1);
    ASSERT_EQ(keptDrew.size(), 1u);
    EXPECT_EQ(keptDrew[0], (std::vector<std::string>{"Card image", "Next image", "NextLabel text"}))
        << "the picture keeps the result card, not the button or its line";
    EXPECT_EQ(pictures.names.size(), 1u);

    // The result was set while the previous frame was being drawn, so the button gets another
    // frame to read it and show its parts again.
    driver.RunFrames(1);
    // The icon is missing from this list: only what was switched off for the picture may come back
    // on, not everything under the button.
    EXPECT_EQ(drawnNow(),
              (std::vector<std::string>{"SavePicture image", "Label text", "Status text",
                                        "Card image", "Next image", "NextLabel text"}))
        << "all back once the picture is kept";
    EXPECT_FALSE(offIcon.IsEnabled());
    EXPECT_EQ(status->GetText(), "Saved in ~/Pictures/\nx.png");
}

TEST_F(SavePictureButtonTest, WhatWasHiddenComesBackWhenThePictureCannotBeKept) {
    struct Case {
        const char* name;
        std::function<void()> interrupt;
        const char* line;
    };
    // Three ways for the wait to end without a picture being announced: the service reports an
    // error, the service is gone and can no longer be asked, or the button is inactive when the
    // result arrives.
    const Case cases[] = {
        {"the port fails",
         [this] {
             pictures.outcome = {State::Failed, "", "", "the frame could not be read back"};
         },
         "Picture not saved: the frame could not be read back"},
        {"the service goes", [this] { scene.SetService<engine::FramePictures>(nullptr); },
         "Picture not saved: the game stopped"},
        {"the screen is put away and comes back",
         [this] {
             // The button is inactive for a whole frame and the picture is saved meanwhile. On its
             // return the parts must be back, but the result is not announced, so the line stays
             // empty.
             save->Owner().SetActive(false);
             driver.RunFrames(1);
             pictures.outcome = {State::Saved, "/h/Pictures/x.png", "~/Pictures/x.png", ""};
             save->Owner().SetActive(true);
         },
         ""},
    };
    // One button serves all the cases, so each must leave it ready to accept the next Save. There
    // is no GameManager in this scene, and saving has to work without one.
    AddButton(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered again in every round because the second case removes it.
        scene.SetService<engine::FramePictures>(&pictures);
        // The second case leaves the outcome at Waiting, and without this reset the next Request
        // would be refused.
        pictures.outcome = {};
        ASSERT_TRUE(save->Save());
        // Save hides the parts at once, without waiting for a frame. If they were still on here,
        // finding them on later would prove nothing.
        ASSERT_TRUE(Drawn(save->Owner()).empty());
        c.interrupt();
        driver.RunFrames(1);
        EXPECT_EQ(Drawn(save->Owner()),
                  (std::vector<std::string>{"SavePicture image", "Label text", "Status text"}));
        EXPECT_FALSE(save->IsWaiting());
        EXPECT_EQ(status->GetText(), c.line);
    }
}

}  // namespace
