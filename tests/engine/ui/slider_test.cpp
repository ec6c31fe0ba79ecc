/*
 * Checks that a slider clamps its value, resizes its fill rect to match and reports changes
 * through onValueChanged. One slider lives through the whole test, so the recorded changes build
 * up from step to step.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/log/log.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

TEST(Slider, ValueIsClampedAndTheFillFollowsIt) {
    test::UiTestScene ui;
    UiRect& bar = ui.AddRect("Bar", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {800, 40});
    UiRect& fill = ui.AddRect("Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, &bar.Owner());
    auto& slider = bar.Owner().AddComponent<Slider>();
    slider.fillRect = &fill;
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });

    struct Case {
        float set;
        float expected;
        float fillWidth;
    };
    // The fill width is the clamped value times the bar's 800, so 1.5 gives 800, not 1200. The
    // left edge stays at 100.
    const Case cases[] = {
        {0.25f, 0.25f, 200}, {1.5f, 1.0f, 800}, {-1.0f, 0.0f, 0}, {0.5f, 0.5f, 400}};
    for (const auto& c : cases) {
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected);
        EXPECT_EQ(fill.GetWorldRect().Size(), Vec2(c.fillWidth, 40));
        EXPECT_EQ(fill.GetWorldRect().Min(), Vec2(100, 100));
    }
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f, 0.5f}));

    slider.SetValue(0.5f);  // no change, no event
    slider.SetValueWithoutNotify(0.75f);
    // Neither call adds an event, though the second still moves the fill to 0.75 * 800 = 600.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(fill.Size().x, 600.0f);

    LogCapture log;
    // NaN fails every ordered comparison, so a plain clamp could let it through; the slider keeps
    // its old value instead.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.Value(), 0.75f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Slider on 'Bar': value NaN refused"), 1);
}

}  // namespace
}  // namespace engine
