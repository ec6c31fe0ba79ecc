// The in-game level label counts levels from 1 for the player.
#include "game/flow/level_label.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "tests/game/game_test_support.h"

namespace {

struct LabelCase {
    const char* name;
    int savedLevel;  // -1000: nothing saved
    const char* prefix;
    const char* expected;
};

// A stored level is shown as one more than its value, so 41 reads as 42. The row with -3 expects
// the same text as level 0, and the largest int expects 2147483648, which an addition done in a
// 32-bit int could not give.
TEST(LevelLabel, ShowsTheSavedLevelCountedFromOne) {
    const LabelCase cases[] = {
        {"first run", -1000, "Level ", "Level 1"},
        {"first level", 0, "Level ", "Level 1"},
        {"after seven wins", 7, "Level ", "Level 8"},
        {"damaged save", -3, "Level ", "Level 1"},
        {"own prefix", 41, "Stage ", "Stage 42"},
        {"largest level", 2147483647, "Level ", "Level 2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::ScopedPrefs prefs;
        // Without a stored value the key stays absent, which keeps the first run apart from an
        // explicit 0.
        if (c.savedLevel != -1000) prefs.Store().SetInt("LEVEL", c.savedLevel);
        engine::Scene scene;
        engine::SceneObject& o = scene.CreateObject("Label");
        auto& text = o.AddComponent<engine::Text>();
        text.SetText("placeholder");
        // The prefix arrives after the component is attached, so the label must compose its text
        // during the frame that follows.
        o.AddComponent<game::LevelLabel>().prefix = c.prefix;
        engine::FrameDriver(scene).RunFrames(1);
        EXPECT_EQ(text.GetText(), c.expected);
    }
}

TEST(LevelLabel, WithoutATextWarnsAndGoesOn) {
    engine::LogCapture log;
    game_test::ScopedPrefs prefs;
    engine::Scene scene;
    scene.CreateObject("Bare").AddComponent<game::LevelLabel>();
    engine::FrameDriver(scene).RunFrames(2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "LevelLabel: no Text on 'Bare'"));
}

}  // namespace
