/*
 * Checks how a screen is classed by its height-to-width ratio, and the single change of height
 * that UI elements make on a tablet. TabletUtils decides on its first query and keeps that answer,
 * so a fresh screen needs a fresh object. The arranger tests go through ArrangedY, which builds a
 * canvas with one element, runs a frame and reads the height back. Without a TabletUtils service
 * the current screen decides; with one, the answer it already holds wins.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/flow/tablet_ui_arranger.h"
#include "game/flow/tablet_utils.h"

using engine::ScreenSize;
using game::TabletUiArranger;
using game::TabletUtils;
using Way = game::TabletUiArranger::ArrangeWay;

TEST(TabletUtilsTest, ClassifiesTheScreenByItsHeightToWidthRatio) {
    struct Case {
        ScreenSize screen;
        bool isTablet;
        bool isClassic;
    };
    // Both limits are inclusive: 1620 / 1080 = 1.5 is still a tablet and 1800 / 1000 = 1.8 is
    // still classic. A landscape screen has a ratio below 1 and so counts as a tablet.
    const Case cases[] = {
        {{1536, 2048}, true, false},   // 1.33
        {{1080, 1620}, true, false},   // exactly 1.5
        {{1080, 1920}, false, true},   // 1.78
        {{1000, 1800}, false, true},   // exactly 1.8
        {{1080, 2340}, false, false},  // 2.17
        {{1920, 1080}, true, false},   // landscape
        {{0, 1920}, false, false},     // no width: neither, and no crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
        TabletUtils tablet;
        EXPECT_EQ(tablet.CheckTablet(c.screen), c.isTablet);
        EXPECT_EQ(tablet.CheckClassic(c.screen), c.isClassic);
        TabletUtils classicFirst;  // either query decides
        EXPECT_EQ(classicFirst.CheckClassic(c.screen), c.isClassic);
        EXPECT_EQ(classicFirst.CheckTablet(c.screen), c.isTablet);
    }
}

TEST(TabletUtilsTest, FirstAnswerHoldsWhenTheScreenChanges) {
    TabletUtils utils;
    EXPECT_FALSE(utils.IsChecked());
    EXPECT_TRUE(utils.CheckTablet({1536, 2048}));
    EXPECT_TRUE(utils.IsChecked());
    // A fresh object would class this 1.78 screen as classic; the answer kept from the first
    // screen wins.
    EXPECT_TRUE(utils.CheckTablet({1080, 1920}));
    EXPECT_FALSE(utils.CheckClassic({1080, 1920}));
}

namespace {

// ArrangedY does not read expectedY, so tests that compare with their own number pass 0 there.
struct ArrangeCase {
    const char* name;
    ScreenSize screen;
    Way way;
    float value;  // offsetY or positionY
    float expectedY;
    float parentScale = 1.0f;  // a canvas scaled to the screen
};

// Places an arranged element at world y 1000 and runs its first frame.
float ArrangedY(engine::Scene& scene, const ArrangeCase& c) {
    scene.Touches().SetScreen(c.screen);
    engine::SceneObject& parent = scene.CreateObject("Canvas");
    parent.GetTransform().SetLocalPosition({0, 200, 0});
    parent.GetTransform().SetLocalScale({c.parentScale, c.parentScale, c.parentScale});
    engine::SceneObject& element = scene.CreateObject("Element", &parent);
    // Set in world space after parenting, so the canvas's offset of 200 and its scale do not shift
    // the starting height.
    element.GetTransform().SetPosition({30, 1000, 5});
    TabletUiArranger& arranger = element.AddComponent<TabletUiArranger>();
    arranger.arrangeWay = c.way;
    (c.way == Way::Position ? arranger.positionY : arranger.offsetY) = c.value;
    scene.Step(1.0f / 60.0f);
    engine::Vec3 p = element.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 30.0f);  // only the height moves
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    return p.y;
}

}  // namespace

TEST(TabletUiArrangerTest, MovesItsElementOnlyOnATablet) {
    // A negative position counts down from the top edge, others up from the bottom, both times the
    // canvas scale: 720 - 40 * 0.375 = 705.
    const ArrangeCase cases[] = {
        {"tablet, shift by the default offset", {1536, 2048}, Way::ShiftOffset, -250, 750},
        {"tablet, to height 0", {1536, 2048}, Way::Position, 0, 0},
        {"tablet, 50 below the top", {1536, 2048}, Way::Position, -50, 1998},
        {"tablet, 300 above the bottom", {1536, 2048}, Way::Position, 300, 300},
        {"phone: shift does nothing", {1080, 1920}, Way::ShiftOffset, -250, 1000},
        {"phone: position does nothing", {1080, 2340}, Way::Position, 0, 1000},
        // A 16:9 window's canvas is scaled by 720 / 1920: the values are canvas units.
        {"window, 40 below the top", {1280, 720}, Way::Position, -40, 705, 0.375f},
        {"window, 300 above the bottom", {1280, 720}, Way::Position, 300, 112.5f, 0.375f},
        {"window, shift by the default offset",
         {1280, 720},
         Way::ShiftOffset,
         -250,
         906.25f,
         0.375f},
    };
    for (const ArrangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene scene;
        EXPECT_FLOAT_EQ(ArrangedY(scene, c), c.expectedY);
    }
}

TEST(TabletUiArrangerTest, FollowsTheRunsClassificationOverTheCurrentScreen) {
    TabletUtils run;
    ASSERT_FALSE(run.CheckTablet({1080, 1920}));  // the run started on a phone screen
    engine::Scene scene;
    // The service is declared before the scene, so it outlives it.
    scene.SetService<TabletUtils>(&run);
    EXPECT_FLOAT_EQ(ArrangedY(scene, {"", {1536, 2048}, Way::ShiftOffset, -250, 0}), 1000.0f);
}

TEST(TabletUiArrangerTest, MovesOnceAndNeverBack) {
    engine::Scene scene;
    EXPECT_FLOAT_EQ(ArrangedY(scene, {"", {1536, 2048}, Way::ShiftOffset, -250, 0}), 750.0f);
    // A shift repeated in each of these frames would end at 750 - 10 * 250 = -1750.
    engine::FrameDriver(scene).RunFrames(10);
    EXPECT_FLOAT_EQ(scene.FindObject("Canvas")->Child(0).GetTransform().Position().y, 750.0f);
}
