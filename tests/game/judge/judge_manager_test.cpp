/*
 * Places face parts by aim angles and checks the scores that JudgeManager logs and adds to
 * ScoreManager. The fixture loads the correct angles for six part types before anything is judged.
 * A CheckScore call scores the part's own position, then the relations and alignments with parts
 * judged earlier, so the order of calls decides which lines appear when. Tests clear the log
 * between calls to look at the last part alone, while the total keeps growing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"

using engine::LogLevel;
using engine::Vec2;
using game::FacePartsType;
using game::JudgeManager;
using game::ScoreManager;

namespace {

// Correct angles of a plausible face: the right eye and eyebrow on the smaller-x side.
const std::map<FacePartsType, Vec2> kCorrect = {
    {FacePartsType::Nose, {0, 0}},           {FacePartsType::Mouth, {0, -15}},
    {FacePartsType::Eye_Left, {12, 10}},     {FacePartsType::Eye_Right, {-12, 10}},
    {FacePartsType::Eyebrow_Left, {12, 18}}, {FacePartsType::Eyebrow_Right, {-12, 18}},
};

// Also the order in which the full-face tests place the parts.
const FacePartsType kAllTypes[] = {FacePartsType::Nose,         FacePartsType::Mouth,
                                   FacePartsType::Eye_Left,     FacePartsType::Eye_Right,
                                   FacePartsType::Eyebrow_Left, FacePartsType::Eyebrow_Right};

class JudgeManagerTest : public ::testing::Test {
  protected:
    // TEST_F needs a default constructor, which the default argument supplies. A derived fixture
    // passes false to leave out the score keeper, and score then stays null.
    explicit JudgeManagerTest(bool hasScore = true) {
        engine::SceneObject& root = scene.CreateObject("Managers");
        judge = &root.AddComponent<JudgeManager>();
        if (hasScore) score = &root.AddComponent<ScoreManager>();
        // Has to come before the first CheckScore, because a part is judged against the angles
        // known at that moment.
        for (auto [type, angles] : kCorrect)
            judge->SetCorrectAnglesToPositionCondition(type, angles);
    }
    // The info lines that are not score totals, in order.
    std::vector<std::string> JudgeLines() const {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the text alone, so "Score: 10" is left out
        // while "Position score: 5 / 5." is kept.
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Info && line.text.rfind("Score: ", 0) != 0)
                out.push_back(line.text);
        return out;
    }

    // Declared before the scene, so it already captures while the managers are created and still
    // does when they are destroyed.
    engine::LogCapture log;
    engine::Scene scene;
    JudgeManager* judge = nullptr;
    ScoreManager* score = nullptr;
};

}  // namespace

// With no other part judged yet there is no pair to score. One degree off on both axes still earns
// the full 5.
TEST_F(JudgeManagerTest, FirstPartScoresOnlyItsPosition) {
    judge->CheckScore(FacePartsType::Nose, {1, -1});
    EXPECT_EQ(JudgeLines(), (std::vector<std::string>{"Position score: 5 / 5."}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 5"));
    EXPECT_EQ(score->score, 5);
}

// The mouth belongs at (0, -15), so an aim of -2.2 is 12.8 degrees off and its position costs
// points. The total is 5 - 5 + 3 + 7 = 10.
TEST_F(JudgeManagerTest, SecondOfAPairScoresTheRelationInThePairsOrder) {
    judge->CheckScore(FacePartsType::Nose, {0, 0});
    log.Clear();
    // 2.2 degrees below the nose: in pair order (nose first) that is ceil(2.2) = 3;
    // judged the other way round it would be 1.
    judge->CheckScore(FacePartsType::Mouth, {0.5f, -2.2f});
    EXPECT_EQ(JudgeLines(), (std::vector<std::string>{"Position score: -5 / 5.",
                                                      "Mouth and Nose relation score: 3 / 7.",
                                                      "Mouth and Nose alignment score: 7 / 7."}));
    EXPECT_EQ(score->score, 5 - 5 + 3 + 7);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 10"));
}

TEST_F(JudgeManagerTest, LipsAfterNoseInPlaceGiveFullMarks) {
    judge->CheckScore(FacePartsType::Nose, kCorrect.at(FacePartsType::Nose));
    judge->CheckScore(FacePartsType::Mouth, kCorrect.at(FacePartsType::Mouth));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Mouth and Nose relation score: 7 / 7."));
    // Two positions at 5, one relation at 7 and one alignment at 7 make 24.
    EXPECT_EQ(score->score, 5 + 5 + 7 + 7);
}

TEST_F(JudgeManagerTest, OpenRelationsCloseWhenTheOtherPartArrives) {
    judge->CheckScore(FacePartsType::Eyebrow_Left, {12, 18});
    EXPECT_EQ(JudgeLines(), (std::vector<std::string>{"Position score: 5 / 5."}));
    log.Clear();
    // The nose lands 12 degrees too high (position 1). The eyebrow, stored first, is 6
    // above it -> 7; judged the other way round it would be -1.
    judge->CheckScore(FacePartsType::Nose, {0, 12});
    // The text names the arriving part first, even though the pair is judged in its stored order.
    // Nose and eyebrow share a relation but no alignment, so two lines are all there is.
    EXPECT_EQ(JudgeLines(),
              (std::vector<std::string>{"Position score: 1 / 5.",
                                        "Nose and Eyebrow_Left relation score: 7 / 7."}));
    EXPECT_EQ(score->score, 5 + 1 + 7);
}

// The part placed last finds all its partners judged, so one call lists its whole set of
// conditions: position first, then relations, then alignments. Nose, for example, has three
// relations and one alignment.
TEST_F(JudgeManagerTest, TheLastTypeClosesEachOfItsConditionsInTableOrder) {
    struct Case {
        FacePartsType last;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {FacePartsType::Nose,
         {"Position score: 5 / 5.", "Nose and Mouth relation score: 7 / 7.",
          "Nose and Eyebrow_Left relation score: 7 / 7.",
          "Nose and Eyebrow_Right relation score: 7 / 7.",
          "Nose and Mouth alignment score: 7 / 7."}},
        {FacePartsType::Eye_Right,
         {"Position score: 5 / 5.", "Eye_Right and Eye_Left relation score: 7 / 7.",
          "Eye_Right and Eyebrow_Right relation score: 7 / 7.",
          "Eye_Right and Eye_Left alignment score: 7 / 7."}},
        {FacePartsType::Eyebrow_Left,
         {"Position score: 5 / 5.", "Eyebrow_Left and Nose relation score: 7 / 7.",
          "Eyebrow_Left and Eye_Left relation score: 7 / 7.",
          "Eyebrow_Left and Eyebrow_Right relation score: 7 / 7.",
          "Eyebrow_Left and Eyebrow_Right alignment score: 7 / 7."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::FacePartsTypeName(c.last));
        // A type that was already judged is not scored again, so reusing one judge would leave the
        // later cases without lines.
        engine::Scene own;  // a fresh judge per case
        engine::SceneObject& root = own.CreateObject("Managers");
        JudgeManager& j = root.AddComponent<JudgeManager>();
        ScoreManager& s = root.AddComponent<ScoreManager>();
        for (auto [type, angles] : kCorrect) j.SetCorrectAnglesToPositionCondition(type, angles);
        for (FacePartsType type : kAllTypes)
            if (type != c.last) j.CheckScore(type, kCorrect.at(type));
        // Drops the lines of the five earlier parts, leaving those of the last one.
        log.Clear();
        j.CheckScore(c.last, kCorrect.at(c.last));
        EXPECT_EQ(JudgeLines(), c.lines);
        // The total does not depend on which part comes last: six positions at 5 give 30, and
        // seven relations plus three alignments at 7 give 70.
        EXPECT_EQ(s.score, 100);
    }
}

TEST_F(JudgeManagerTest, AllSixInPlaceScoreTheFullHundredAndThreeStars) {
    for (FacePartsType type : kAllTypes) judge->CheckScore(type, kCorrect.at(type));
    EXPECT_EQ(score->score, 100);
    EXPECT_EQ(score->fullScore, 100);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Score: 100"));
    EXPECT_EQ(score->JudgeStars(), 3);
}

// The second aim is far off, yet it neither lowers the total nor logs anything, not even a new
// score line.
TEST_F(JudgeManagerTest, ASecondPartOfAJudgedTypeAddsNothing) {
    judge->CheckScore(FacePartsType::Eye_Left, {12, 10});
    log.Clear();
    judge->CheckScore(FacePartsType::Eye_Left, {40, 40});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(score->score, 5);
}

// The values 6 and -1 lie just outside the two ends of the valid range. Both the setter and
// CheckScore warn, and the total stays at 0.
TEST_F(JudgeManagerTest, UnknownTypesAreRefusedWithAWarning) {
    const auto bad = static_cast<FacePartsType>(6);
    judge->SetCorrectAnglesToPositionCondition(bad, {1, 1});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Wrong type 6"));
    log.Clear();
    judge->CheckScore(bad, {0, 0});
    judge->CheckScore(static_cast<FacePartsType>(-1), {0, 0});
    EXPECT_EQ(log.Count(LogLevel::Warning, "Wrong type "), 2);
    EXPECT_EQ(score->score, 0);
}

// New angles replace those set by the fixture, and must do so before the nose is judged. The aim
// (0, 10) matches in y and misses by 3 in x. The tie at 2.5 goes to the even 2, not up to 3.
TEST_F(JudgeManagerTest, CorrectAnglesMoveTheBestScoreBox) {
    judge->SetCorrectAnglesToPositionCondition(FacePartsType::Nose, {3, 10});
    EXPECT_EQ(judge->GetPositionCondition(FacePartsType::Nose).ToString(),
              "Position condition for Nose, correct is (3.0, 10.0)");
    judge->CheckScore(FacePartsType::Nose, {0, 10});  // r = 2 -> round(2.5) = 2
    EXPECT_TRUE(log.Has(LogLevel::Info, "Position score: 2 / 5."));
}

namespace {
// Runs the same setup without a ScoreManager. Tests on this fixture must not use score, which is
// null.
class JudgeWithoutScoreTest : public JudgeManagerTest {
  protected:
    JudgeWithoutScoreTest() : JudgeManagerTest(false) {}
};
}  // namespace

// The position is still scored and logged and the type still counts as judged. The missing keeper
// costs the total, not the judging.
TEST_F(JudgeWithoutScoreTest, MissingScoreKeeperIsReportedAndJudgingGoesOn) {
    judge->CheckScore(FacePartsType::Nose, {0, 0});
    EXPECT_TRUE(log.Has(LogLevel::Info, "Position score: 5 / 5."));
    EXPECT_TRUE(log.Has(LogLevel::Error, "ScoreManager is nothing."));
    EXPECT_TRUE(judge->IsPositionChecked(FacePartsType::Nose));
}
