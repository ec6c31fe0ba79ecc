// The weight motion the eye and the lips share: a constant speed in a fixed way,
// stopping exactly at the target, and a status that rests once it gets there.

#include "game/face/expression_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::ExpressionLeg;
using game::ExpressionStep;
using game::MoveWeight;
using game::StepExpression;
using game::WeightMove;

// One call of MoveWeight: `from` goes in, `to` and `arrived` must come out. `step` is a plain
// distance, positive for a fall too; the direction comes from `move` alone.
struct MoveCase {
    const char* what;
    float from;
    WeightMove move;
    float target;
    float step;
    float to;
    bool arrived;
};

// The direction is not worked out from where the target lies. A fall from -50 to 0 counts as
// already past its target, so it lands on 0 in one call instead of climbing there by steps.
TEST(ExpressionMotion, AWeightMovesOneStepAndStopsAtItsTarget) {
    const MoveCase cases[] = {
        {"rising short of the target", 0, WeightMove::Rise, 100, 2.5f, 2.5f, false},
        {"rising onto the target", 97.5f, WeightMove::Rise, 100, 2.5f, 100, true},
        {"rising past the target stops on it", 99, WeightMove::Rise, 100, 2.5f, 100, true},
        {"falling short of the target", 100, WeightMove::Fall, 0, 2.5f, 97.5f, false},
        {"falling past the target stops on it", 1, WeightMove::Fall, 0, 2.5f, 0, true},
        {"falling below zero", 0, WeightMove::Fall, -50, 2.5f, -2.5f, false},
        {"a fall that starts below its target arrives at once", -50, WeightMove::Fall, 0, 2.5f, 0,
         true},
        {"no time, no move", 40, WeightMove::Rise, 100, 0, 40, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // MoveWeight changes the weight in place, so it gets a copy of the constant case.
        float weight = c.from;
        EXPECT_EQ(MoveWeight(weight, c.move, c.target, c.step), c.arrived);
        EXPECT_FLOAT_EQ(weight, c.to);
    }
}

enum class Pose { Low, High, GoingUp, GoingDown };

// A leg reads: while in this status, move this way to this target, then take that status. Low and
// High start no leg, which is what makes them resting.
constexpr ExpressionLeg<Pose> kLegs[] = {
    {Pose::GoingUp, WeightMove::Rise, 10, Pose::High},
    {Pose::GoingDown, WeightMove::Fall, 0, Pose::Low},
};

TEST(ExpressionMotion, AMovingStatusRestsOnArrivalAndARestingOneLeavesTheWeight) {
    // With a step of 4 the weight goes 4, 8, then 12 cut to 10, so the third frame arrives. The
    // fourth finds no leg for High and rests.
    Pose pose = Pose::GoingUp;
    float weight = 0;
    std::vector<ExpressionStep> steps;
    for (int frame = 0; frame < 4; ++frame)
        steps.push_back(StepExpression<Pose>(pose, weight, 4, kLegs));
    EXPECT_EQ(steps,
              (std::vector<ExpressionStep>{ExpressionStep::Moving, ExpressionStep::Moving,
                                           ExpressionStep::Arrived, ExpressionStep::Resting}));
    EXPECT_EQ(pose, Pose::High);
    EXPECT_FLOAT_EQ(weight, 10);

    weight = 7;  // set by someone else while resting
    EXPECT_EQ(StepExpression<Pose>(pose, weight, 4, kLegs), ExpressionStep::Resting);
    EXPECT_FLOAT_EQ(weight, 7);

    // The fall starts from the 7 set above: 7 - 4 = 3 is still moving, and 3 - 4 = -1 is cut to 0
    // and arrives.
    pose = Pose::GoingDown;
    EXPECT_EQ(StepExpression<Pose>(pose, weight, 4, kLegs), ExpressionStep::Moving);
    EXPECT_EQ(StepExpression<Pose>(pose, weight, 4, kLegs), ExpressionStep::Arrived);
    EXPECT_EQ(pose, Pose::Low);
    EXPECT_FLOAT_EQ(weight, 0);
}

}  // namespace
