// The scoring managers loaded from a scene file, as the game scene holds them: the
// judge, the score keeper with its progress bar and stars, the answer lines and the
// aiming visuals.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/io/json_scene_builder.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "game/aim/slingshot_controller.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/judge_manager.h"
#include "game/judge/progressbar.h"
#include "game/judge/score_manager.h"
#include "game/registry/game_registry.h"

using engine::FrameDriver;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec2;
using game::FacePartsType;
using game::JudgeManager;
using game::Progressbar;
using game::ScoreManager;

namespace {

constexpr float kStep = FrameDriver::kDefaultStep;

struct PartAngles {
    FacePartsType type;
    Vec2 angles;  // degrees: x toward +x, y upward
};

// A face whose right eye and eyebrow sit on the -x side, mirrored by the left ones.
const PartAngles kCorrect[] = {
    {FacePartsType::Nose, {0.0f, 5.0f}},           {FacePartsType::Mouth, {0.0f, -15.0f}},
    {FacePartsType::Eye_Right, {-15.0f, 15.0f}},   {FacePartsType::Eye_Left, {15.0f, 15.0f}},
    {FacePartsType::Eyebrow_Left, {15.0f, 25.0f}}, {FacePartsType::Eyebrow_Right, {-15.0f, 25.0f}},
};

class ScoringSceneTest : public ::testing::Test {
  protected:
    ScoringSceneTest() {
        game::RegisterAllComponents(registry);
        engine::JsonSceneBuilder(resources).InstallOn(scene);
    }

    bool Load() {
        if (!scene.LoadScene("ScoringScene")) return false;
        driver.RunFrames(1);
        judge = JudgeManager::Instance();
        score = ScoreManager::Instance();
        bar = score ? score->progressbar.Get() : nullptr;
        slider = bar ? bar->GetComponent<engine::Slider>() : nullptr;
        if (!judge || !bar || !slider) return false;
        for (const PartAngles& p : kCorrect)
            judge->SetCorrectAnglesToPositionCondition(p.type, p.angles);
        return true;
    }

    bool IsStarShown(int i) { return bar->StarAt(i) && bar->StarAt(i)->Owner().ActiveSelf(); }

    engine::ComponentRegistry registry;
    engine::Resources resources{std::string(FACESLING_TEST_DATA_DIR) + "/game/judge/assets",
                                &registry};
    engine::Scene scene;
    FrameDriver driver{scene};
    JudgeManager* judge = nullptr;
    ScoreManager* score = nullptr;
    Progressbar* bar = nullptr;
    engine::Slider* slider = nullptr;
};

}  // namespace

// One part a second, each at its correct angles: every condition is met, so the
// level scores the full 100 and three stars, and the bar follows the totals.
TEST_F(ScoringSceneTest, AllSixTypesAtTheirCorrectAnglesScoreOneHundredAndThreeStars) {
    ASSERT_TRUE(Load());
    LogCapture log;
    const float t0 = scene.Clock().time;
    std::array<float, 3> shownAt{-1.0f, -1.0f, -1.0f};
    float fullAt = -1.0f;
    std::vector<float> targets;
    size_t next = 0;
    while (scene.Clock().time - t0 < 7.0f) {
        float t = scene.Clock().time - t0;
        if (next < std::size(kCorrect) && t >= static_cast<float>(next) - kStep * 0.5f) {
            judge->CheckScore(kCorrect[next].type, kCorrect[next].angles);
            targets.push_back(bar->TargetValue());
            ++next;
        }
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0.0f && IsStarShown(i)) shownAt[i] = t;
        driver.RunFrames(1);
        t = scene.Clock().time - t0;
        if (fullAt < 0.0f && slider->Value() == 1.0f) fullAt = t;
    }

    // Position 5 each; relations and alignments count once both parts are on the face.
    const char* expectedLines[] = {"Score: 5",  "Score: 24", "Score: 29",
                                   "Score: 48", "Score: 67", "Score: 100"};
    std::vector<std::string> scoreLines;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Info && line.text.rfind("Score: ", 0) == 0)
            scoreLines.push_back(line.text);
    ASSERT_EQ(scoreLines.size(), std::size(expectedLines));
    for (size_t i = 0; i < scoreLines.size(); ++i) EXPECT_EQ(scoreLines[i], expectedLines[i]);
    EXPECT_EQ(score->score, 100);
    EXPECT_EQ(score->fullScore, 100);
    EXPECT_EQ(score->JudgeStars(), 3);

    const float expectedTargets[] = {0.05f, 0.24f, 0.29f, 0.48f, 0.67f, 1.0f};
    ASSERT_EQ(targets.size(), std::size(expectedTargets));
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_FLOAT_EQ(targets[i], expectedTargets[i]);

    // 67 at 4 s lights star 1; 100 at 5 s lights star 2 at once and star 3 0.35 s later.
    const float expectedShown[] = {4.0f, 5.0f, 5.35f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[i], expectedShown[i], kStep * 1.01f) << i;
    // From 0.67 at 1.0 a second: full at 5.33 s.
    EXPECT_NEAR(fullAt, 5.33f, kStep * 1.01f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->StarAt(i)->Owner().GetTransform().LocalScale(),
                  engine::Vec3(1.5f, 1.5f, 1.0f));
}

TEST_F(ScoringSceneTest, LoadedSceneWiresTheStarsLinesAndAimingVisuals) {
    ASSERT_TRUE(Load());
    const float expectedX[] = {50.0f, 200.0f, 400.0f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bar->StarAt(i), nullptr);
        EXPECT_FALSE(IsStarShown(i));
        EXPECT_NEAR(bar->StarAt(i)->Owner().GetTransform().LocalPosition().x, expectedX[i], 1e-3f);
    }

    auto* lines = game::AnswerLinesController::Instance();
    ASSERT_NE(lines, nullptr);
    for (const auto& line : lines->answersList) {
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->Owner().ActiveSelf());
    }
    lines->ShowAnswer(FacePartsType::Eyebrow_Left, true);
    EXPECT_TRUE(lines->answersList[4]->Owner().ActiveSelf());

    auto* sling = game::SlingshotController::Instance();
    ASSERT_NE(sling, nullptr);
    ASSERT_TRUE(sling->orbit && sling->arrow && sling->aim);
    for (int i = 0; i < game::Consts::ORBIT_POINTS_NUM; ++i)
        EXPECT_NE(sling->orbit->PointObject(i), nullptr) << i;
    sling->StartAim();
    EXPECT_TRUE(sling->arrow->Owner().ActiveSelf());
    EXPECT_TRUE(sling->aim->Owner().ActiveSelf());
    sling->EndAim();
    EXPECT_EQ(sling->aim->Owner().GetTransform().LocalScale(), engine::Vec3(0.3f, 0.3f, 0.3f));
}
