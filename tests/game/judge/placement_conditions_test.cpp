/*
 * Checks the scores of three kinds of placement condition against worked tables, without a scene
 * or a frame loop. CalcScoreWith takes one or two pairs of angles and answers with points, or with
 * a negative number when the placement is too far off. The last test builds relation and alignment
 * conditions from integer rows and reads the result back through ToString.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/judge/alignment_condition.h"
#include "game/judge/position_condition.h"
#include "game/judge/relation_condition.h"

using engine::Vec2;
using game::AlignmentCondition;
using game::FacePartsType;
using game::PositionCondition;
using game::RelationCondition;

TEST(PositionConditionScore, FallsFromBestThenTurnsIntoAPenalty) {
    // The miss on each axis is divided by its own unit, 1.5 for x and 2.5 for y, and the larger
    // ratio r decides: {1.49, 12.49} stays below 1 on both axes and keeps the full 5. Up to r = 5
    // the score is 5 / r, beyond that it is -r, both rounded, so 9 / 1.5 = 6 gives -6.
    PositionCondition condition(FacePartsType::Nose, {0, 10});
    struct Case {
        Vec2 angles;
        int score;
    };
    const Case cases[] = {
        {{0, 10}, 5},         {{1, 11}, 5},     // r = 0.67
        {{3, 10}, 2},                           // 5 / 2 = 2.5, half to even
        {{0, 20}, 1},                           // r = 4
        {{7.5f, 10}, 1},                        // r = 5 exactly
        {{7.6f, 10}, -5},                       // just over 5
        {{9, 10}, -6},        {{-9, 10}, -6},   // the side does not matter
        {{1.49f, 12.49f}, 5}, {{1.5f, 10}, 5},  // r = 1: 5 / 1
        {{0, 0}, 1},                            // r = 4 vertically
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angles.x << ", " << c.angles.y);
        EXPECT_EQ(condition.CalcScoreWith(c.angles), c.score);
    }
}

TEST(RelationConditionScore, VerticalExpectsTheFirstAbove) {
    RelationCondition condition(FacePartsType::Nose, FacePartsType::Mouth);
    // A lead of 5 or more earns 7 and a smaller one its share, 2.2 / 5 x 7 = 3.08 giving 3, with 1
    // as the least. From 0 down to -5 the score stays 1; below that it is d / 5 with ties to even,
    // so -12.5 gives -2 and -17.5 gives -4.
    const std::pair<float, int> cases[] = {
        {6, 7},  {5, 7},      {2.2f, 3},    {0.1f, 1},    {0, 1},
        {-5, 1}, {-5.1f, -1}, {-12.5f, -2}, {-17.5f, -4},
    };
    for (auto [d, score] : cases) {
        SCOPED_TRACE(d);
        // The second angle sits at 3 rather than 0, so the score has to come from the difference.
        EXPECT_EQ(condition.CalcScoreWith({0, 3 + d}, {0, 3}), score);
    }
}

TEST(RelationConditionScore, HorizontalExpectsMirroredPairWithTheFirstOnTheSmallerSide) {
    RelationCondition condition(FacePartsType::Eye_Right, FacePartsType::Eye_Left, false);
    struct Case {
        float angle1, angle2;
        int score;
    };
    // In the expected order the score falls as the sum of both angles leaves 0: {-10, 14} misses
    // the mirror by 4 and earns 5, {0, 10} misses it by 10 and earns 2.
    const Case cases[] = {
        {-10, 10, 7}, {-10, 14, 5}, {0, 10, 2},  {5, 10, 1},
        {12, 3, -15}, {10, -10, 0}, {2, -10, 8}, {-10, -5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle1 << " vs " << c.angle2);
        EXPECT_EQ(condition.CalcScoreWith({c.angle1, 99}, {c.angle2, -99}), c.score);
    }
}

TEST(AlignmentConditionScore, ComparesOneAngleWithItsOwnUnit) {
    AlignmentCondition horizontal(FacePartsType::Nose, FacePartsType::Mouth, false);
    AlignmentCondition vertical(FacePartsType::Eye_Left, FacePartsType::Eye_Right);
    struct Case {
        const AlignmentCondition* condition;
        float d;
        int score;
    };
    // A gap of 2 still earns 7 vertically but only 7 / 2 = 3.5, rounded to 4, horizontally. At 7
    // both still earn a point.
    const Case cases[] = {
        {&horizontal, 1, 7}, {&horizontal, 2, 4}, {&horizontal, 7, 1}, {&horizontal, 7.5f, -5},
        {&vertical, 2, 7},   {&vertical, 3, 2},   {&vertical, 8, -3},  {&vertical, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.condition->ToString() << " d=" << c.d);
        // The other angle is far apart: only the compared component counts.
        EXPECT_EQ(c.condition->CalcScoreWith({0, 0}, {c.d, c.d}), c.score);
        // Swapping the two parts flips the sign of the gap, which must not matter.
        EXPECT_EQ(c.condition->CalcScoreWith({c.d, c.d}, {0, 0}), c.score);
    }
}

TEST(ConditionRows, BuildFromTableRows) {
    struct Case {
        std::vector<int> row;
        const char* relation;
        const char* alignment;
    };
    // A row holds the first part, the second part and a flag where 0 means horizontal. Without the
    // flag the condition is vertical, a fourth entry is ignored, and fewer than two entries give
    // Nose and Mouth.
    const Case cases[] = {
        {{3, 2, 0},
         "Horizontal relation condition for Eye_Right and Eye_Left",
         "Horizontal alignment condition for Eye_Right and Eye_Left"},
        {{4, 2},
         "Vertical relation condition for Eyebrow_Left and Eye_Left",
         "Vertical alignment condition for Eyebrow_Left and Eye_Left"},
        {{5, 4, 1, 9},
         "Vertical relation condition for Eyebrow_Right and Eyebrow_Left",
         "Vertical alignment condition for Eyebrow_Right and Eyebrow_Left"},
        {{7},
         "Vertical relation condition for Nose and Mouth",
         "Vertical alignment condition for Nose and Mouth"},
        {{},
         "Vertical relation condition for Nose and Mouth",
         "Vertical alignment condition for Nose and Mouth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relation);
        EXPECT_EQ(RelationCondition(c.row).ToString(), c.relation);
        EXPECT_EQ(AlignmentCondition(c.row).ToString(), c.alignment);
    }
    EXPECT_EQ(PositionCondition(FacePartsType::Nose, {12, -3.5f}).ToString(),
              "Position condition for Nose, correct is (12.0, -3.5)");
}
