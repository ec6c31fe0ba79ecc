/*
 * Scores two parts by the gap between their vertical or horizontal angles: the full score within
 * half a judge range, then the full score divided by the gap, and a penalty past a threshold.
 */
#include "game/judge/alignment_condition.h"

#include <cmath>

#include "engine/math/math_util.h"
#include "game/data/consts.h"

namespace game {

AlignmentCondition::AlignmentCondition(const std::vector<int>& rawData) {
    if (rawData.size() < 2) return;
    targetTypes = {static_cast<FacePartsType>(rawData[0]), static_cast<FacePartsType>(rawData[1])};
    // A row of exactly two values keeps the vertical default.
    if (rawData.size() >= 3) isVertical = rawData[2] > 0;
}

int AlignmentCondition::CalcScoreWith(engine::Vec2 angles1, engine::Vec2 angles2) const {
    if (isVertical)
        return CalcAlignmentScore(angles1.y, angles2.y,
                                  Consts::FACE_PARTS_ROT_JUDGE_RANGE_V * 0.5f);
    return CalcAlignmentScore(angles1.x, angles2.x, Consts::FACE_PARTS_ROT_JUDGE_RANGE_H * 0.5f);
}

int AlignmentCondition::CalcAlignmentScore(float angle1, float angle2, float tUnit) const {
    const int best = Consts::JUDGE_ALIGNMENT_CONDITION_SCORE;
    // Were the best score 10 and tUnit 5, a gap of 6 would give 10 / 6, rounded to 2, and a gap of
    // 12 would give -2.
    float d = std::fabs(angle1 - angle2);
    if (d < tUnit) return best;
    // The penalty threshold is the score value read as degrees, not in units of tUnit.
    if (d > static_cast<float>(best)) return -engine::RoundToInt(d / tUnit);
    return engine::RoundToInt(static_cast<float>(best) / d);
}

std::string AlignmentCondition::ToString() const {
    return std::string(isVertical ? "Vertical" : "Horizontal") + " alignment condition for " +
           FacePartsTypeName(targetTypes[0]) + " and " + FacePartsTypeName(targetTypes[1]);
}

}  // namespace game
