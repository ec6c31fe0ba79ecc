/*
 * Checks how points become a total, a star count and a target for the bar. AddScore adds to the
 * total, logs it and gives the bar its share of the full score, held between 0 and 1, while
 * JudgeStars grants stars from 55, 70 and 90 points out of 100. SetDisable sets the total to 0 and
 * shuts out later points. No frames are run here, because these results are ready as soon as the
 * calls return.
 */
#include "game/judge/score_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/judge/progressbar.h"

using engine::LogCapture;
using engine::LogLevel;
using game::Progressbar;
using game::ScoreManager;

namespace {

// A score keeper with or without a bar, as the game scene holds them.
class ScoreManagerTest : public ::testing::Test {
  protected:
    // Optional: a test that doesn't call it leaves the manager without a bar. This bar has no
    // template star, which is enough for checking its target.
    void AddBar() {
        auto& barObject = scene.CreateObject("Progressbar");
        barObject.AddComponent<engine::UiRect>();
        slider = &barObject.AddComponent<engine::Slider>();
        bar = &barObject.AddComponent<Progressbar>();
        manager->progressbar = bar;
    }

    engine::Scene scene;
    engine::FrameDriver driver{scene};
    // Relies on `scene` being declared above it, since members are initialised in that order.
    ScoreManager* manager = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    engine::Slider* slider = nullptr;
    Progressbar* bar = nullptr;
};

}  // namespace

TEST_F(ScoreManagerTest, FullScoreComesFromTheJudgeTables) {
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->fullScore, 100);  // 6 x 5 + 7 x 7 + 7 x 3
    EXPECT_EQ(ScoreManager::Instance(), manager);
}

TEST_F(ScoreManagerTest, StarsAndBarTargetFollowTheTotal) {
    struct Case {
        int total;
        int stars;
        float barTarget;
    };
    const Case cases[] = {
        {0, 0, 0.0f},
        {54, 0, 0.54f},
        {55, 1, 0.55f},
        {69, 1, 0.69f},
        {70, 2, 0.7f},
        {89, 2, 0.89f},
        {90, 3, 0.9f},
        {100, 3, 1.0f},
        {-12, 0, 0.0f},  // a negative total keeps
                         // the bar at 0
        {130, 3, 1.0f},  // above the full score: the bar stops at 1, the stars don't care
    };
    // Every case gets a fresh scene, so its total starts from 0. The fixture's manager exists as
    // well, so the case works through `m` and not through Instance().
    for (const Case& c : cases) {
        engine::Scene local;
        auto& m = local.CreateObject("ScoreManager").AddComponent<ScoreManager>();
        auto& barObject = local.CreateObject("Progressbar");
        barObject.AddComponent<engine::Slider>();
        m.progressbar = &barObject.AddComponent<Progressbar>();
        LogCapture log;

        m.AddScore(c.total);

        // The log holds the raw total, for instance -12, even where the bar's target is clamped to
        // 0.
        EXPECT_TRUE(log.Has(LogLevel::Info, "Score: " + std::to_string(c.total))) << c.total;
        EXPECT_FLOAT_EQ(m.progressbar->TargetValue(), c.barTarget) << c.total;
        EXPECT_EQ(m.JudgeStars(), c.stars) << c.total;
        EXPECT_EQ(m.stars, c.stars) << c.total;
    }
}

TEST_F(ScoreManagerTest, PointsAddUpAndEachAdditionIsLogged) {
    AddBar();
    LogCapture log;
    manager->AddScore(5);
    manager->AddScore(7);
    manager->AddScore(-3);
    manager->AddScore(0);  // still logged, the bar keeps its target
    EXPECT_EQ(manager->score, 9);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 5"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 12"));
    // Both the step from 12 to 9 and the addition of 0 log this total.
    EXPECT_EQ(log.Count(LogLevel::Info, "Score: 9"), 2);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.09f);
}

TEST_F(ScoreManagerTest, DisabledScoreIsZeroAndTakesNoMorePoints) {
    AddBar();
    manager->AddScore(80);
    // Started after the 80 points, so the count of 0 below covers SetDisable and the ignored 50.
    LogCapture log;
    manager->SetDisable();
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_EQ(manager->score, 0);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.0f);

    manager->SetDisable();  // a second call does nothing
    manager->AddScore(50);
    EXPECT_EQ(manager->score, 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Score: "), 0);
    EXPECT_EQ(manager->JudgeStars(), 0);
}

TEST_F(ScoreManagerTest, MissingBarStillKeepsTheScore) {
    LogCapture log;
    manager->AddScore(72);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 72"));
    // 72 reaches the second star's 70 but not the third's 90.
    EXPECT_EQ(manager->JudgeStars(), 2);
    manager->SetDisable();
    EXPECT_EQ(manager->JudgeStars(), 0);
}
