/*
 * Loads a launch scene under different saved preferences and app versions, and checks what is
 * counted, saved and logged before the game scene takes over. The launch work is done during the
 * load itself, so most checks need no frame, while the hand-over to the game scene needs the frame
 * driver. Saved values, the version and the panel switch therefore have to be set before the load.
 */
#include <gtest/gtest.h>

#include <limits>

#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/core/user_data.h"
#include "game/flow/app_version.h"
#include "game/flow/launch_manager.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::SceneObject;

namespace {

// Serves the launch scene (manager and panel) and counts loads of the game scene.
class LaunchTest : public ::testing::Test {
  protected:
    // The builder reads hasPanel when a scene loads and not when it is set here, so a test can
    // change it first. A name it doesn't know gives no scene.
    LaunchTest() {
        scene.SetSceneBuilder(
            [this](std::string_view name) -> std::optional<engine::Scene::BuiltRoots> {
                engine::Scene::BuiltRoots roots;
                auto root = std::make_unique<SceneObject>(std::string(name));
                if (name == "GameScene") {
                    ++gameSceneLoads;
                } else if (name == "LaunchScene") {
                    game::LaunchManager& manager = root->AddComponent<game::LaunchManager>();
                    if (hasPanel) {
                        SceneObject& panel = root->AddDetachedChild("Panel");
                        panel.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({1080, 1920});
                        manager.panel = &panel.AddComponent<engine::Image>();
                    }
                } else {
                    return std::nullopt;
                }
                roots.push_back(std::move(root));
                return roots;
            });
    }
    // The version is put in place before the load, because the manager saves it during the load.
    // The scene is given a pointer, so the version is kept in a member and not in a local.
    void Launch(const std::string& version) {
        appVersion = game::AppVersion(version);
        scene.SetService<game::AppVersion>(&appVersion);
        ASSERT_TRUE(scene.LoadScene("LaunchScene"));
    }
    game::LaunchManager& Manager() { return *game::LaunchManager::Instance(); }

    game_test::ScopedPrefs prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::FrameDriver frames{scene};
    game::AppVersion appVersion{""};
    bool hasPanel = true;
    int gameSceneLoads = 0;
};

}  // namespace

// Whether this is a first launch depends on the saved count, not on the saved version: with
// version 1.0 but no count, the result is 1 launch and no update line. Any difference in version
// counts as an update, even a lower one.
TEST_F(LaunchTest, CountsTheLaunchAndNoticesAnUpdate) {
    struct Case {
        const char* name;
        std::optional<int> savedLaunches;
        std::optional<std::string> savedVersion;
        std::string version;
        int launches;
        const char* updateLine;  // null: no update message
    };
    const Case cases[] = {
        {"first launch ever", {}, {}, "1.0", 1, nullptr},
        {"second launch, same version", 1, "1.0", "1.0", 2, nullptr},
        {"after an update", 1, "1.0", "1.1", 2, "Update app version: 1.0 -> 1.1."},
        {"a version but no count: a first launch", {}, "1.0", "1.1", 1, nullptr},
        {"a downgrade reads as an update", 4, "1.1", "1.0", 5, "Update app version: 1.1 -> 1.0."},
        {"the largest count stays, never wraps", std::numeric_limits<int>::max(), "1.0", "1.0",
         std::numeric_limits<int>::max(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::ScopedPrefs fresh;
        // Only values the case names are written, so the others are truly absent from the fresh
        // preferences and not saved as zero or empty text.
        if (c.savedLaunches) game::UserData::SetLaunch(*c.savedLaunches);
        if (c.savedVersion) game::UserData::SetAppVersion(*c.savedVersion);
        // The log is emptied so that the line count at the end covers this launch alone.
        log.Clear();
        Launch(c.version);

        EXPECT_EQ(Manager().Launches(), c.launches);
        EXPECT_EQ(game::UserData::Launch(), c.launches);  // saved before the first frame
        EXPECT_EQ(game::UserData::AppVersion(), c.version);
        EXPECT_TRUE(log.Has(LogLevel::Info, "Launches count: " + std::to_string(c.launches)));
        if (c.updateLine)
            EXPECT_TRUE(log.Has(LogLevel::Info, c.updateLine));
        else
            EXPECT_EQ(log.Count(LogLevel::Info, "Update app version"), 0);
        // The exact total also rules out extra messages: one line for the count, and a second only
        // for an update.
        EXPECT_EQ(log.Lines().size(), c.updateLine ? 2u : 1u);
    }
}

// No version service is set here, so the lookup falls back to the version of the build, and the
// launch saves that one.
TEST_F(LaunchTest, WithoutAReportedVersionTheBuildVersionIsRecorded) {
    const std::string build = game::AppVersion::FromBuild().Text();
    EXPECT_FALSE(build.empty());
    EXPECT_EQ(game::AppVersion::Of(&scene), build);
    ASSERT_TRUE(scene.LoadScene("LaunchScene"));
    EXPECT_EQ(game::UserData::AppVersion(), build);
}

// The panel is built at 1080 by 1920 and grows by 2 in each direction during the load: 1082 by
// 1922.
TEST_F(LaunchTest, PanelGrowsTwoUnitsEachWay) {
    Launch("1.0");
    engine::UiRect* rect = Manager().panel->GetComponent<engine::UiRect>();
    EXPECT_EQ(rect->SizeBeyondAnchors(), engine::Vec2(1082, 1922));
}

TEST_F(LaunchTest, MissingPanelIsSkipped) {
    hasPanel = false;
    Launch("1.0");
    frames.RunSeconds(2.0f);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// The delay of 1.5 s is closed in from both sides: nothing at 1.45 s, loaded by 1.55 s. The
// further 3 s would be time for two more loads if the timer repeated.
TEST_F(LaunchTest, GameSceneLoadsOnceOneAndAHalfSecondsAfterTheFirstFrame) {
    Launch("1.0");
    frames.RunSeconds(1.45f);
    EXPECT_EQ(gameSceneLoads, 0);
    EXPECT_EQ(scene.LoadedSceneName(), "LaunchScene");
    frames.RunSeconds(0.1f);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(scene.LoadedSceneName(), "GameScene");
    frames.RunSeconds(3.0f);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(game::UserData::Launch(), 1);  // the hand-over counts no second launch
}
