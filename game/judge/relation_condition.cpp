/*
 * Turns a table row into an ordered pair and scores it on one axis: CalcScoreWith passes the y
 * angles to the vertical rule or the x angles to the horizontal one.
 */
#include "game/judge/relation_condition.h"

#include <cmath>

#include "engine/math/math_util.h"
#include "game/data/consts.h"

namespace game {

RelationCondition::RelationCondition(const std::vector<int>& rawData) {
    if (rawData.size() < 2) return;
    // The values are cast without a range check; JudgeManager tests the partner's type before
    // using it as an index.
    targetTypes = {static_cast<FacePartsType>(rawData[0]), static_cast<FacePartsType>(rawData[1])};
    if (rawData.size() >= 3) isVertical = rawData[2] > 0;
}

int RelationCondition::CalcScoreWith(engine::Vec2 angles1, engine::Vec2 angles2) const {
    return isVertical ? CalcVerticalRelationScore(angles1.y, angles2.y)
                      : CalcHorizontalRelationScore(angles1.x, angles2.x);
}

int RelationCondition::CalcVerticalRelationScore(float angle1, float angle2) const {
    const float range = Consts::FACE_PARTS_ROT_JUDGE_RANGE_V;
    const int best = Consts::JUDGE_RELATION_CONDITION_SCORE;
    float d = angle1 - angle2;
    // A first part that is higher by less than the range earns its lead in degrees, rounded up:
    // 3.2 gives 4. Level or slightly lower earns a tenth of best, and lower by three ranges gives
    // -3.
    if (d > 0.0f) return d >= range ? best : static_cast<int>(std::ceil(d));
    if (-d > range) return engine::RoundToInt(d / range);
    return engine::RoundToInt(static_cast<float>(best) * 0.1f);
}

int RelationCondition::CalcHorizontalRelationScore(float angle1, float angle2) const {
    const int best = Consts::JUDGE_RELATION_CONDITION_SCORE;
    // Wrong order: the sum's sign decides, so a lopsided wrong pair can still gain.
    if (angle1 > angle2) return -engine::RoundToInt(angle1 + angle2);
    // A positive product puts both parts on the same side of the centre line, which earns a tenth
    // of best.
    if (angle1 * angle2 > 0.0f) return engine::RoundToInt(static_cast<float>(best) * 0.1f);
    // Mirrored angles cancel out: -20 and 22 leave 2. A leftover of two ranges halves the score.
    float r = std::fabs(angle1 + angle2) / Consts::FACE_PARTS_ROT_JUDGE_RANGE_H;
    if (r < 1.0f) return best;
    return engine::RoundToInt(static_cast<float>(best) / r);
}

std::string RelationCondition::ToString() const {
    return std::string(isVertical ? "Vertical" : "Horizontal") + " relation condition for " +
           FacePartsTypeName(targetTypes[0]) + " and " + FacePartsTypeName(targetTypes[1]);
}

}  // namespace game
