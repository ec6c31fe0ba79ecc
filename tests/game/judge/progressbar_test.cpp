/*
 * Drives the bar through ScoreManager or SetValue and checks how the slider and the stars follow
 * over simulated time. A new value sets the target at once; the slider then moves towards it at a
 * fixed rate, while stars light or go out one at a time, 0.35 s apart, the first of them
 * immediately. The stars belong to the ratios 0.55, 0.7 and 0.9. They are laid out in the first
 * frame, so the template star and its parents must be in place before it runs.
 */
#include "game/judge/progressbar.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/judge/score_manager.h"

using engine::FrameDriver;
using engine::Vec3;
using game::Progressbar;
using game::ScoreManager;

namespace {

// Changes are noticed only at the end of a frame, so measured times may be off by up to one step;
// the factor 1.01 used with it leaves room for rounding.
constexpr float kStep = FrameDriver::kDefaultStep;
// Not unit scale, so a star that popped up to 1 instead of its laid-out size would fail.
const Vec3 kStarScale{2.0f, 2.0f, 1.0f};

// The game screen's bar: a 1000-pixel slider whose star container spans it, an
// inactive template star, and the score keeper that drives it.
class ProgressbarTest : public ::testing::Test {
  protected:
    ProgressbarTest() {
        auto& barObject = scene.CreateObject("Progressbar");
        barObject.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({1000.0f, 40.0f});
        slider = &barObject.AddComponent<engine::Slider>();
        bar = &barObject.AddComponent<Progressbar>();

        stars = &scene.CreateObject("Stars", &barObject);
        auto& starsRect = stars->AddComponent<engine::UiRect>();
        // Anchors at opposite corners with no extra size stretch the container over its parent, so
        // the stars are placed across the same 1000 pixels.
        starsRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        starsRect.SetSizeBeyondAnchors({0.0f, 0.0f});

        auto& starObject = scene.CreateObject("Star", stars);
        starObject.AddComponent<engine::UiRect>().SetSizeBeyondAnchors({60.0f, 60.0f});
        bar->star = &starObject.AddComponent<engine::Image>();
        starObject.GetTransform().SetLocalScale(kStarScale);
        starObject.SetActive(false);

        manager = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
        manager->progressbar = bar;
        driver.RunFrames(1);  // BeforeFirstFrame lays the stars out
    }

    engine::SceneObject& StarObject(int i) { return bar->StarAt(i)->Owner(); }
    // Tells only whether the object is active. That stays true after a star has gone out and
    // shrunk, so use LitStarCount to ask how many are lit.
    bool IsStarShown(int i) { return StarObject(i).ActiveSelf(); }

    engine::Scene scene;
    FrameDriver driver{scene};
    engine::Slider* slider = nullptr;
    Progressbar* bar = nullptr;
    engine::SceneObject* stars = nullptr;
    ScoreManager* manager = nullptr;
};

}  // namespace

TEST_F(ProgressbarTest, StarsStandAtTheirRatiosAlongTheBarAndStartHidden) {
    // Offsets from the middle of the bar: the star at ratio 0.55 stands at (0.55 - 0.5) x 1000 =
    // 50.
    const float expectedX[] = {50.0f, 200.0f, 400.0f};  // 0.05 w, 0.2 w, 0.4 w
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(stars->ChildCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bar->StarAt(i), nullptr);
        EXPECT_EQ(StarObject(i).Parent(), stars);
        EXPECT_FALSE(IsStarShown(i));
        EXPECT_NEAR(StarObject(i).GetTransform().LocalPosition().x, expectedX[i], 1e-3f);
        EXPECT_EQ(StarObject(i).GetTransform().LocalScale(), kStarScale);
    }
    // A later layout pass keeps them there.
    stars->GetComponent<engine::UiRect>()->Refresh();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(StarObject(i).GetTransform().LocalPosition().x, expectedX[i], 1e-3f);
}

// 55 of 100 points give 0.55, the first star's ratio itself, so the bound is inclusive. The star
// lights inside AddScore, before a frame runs; the second needs 0.7 and stays dark.
TEST_F(ProgressbarTest, FirstStarLightsAtOnceAtExactlyItsRatio) {
    manager->AddScore(55);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.55f);
    EXPECT_EQ(bar->LitStarCount(), 1);
    EXPECT_TRUE(IsStarShown(0));
    EXPECT_EQ(manager->JudgeStars(), 1);
    driver.RunSeconds(1.0f);
    EXPECT_EQ(bar->LitStarCount(), 1);
    EXPECT_FALSE(IsStarShown(1));
    EXPECT_FLOAT_EQ(slider->Value(), 0.55f);
}

// 95 points: stars at 0, 0.35 and 0.7 s, the slider at 0.95 after 0.95 s.
TEST_F(ProgressbarTest, RisingTimelineAtAFixedFrameStep) {
    const float t0 = scene.Clock().time;
    manager->AddScore(95);
    std::array<float, 3> shownAt{-1.0f, -1.0f, -1.0f};
    float sliderDoneAt = -1.0f;
    // The first star lights before the loop runs a frame, so the loop alone would report it one
    // step late.
    for (int i = 0; i < 3; ++i)
        if (IsStarShown(i)) shownAt[i] = 0.0f;
    while (scene.Clock().time - t0 < 1.5f) {
        driver.RunFrames(1);
        float t = scene.Clock().time - t0;
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0.0f && IsStarShown(i)) shownAt[i] = t;
        // Exact equality requires the slider to land on its target, not just near it.
        if (sliderDoneAt < 0.0f && slider->Value() == 0.95f) sliderDoneAt = t;
        if (t < 0.95f - kStep) {
            EXPECT_LT(slider->Value(), 0.95f) << t;
        }
    }
    const float expectedAt[] = {0.0f, 0.35f, 0.7f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[i], expectedAt[i], kStep * 1.01f) << i;
    EXPECT_NEAR(sliderDoneAt, 0.95f, kStep * 1.01f);
    EXPECT_FALSE(bar->IsAnimated());
    EXPECT_EQ(bar->LitStarCount(), 3);
    EXPECT_EQ(manager->JudgeStars(), 3);
    // Each star has popped up to its full size by now.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StarObject(i).GetTransform().LocalScale(), kStarScale);
}

TEST_F(ProgressbarTest, StarPopsUpFromZeroWithABounce) {
    bar->SetValue(0.6f);
    EXPECT_EQ(StarObject(0).GetTransform().LocalScale(), Vec3::Zero());
    driver.RunSeconds(0.25f);
    Vec3 mid = StarObject(0).GetTransform().LocalScale();
    EXPECT_GT(mid.x, 0.0f);
    EXPECT_LT(mid.x, kStarScale.x * 1.0001f);
    driver.RunSeconds(0.3f);
    EXPECT_EQ(StarObject(0).GetTransform().LocalScale(), kStarScale);
}

TEST_F(ProgressbarTest, DisableFallsFasterAndPutsStarsOutFromTheTop) {
    manager->AddScore(80);
    driver.RunSeconds(1.0f);  // slider at 0.8, two stars fully shown
    ASSERT_FLOAT_EQ(slider->Value(), 0.8f);
    ASSERT_EQ(bar->LitStarCount(), 2);

    const float t0 = scene.Clock().time;
    manager->SetDisable();
    EXPECT_EQ(bar->LitStarCount(), 1);  // star 2 goes out at once
    float sliderDoneAt = -1.0f;
    float secondOutAt = -1.0f;
    while (scene.Clock().time - t0 < 1.0f) {
        driver.RunFrames(1);
        float t = scene.Clock().time - t0;
        if (sliderDoneAt < 0.0f && slider->Value() == 0.0f) sliderDoneAt = t;
        if (secondOutAt < 0.0f && bar->LitStarCount() == 0) secondOutAt = t;
    }
    // The bar falls by 1.5 per second but rises by only 1 per second, so 0.8 is gone sooner than
    // it was gained.
    EXPECT_NEAR(sliderDoneAt, 0.8f / 1.5f, kStep * 1.01f);  // about 0.53 s
    EXPECT_NEAR(secondOutAt, 0.35f, kStep * 1.01f);
    // Hidden stars shrink to nothing but their objects stay active.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsStarShown(i));
        EXPECT_EQ(StarObject(i).GetTransform().LocalScale(), Vec3::Zero());
    }
    manager->SetDisable();  // does nothing more
    EXPECT_EQ(bar->LitStarCount(), 0);
}

TEST_F(ProgressbarTest, PendingAddStepFindsTheLowerTargetAndStops) {
    manager->AddScore(95);
    driver.RunSeconds(0.1f);
    // At 0.1 s only the first star is lit, and the second is due at 0.35 s. That step has to
    // compare with the new target, 0, or it would light a star on an emptied bar.
    manager->SetDisable();  // the target falls before the second star's step
    EXPECT_EQ(bar->LitStarCount(), 0);
    driver.RunSeconds(1.0f);
    EXPECT_EQ(bar->LitStarCount(), 0);
    // Going out leaves a star's object active, so an inactive one proves that the star was never
    // lit.
    EXPECT_FALSE(IsStarShown(1));
    EXPECT_FALSE(IsStarShown(2));
    EXPECT_EQ(StarObject(0).GetTransform().LocalScale(), Vec3::Zero());
    EXPECT_EQ(slider->Value(), 0.0f);
}

// A star shown again pops up to its laid-out size, not to what a hide left.
TEST_F(ProgressbarTest, ReshownStarReachesItsFullSize) {
    // 0.6 and 0.3 lie on either side of the first star's 0.55, so it is lit, put out and lit
    // again. A second pop-up that took the half-shrunk scale as its goal would end too small.
    bar->SetValue(0.6f);
    driver.RunSeconds(0.6f);
    bar->SetValue(0.3f);
    driver.RunSeconds(0.1f);  // the hide has only partly shrunk it
    bar->SetValue(0.6f);
    EXPECT_EQ(bar->LitStarCount(), 1);
    driver.RunSeconds(0.6f);
    EXPECT_EQ(StarObject(0).GetTransform().LocalScale(), kStarScale);
}

// Both cases leave nothing to lay out: there is either no star to copy or no rectangle to place
// the stars in.
TEST(ProgressbarMissingParts, SliderStillMovesWithoutStars) {
    struct Case {
        const char* what;
        bool hasStar;
        bool starParentHasRect;
    };
    const Case cases[] = {{"no template star", false, true},
                          {"template outside a rectangle", true, false}};
    for (const Case& c : cases) {
        engine::Scene scene;
        FrameDriver driver(scene);
        auto& barObject = scene.CreateObject("Progressbar");
        auto& slider = barObject.AddComponent<engine::Slider>();
        auto& bar = barObject.AddComponent<Progressbar>();
        auto& holder = scene.CreateObject("Holder");
        if (c.starParentHasRect) holder.AddComponent<engine::UiRect>();
        if (c.hasStar) {
            auto& starObject = scene.CreateObject("Star", &holder);
            bar.star = &starObject.AddComponent<engine::Image>();
            starObject.SetActive(false);
        }
        driver.RunFrames(1);

        bar.SetValue(0.95f);
        driver.RunSeconds(1.5f);
        EXPECT_FLOAT_EQ(slider.Value(), 0.95f) << c.what;
        EXPECT_EQ(bar.StarAt(0), nullptr) << c.what;
        // Only the template, if there is one, is under the holder: no copies were made.
        EXPECT_EQ(holder.ChildCount(), c.hasStar ? 1u : 0u) << c.what;
    }
}
